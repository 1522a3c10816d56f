#include "editor/view_model/visible_lines.h"

#include <numeric>

#include "editor/view_model/direct_code_tokenizer.h"
#include "editor/view_model/direct_markdown_tokenizer.h"

namespace zanfo::editor {

namespace {

RenderedLine directLine(const VisibleLinesSource& source, std::int64_t lineNumber,
                        std::string content, std::vector<LineToken> tokens) {
  RenderedLine line{.lineNumber = lineNumber, .content = std::move(content)};
  for (LineToken& token : tokens) {
    if (token.isLineBackground()) {
      line.lineBg = std::move(token.color);
    } else {
      line.tokens.push_back(std::move(token));
    }
  }
  if (line.tokens.empty() && !line.content.empty()) {
    line.tokens.push_back({0, static_cast<std::int64_t>(line.content.size()),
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
    return computeRenderedLines(source.buffer, source.lines, source.gutter, source.tokenProvider,
                                source.theme);
  }
  const bool markdown = tokenizer.markdownOn();
  int state = 0;
  std::int64_t stateLine = -1;  // the line `state` is the start state of
  std::vector<RenderedLine> lines;
  lines.reserve(source.lines.size());
  for (const std::int64_t n : source.lines) {
    // After a fold the state comes from the cache, which reads the hidden lines once.
    if (n != stateLine) state = lineStates.stateAt(source.buffer, n, tokenizer);
    stateLine = n + 1;
    std::string content = source.buffer.getLine(n);
    std::vector<LineToken> tokens;
    if (content.empty()) {
      // No tokenizer is asked, and the state passes on unchanged.
    } else if (markdown) {
      tokens = directTokenizeMarkdownLine(content, state, tokenizer);
      // An opening fence line is coloured outside the block, a closing one inside it.
      if (isDirectFenceLine(content)) state = 1 - state;
    } else {
      DirectCodeLine code = directTokenizeCodeLine(content, state, tokenizer);
      tokens = std::move(code.tokens);
      state = code.endState;
    }
    lines.push_back(directLine(source, n, std::move(content), std::move(tokens)));
  }
  return lines;
}

std::vector<std::int64_t> linesOf(LineRange range) {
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
