/*
 * Turns the requested line numbers into rendered lines, coloured by the direct tokenizers or, when
 * those are off, by the source's token provider. On the direct path a state runs from each line to
 * the next, so that a construct opened on one line colours those below; the cache supplies it
 * wherever the lines are not consecutive. Both paths then cut a long line down to its part, while
 * token columns go on counting from the start of the whole line.
 */
#include "editor/view_model/visible_lines.h"

#include <numeric>

#include "editor/view_model/direct_code_tokenizer.h"
#include "editor/view_model/direct_markdown_tokenizer.h"

namespace zanfo::editor {

namespace {

// Of the spans, those that meet the part; the line keeps the part.
void keepPart(RenderedLine& line, const std::optional<LinePart>& part) {
  line.part = part;
  // Both ranges are half-open: for the part [100, 200) a token [90, 100) goes, while [90, 101)
  // stays with its full columns.
  if (!part) return;
  std::erase_if(line.tokens, [&](const LineToken& token) {
    return token.endColumn <= part->start || token.startColumn >= part->end;
  });
}

// The parts may be fewer than the lines, or none at all; a line without an entry is drawn whole.
std::optional<LinePart> partAt(const VisibleLinesSource& source, std::size_t index) {
  return index < source.parts.size() ? source.parts[index] : std::nullopt;
}

// What a record of the line holds of its text: the whole line, or the part's bytes alone.
std::string contentOf(const TextBuffer& buffer, std::int64_t line,
                      const std::optional<LinePart>& part) {
  if (!part) return buffer.getLine(line);
  // Part columns count from the line's start: with the line at offset 1000, the part [40, 60)
  // reads 1040 to 1060.
  const std::int64_t start = buffer.getLineOffset(line);
  return buffer.getTextRange(start + part->start, start + part->end);
}

RenderedLine directLine(const VisibleLinesSource& source, std::int64_t lineNumber,
                        std::vector<LineToken> tokens, const std::optional<LinePart>& part) {
  RenderedLine line{.lineNumber = lineNumber,
                    .content = contentOf(source.buffer, lineNumber, part)};
  for (LineToken& token : tokens) {
    // A background token colours the whole line, so it leaves the spans before the part is
    // applied; if there are several, the last one wins.
    if (token.isLineBackground()) {
      line.lineBg = std::move(token.color);
    } else {
      line.tokens.push_back(std::move(token));
    }
  }
  // Filtering comes before the empty check, so a part that no token meets still gets a foreground
  // span. That span uses whole-line columns: a part at 400 with 50 bytes gives [400, 450).
  keepPart(line, part);
  if (line.tokens.empty() && !line.content.empty()) {
    const std::int64_t start = part ? part->start : 0;
    line.tokens.push_back({start, start + static_cast<std::int64_t>(line.content.size()),
                           source.theme.foreground, FontStyle::Normal});
  }
  line.gutterItems = source.gutter.getGutterItems(lineNumber, LineFoldState::none, false,
                                                  std::nullopt, std::nullopt);
  return line;
}

}  // namespace

std::vector<RenderedLine> computeVisibleLines(const VisibleLinesSource& source,
                                              LineStartStateCache& lineStates,
                                              const DirectTokenizerState& tokenizer) {
  if (!tokenizer.tokensOn()) {
    std::vector<RenderedLine> lines = computeRenderedLines(
        source.buffer, source.lines, source.gutter, source.tokenProvider, source.theme);
    // Parts are matched by index, which relies on the lines coming back in the order of
    // source.lines.
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::optional<LinePart> part = partAt(source, i);
      keepPart(lines[i], part);
      if (part) {
        lines[i].content =
            lines[i].content.substr(static_cast<std::size_t>(part->start),
                                    static_cast<std::size_t>(part->end - part->start));
      }
    }
    return lines;
  }
  const bool markdown = tokenizer.markdownOn();
  int state = 0;
  std::int64_t stateLine = -1;  // the line `state` is the start state of
  std::vector<RenderedLine> lines;
  lines.reserve(source.lines.size());
  for (std::size_t i = 0; i < source.lines.size(); ++i) {
    const std::int64_t n = source.lines[i];
    const std::optional<LinePart> part = partAt(source, i);
    // After a fold the state comes from the cache, which reads the hidden lines once.
    if (n != stateLine) state = lineStates.stateAt(source.buffer, n, tokenizer);
    stateLine = n + 1;
    std::vector<LineToken> tokens;
    if (source.buffer.getLineLength(n) == 0) {
      // No tokenizer is asked, and the state passes on unchanged.
    } else if (markdown) {
      // Markdown is tokenized over the whole line even when a part is wanted; directLine drops the
      // spans outside it.
      const std::string_view text = source.buffer.getLineView(n);
      tokens = directTokenizeMarkdownLine(text, state, tokenizer);
      // An opening fence line is coloured outside the block, a closing one inside it.
      if (isDirectFenceLine(text)) state = 1 - state;
    } else {
      DirectCodeLine code =
          part && source.longLines
              ? source.longLines->tokensOf(source.buffer, n, *part, state, tokenizer)
              : directTokenizeCodeLine(source.buffer.getLineView(n), state, tokenizer);
      tokens = std::move(code.tokens);
      // This becomes the next line's start state, so it has to describe the end of the whole line,
      // even when only a part was coloured.
      state = code.endState;
    }
    lines.push_back(directLine(source, n, std::move(tokens), part));
  }
  return lines;
}

std::vector<std::int64_t> linesOf(LineRange range) {
  // A negative count is raised to 0 before the cast, which would otherwise make it a huge size.
  std::vector<std::int64_t> lines(
      static_cast<std::size_t>(std::max<std::int64_t>(range.lineCount(), 0)));
  std::iota(lines.begin(), lines.end(), range.startLine);
  return lines;
}

std::vector<RenderedLine> computeVisibleLines(const VisibleLinesSource& source,
                                              LineStartStateCache& lineStates) {
  return computeVisibleLines(source, lineStates, directTokenizerState());
}

}  // namespace zanfo::editor
