/*
 * Colours markdown in two stages. A pass over the whole buffer records for each line whether a
 * fence is open at its start; a single line is then tokenized with that flag and no other
 * knowledge of its neighbours. Fences, headings, thematic breaks and quotes colour the whole line,
 * and only a line that is none of these is searched for a list marker and inline spans. Text
 * outside a span gets no token.
 */
#include "editor/core/tokenizer/markdown_line_tokenizer.h"

#include <algorithm>

#include "editor/core/tokenizer/character_sets.h"

namespace zanfo::editor {

// Indentation and anything after the three backticks are ignored, so "  ```cpp" counts, and
// opening and closing lines are not told apart here.
bool isFenceLine(std::string_view line) {
  return trimLeadingWhitespace(line).starts_with("```");
}

std::string buildMarkdownFenceCodes(const TextBuffer& buffer) {
  const std::int64_t lineCount = buffer.getLineCount();
  std::string codes;
  codes.reserve(static_cast<std::size_t>(lineCount));
  bool open = false;
  for (std::int64_t line = 0; line < lineCount; ++line) {
    // Stored before the toggle, because the code describes the start of the line. The lines "```",
    // "x", "```", "y" give 0, 1, 1, 0. A fence that is never closed leaves 1 on all lines after
    // it.
    codes.push_back(open ? '\1' : '\0');
    if (isFenceLine(buffer.getLineView(line))) open = !open;
  }
  return codes;
}

namespace {

constexpr std::int64_t notFound = -1;

// Works on one line and is good for one run, which moves the tokens out. Index i in _trimmed is
// byte _indent + i of the line, and tokens use line positions. _indent is declared before _trimmed
// because the latter is initialised from it.
class MarkdownLineTokenizer {
 public:
  MarkdownLineTokenizer(std::string_view text, const EditorTheme& theme)
      : _text(text),
        _len(static_cast<std::int64_t>(text.size())),
        _indent(leadingWhitespaceLength(text)),
        _trimmed(text.substr(static_cast<std::size_t>(_indent))),
        _theme(theme) {}

  std::vector<LineToken> run(bool insideFence) {
    if (insideFence) {
      emitBackground();
      emit(0, _len, isFenceLine(_trimmed) ? _theme.tokens.meta : _theme.tokens.string);
    } else if (isFenceLine(_trimmed)) {
      emitBackground();
      emit(0, _len, _theme.tokens.meta);
    } else if (!heading() && !thematicBreak() && !blockQuote()) {
      // Reached only when the three whole-line forms have declined. The break has to be tried
      // before the list marker, or "- - -" would be taken for a list item.
      inlineSpans(listMarker());
    }
    return std::move(_tokens);
  }

 private:
  char at(std::int64_t i) const { return _text[static_cast<std::size_t>(i)]; }
  bool has(std::int64_t i) const { return i < _len; }

  void emit(std::int64_t start, std::int64_t end, const std::string& color,
            FontStyle style = FontStyle::Normal) {
    _tokens.push_back({start, end, color, style});
  }

  void emitBackground() { _tokens.push_back({-1, -1, _theme.codeBlockBackground}); }

  bool heading() {
    if (_trimmed.empty() || _trimmed[0] != '#') return false;
    std::size_t count = 0;
    while (count < _trimmed.size() && count < 6 && _trimmed[count] == '#')
      ++count;
    // The count stops at six, so in "####### x" the next character is another '#' and the line is
    // no heading. A tab or the end of the line after the marks is refused too.
    if (count >= _trimmed.size() || _trimmed[count] != ' ') return false;
    emit(0, _len, _theme.tokens.heading, count <= 2 ? FontStyle::HeadingLg : FontStyle::HeadingMd);
    return true;
  }

  bool thematicBreak() {
    if (_len < 3 || _trimmed.empty()) return false;
    const char mark = _trimmed[0];
    if (mark != '-' && mark != '*' && mark != '_') return false;
    const bool onlyMarks = std::all_of(_trimmed.begin(), _trimmed.end(),
                                       [mark](char c) { return c == mark || c == ' '; });
    // The length test above counts spaces and indentation as well, so the marks are counted on
    // their own: "- -" is three bytes long but has only two.
    if (!onlyMarks || std::count(_trimmed.begin(), _trimmed.end(), mark) < 3) return false;
    emit(0, _len, _theme.tokens.punctuation);
    return true;
  }

  bool blockQuote() {
    if (_trimmed.empty() || _trimmed[0] != '>') return false;
    emit(0, _len, _theme.tokens.comment, FontStyle::Italic);
    return true;
  }

