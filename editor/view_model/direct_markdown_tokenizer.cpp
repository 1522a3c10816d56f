/*
 * Turns one markdown line into coloured spans by trying the line forms in a fixed order and
 * stopping at the first that fits. A form method either emits its spans and returns true, or
 * returns false with nothing emitted, so the next one can be tried on the same line. What no form
 * takes goes to the inline scan, which pairs backticks and stars from left to right. Whether the
 * line lies in a fence comes from the caller; nothing is carried to the next line.
 */
#include "editor/view_model/direct_markdown_tokenizer.h"

#include <cstdint>

namespace zanfo::editor {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::int64_t firstNonBlank(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && isBlank(text[pos]))
    ++pos;
  return static_cast<std::int64_t>(pos);
}

constexpr std::int64_t notFound = -1;

// Good for one run(), which moves the tokens out at its end. The text and the state are only
// referred to, so both must outlive the object.
class DirectMarkdownLine {
 public:
  DirectMarkdownLine(std::string_view text, const DirectTokenizerState& state)
      : _text(text),
        _len(static_cast<std::int64_t>(text.size())),
        _pos(firstNonBlank(text)),
        _state(state) {}

  std::vector<LineToken> run(int inFence) {
    if (_len == 0) return {};
    if (isDirectFenceLine(_text)) {
      background();
      emit(0, _len, DirectColor::markdownMarker);
    } else if (inFence == 1) {
      background();
      emit(0, _len, DirectColor::string);
    } else if (at(_pos) == '#') {
      // A "#" run that is no heading goes to the inline scan, not to the other whole-line forms.
      if (!heading()) inlineScan();
    } else if (!horizontalRule() && !quote() && !listItem()) {
      inlineScan();
    }
    return std::move(_tokens);
  }

 private:
  // The '\0' past the end lets a line of blanks only, where _pos equals _len, match no mark and
  // fall through to the inline scan.
  char at(std::int64_t i) const { return i < _len ? _text[static_cast<std::size_t>(i)] : '\0'; }

  void emit(std::int64_t start, std::int64_t end, DirectColor role,
            FontStyle style = FontStyle::Normal) {
    _tokens.push_back({start, end, _state.color(role), style});
  }

  void background() {
    _tokens.push_back({-1, -1, _state.color(DirectColor::codeBlockBackground), FontStyle::Normal});
  }

  bool heading() {
    std::int64_t k = _pos;
    int count = 0;
    // The count stops at six, so in "####### x" the seventh "#" stands where the space must be and
    // the line is no heading.
    while (k < _len && count < 6 && at(k) == '#') {
      ++k;
      ++count;
    }
    if (k >= _len || at(k) != ' ') return false;
    emit(0, _len, DirectColor::heading, count <= 2 ? FontStyle::HeadingLg : FontStyle::HeadingMd);
    return true;
  }

  // Has to run before listItem(), which would also accept "- - -" and colour it as a marker with
  // text.
  bool horizontalRule() {
    const char mark = at(_pos);
    if (_len - _pos < 3 || (mark != '-' && mark != '*' && mark != '_')) return false;
    for (std::int64_t k = _pos; k < _len; ++k) {
      if (at(k) != mark && at(k) != ' ') return false;
    }
    emit(0, _len, DirectColor::markdownMarker);
    return true;
  }

  bool quote() {
    if (at(_pos) != '>') return false;
    emit(0, _len, DirectColor::string, FontStyle::Italic);
    return true;
  }

  bool listItem() {
    const char mark = at(_pos);
    if ((mark != '-' && mark != '*' && mark != '+') || _pos + 1 >= _len || at(_pos + 1) != ' ')
      return false;
    // The marker span starts at 0 and takes the indent with it: "  - x" gives [0, 4) and then [4,
    // 5). For "- " alone the test below keeps out an empty span.
    emit(0, _pos + 2, DirectColor::markdownMarker);
    if (_pos + 2 < _len) emit(_pos + 2, _len, DirectColor::punctuation);
    return true;
  }

  std::int64_t find(char c, std::int64_t from) const {
    if (from >= _len) return notFound;
    const std::size_t found = _text.find(c, static_cast<std::size_t>(from));
    return found == std::string_view::npos ? notFound : static_cast<std::int64_t>(found);
  }

  std::int64_t findStarPair(std::int64_t from) const {
    for (std::int64_t k = find('*', from); k != notFound; k = find('*', k + 1)) {
      if (at(k + 1) == '*' && k + 1 < _len) return k;
    }
    return notFound;
  }

  // Adds the plain run before `i` and then the span [i, end).
  void span(std::int64_t& plainStart, std::int64_t i, std::int64_t end, DirectColor role,
            FontStyle style) {
    if (i > plainStart) emit(plainStart, i, DirectColor::punctuation);
    emit(i, end, role, style);
    plainStart = end;
  }

  // plainStart is the end of the last span, so bytes stepped over wait there until span() or the
  // final emit covers them. In "a *b* c" the star at 2 pairs with the one at 4, which gives [0,
  // 2), [2, 5) and [5, 7).
  void inlineScan() {
    std::int64_t plainStart = 0;
    std::int64_t i = 0;
    while (i < _len) {
      const char c = at(i);
      std::int64_t close = notFound;
      if (c == '`' && (close = find('`', i + 1)) != notFound) {
        span(plainStart, i, close + 1, DirectColor::string, FontStyle::Normal);
        i = close + 1;
      } else if (c == '*' && i + 1 < _len && at(i + 1) == '*') {
        if ((close = findStarPair(i + 2)) != notFound) {
          span(plainStart, i, close + 2, DirectColor::bold, FontStyle::Bold);
          i = close + 2;
        } else {
          // Steps over one star only, so the second can still open an emphasis: in "**a*" it pairs
          // with the star at 3 and the span is [1, 4).
          ++i;
        }
      } else if (c == '*' && (close = find('*', i + 1)) != notFound) {
        span(plainStart, i, close + 1, DirectColor::punctuation, FontStyle::Italic);
        i = close + 1;
      } else {
        ++i;
      }
    }
    if (plainStart < _len) emit(plainStart, _len, DirectColor::punctuation);
  }

  std::string_view _text;
  std::int64_t _len;
  std::int64_t _pos;
  const DirectTokenizerState& _state;
  std::vector<LineToken> _tokens;
};

}  // namespace

bool isDirectFenceLine(std::string_view text) {
  // On a line of blanks only the offset equals the size, which substr still accepts, answering an
  // empty view.
  return text.substr(static_cast<std::size_t>(firstNonBlank(text))).starts_with("```");
}

std::vector<LineToken> directTokenizeMarkdownLine(std::string_view text, int inFence,
                                                  const DirectTokenizerState& state) {
  return DirectMarkdownLine(text, state).run(inFence);
}

std::vector<LineToken> directTokenizeMarkdownLine(std::string_view text, int inFence) {
  return directTokenizeMarkdownLine(text, inFence, directTokenizerState());
}

}  // namespace zanfo::editor