  // Emits a bullet or number marker and answers where the inline scan starts.
  std::int64_t listMarker() {
    if (_trimmed.size() < 2) return 0;
    const char first = _trimmed[0];
    if ((first == '-' || first == '*' || first == '+') && _trimmed[1] == ' ') {
      emit(_indent, _indent + 1, _theme.tokens.punctuation);
      return _indent + 2;
    }
    std::size_t digits = 0;
    while (digits < _trimmed.size() && digitChars.contains(_trimmed[digits]))
      ++digits;
    // Ensures that the two reads below stay inside the text. For "12. x" digits is 2, the marker
    // token is [0, 3) and the inline scan starts at 4.
    if (digits == 0 || digits + 1 >= _trimmed.size()) return 0;
    if (_trimmed[digits] != '.' || _trimmed[digits + 1] != ' ') return 0;
    const auto d = static_cast<std::int64_t>(digits);
    emit(_indent, _indent + d + 1, _theme.tokens.punctuation);
    return _indent + d + 2;
  }

  std::int64_t find(char c, std::int64_t from) const {
    // Callers pass positions such as p + 1 or q + 2 unchecked, and these may lie at or past the
    // end.
    if (from >= _len) return notFound;
    const std::size_t at = _text.find(c, static_cast<std::size_t>(from));
    return at == std::string_view::npos ? notFound : static_cast<std::int64_t>(at);
  }

  // The first q >= from with the mark at q and q + 1.
  std::int64_t findPair(char mark, std::int64_t from) const {
    for (std::int64_t q = find(mark, from); q != notFound; q = find(mark, q + 1)) {
      if (has(q + 1) && at(q + 1) == mark) return q;
    }
    return notFound;
  }

  void inlineSpans(std::int64_t p) {
    // Each answer is greater than p, so the loop ends. A span's inside is skipped, so spans do not
    // nest.
    while (p < _len)
      p = inlineSpanAt(p);
  }

  // Emits the span that opens at p, if it closes on the line, and answers where to go on.
  std::int64_t inlineSpanAt(std::int64_t p) {
    const char c = at(p);
    const char next = has(p + 1) ? at(p + 1) : '\0';
    const bool hasNext = has(p + 1);
    const std::string& foreground = _theme.foreground;
    if (c == '`') {
      if (const std::int64_t q = find('`', p + 1); q != notFound) {
        emit(p, q + 1, _theme.tokens.string);
        return q + 1;
      }
    } else if ((c == '*' || c == '_') && hasNext && next == c) {
      // Without a closing pair only one mark is skipped, and the second is tried as a single one:
      // "**a*" gives an italic span [1, 4).
      if (const std::int64_t q = findPair(c, p + 2); q != notFound) {
        emit(p, q + 2, foreground, FontStyle::Bold);
        return q + 2;
      }
    } else if (c == '*' || (c == '_' && (p == 0 || !identifierChars.contains(at(p - 1))))) {
      // An underscore that follows an identifier character does not get here, so one inside a word
      // opens no span; an asterisk may open one anywhere.
      if (const std::int64_t q = find(c, p + 1); q != notFound) {
        emit(p, q + 1, foreground, FontStyle::Italic);
        return q + 1;
      }
    } else if (c == '[') {
      return link(p, p + 1);
    } else if (c == '!' && hasNext && next == '[') {
      return link(p, p + 2);
    }
    return p + 1;
  }

  // A link or image from p whose closing bracket is searched from `from`.
  std::int64_t link(std::int64_t p, std::int64_t from) {
    const std::int64_t q = find(']', from);
    // The first ']' must be followed directly by '('. Otherwise only the opening character is
    // skipped, and the text in the brackets is still scanned for other spans. "[a](b)" gives [0,
    // 3) as link and [3, 6) as comment.
    if (q == notFound || !has(q + 1) || at(q + 1) != '(') return p + 1;
    const std::int64_t r = find(')', q + 2);
    if (r == notFound) return p + 1;
    emit(p, q + 1, _theme.tokens.link);
    emit(q + 1, r + 1, _theme.tokens.comment);
    return r + 1;
  }

  std::string_view _text;
  std::int64_t _len;
  std::int64_t _indent;
  std::string_view _trimmed;
  const EditorTheme& _theme;
  std::vector<LineToken> _tokens;
};

}  // namespace

std::vector<LineToken> tokenizeMarkdownLine(std::string_view text, const EditorTheme& theme,
                                            bool insideFence) {
  return MarkdownLineTokenizer(text, theme).run(insideFence);
}

}  // namespace zanfo::editor
