#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "editor/core/tokenizer/block_comment_scan.h"
#include "editor/core/tokenizer/code_lexing.h"
#include "editor/core/tokenizer/line_token.h"
#include "editor/view_model/direct_tokenizer_state.h"

// The direct code tokenizer's pass over one line, token by token (see direct_code_tokenizer.h).
// Where a token ends depends on its own bytes and on a few bytes after its start
// (kBoundaryLookahead), never on the tokens before it: so a pass may begin at any token start,
// with the tokens from there on those of a pass over the whole line. A token's colour may look
// further (a word followed by "(" is a function name), so colours are always read from the line
// as it stands.
namespace zanfo::editor::direct_code {

// The bytes after a token's start that its end may depend on besides its own: the line comment
// marker, and the byte after a "/" or a ".".
inline std::int64_t boundaryLookahead(const DirectTokenizerState& state) {
  return std::max<std::int64_t>(2, static_cast<std::int64_t>(state.directLineComment.size()));
}

struct Look {
  DirectColor role;
  FontStyle style = FontStyle::Normal;
};

// One pass over one line. With Emit false it only follows the token boundaries, which is all
// the block-comment state needs, so the state a line hands on is always the one its colours
// show.
template <bool Emit>
class Walker {
 public:
  // A pass from `from`, which must be 0 or a token start of a pass from 0.
  Walker(std::string_view text, const DirectTokenizerState& state, std::int64_t from = 0)
      : _text(text), _len(static_cast<std::int64_t>(text.size())), _state(state), _pos(from) {}

  // The whole line from 0: answers the block-comment state it hands to the next line.
  int run(int inBlockComment) {
    if (_len == 0) return _state.carriesBlockComments() && inBlockComment == 1 ? 1 : 0;
    if constexpr (Emit) {
      // JSON and most code average a token every four bytes or so.
      _tokens.reserve(static_cast<std::size_t>(std::min<std::int64_t>(_len / 4 + 2, 128)));
    }
    bool open = begin(inBlockComment);
    if constexpr (!Emit) {
      // Without an opener in the rest of the line nothing in it can open a comment.
      if (!open && find("/*", _pos) == notFound) return 0;
    }
    while (!open && _pos < _len)
      open = readToken();
    return handedOn(open);
  }

  // At the line's start: the comment that goes on from the line above, up to its closer. True
  // when the line ends inside it.
  bool begin(int inBlockComment) { return inBlockComment == 1 && !closeComment(0); }

  // Reads the token at the current position; answers true when it leaves the line inside a
  // block comment.
  bool readToken() {
    const char c = at(_pos);
    const std::string& lineComment = _state.directLineComment;
    if (line_scan::startsAt(_text, _pos, lineComment)) {
      emit(_len, {DirectColor::comment, FontStyle::Italic});
    } else if (c == '/' && has(_pos + 1) && at(_pos + 1) == '*') {
      // Searched from behind the opener, so that its star cannot close it.
      return !closeComment(_pos + 2);
    } else if (line_scan::isQuote(c)) {
      emit(line_scan::stringEnd(_text, _pos), {DirectColor::string});
    } else if (directDigitChars.contains(c) ||
               (c == '.' && has(_pos + 1) && directDigitChars.contains(at(_pos + 1)))) {
      emit(code_lexing::numberEnd(_text, _pos, false), {DirectColor::number});
    } else if (directIdentifierChars.contains(c)) {
      const std::int64_t end = code_lexing::runEnd(_text, _pos, directIdentifierChars);
      if constexpr (Emit) {
        emit(end, wordLook(end));
      } else {
        _pos = end;
      }
    } else if (directOperatorChars.contains(c)) {
      // The run takes a "//" or "/*" that follows another operator character with it.
      emit(code_lexing::runEnd(_text, _pos, directOperatorChars), {DirectColor::operator_});
    } else if (punctuationChars.contains(c)) {
      emit(_pos + 1, {DirectColor::operator_});
    } else {
      emit(code_lexing::otherRunEnd(_text, _pos), {DirectColor::punctuation});
    }
    return false;
  }

  // The state handed to the next line by a pass that ended with `open`.
  int handedOn(bool open) const { return open && _state.carriesBlockComments() ? 1 : 0; }

  std::int64_t pos() const { return _pos; }
  bool done() const { return _pos >= _len; }
  std::vector<LineToken> takeTokens() { return std::move(_tokens); }

 private:
  static constexpr std::int64_t notFound = -1;

  char at(std::int64_t i) const { return _text[static_cast<std::size_t>(i)]; }
  bool has(std::int64_t i) const { return i < _len; }

  std::int64_t find(std::string_view what, std::int64_t from) const {
    const std::size_t found = _text.find(what, static_cast<std::size_t>(from));
    return found == std::string_view::npos ? notFound : static_cast<std::int64_t>(found);
  }

  void emit(std::int64_t end, Look look) {
    if constexpr (Emit) _tokens.push_back({_pos, end, _state.color(look.role), look.style});
    _pos = end;
  }

  // A comment token from the current position up to the first "*/" at or after `searchFrom`;
  // answers false when the line ends inside the comment.
  bool closeComment(std::int64_t searchFrom) {
    const std::int64_t closer = find("*/", searchFrom);
    const Look comment{DirectColor::comment, FontStyle::Italic};
    if (closer == notFound) {
      emit(_len, comment);
      return false;
    }
    emit(closer + 2, comment);
    return true;
  }

  Look wordLook(std::int64_t end) const {
    using code_lexing::WordKind;
    switch (code_lexing::wordKind(_text, _pos, end, *_state.directKeywordSet)) {
      case WordKind::trueFalse:
        return {DirectColor::boolLiteral};
      case WordKind::selfKeyword:
        return {DirectColor::keyword, FontStyle::Italic};
      case WordKind::keyword:
        return {DirectColor::keyword};
      case WordKind::functionName:
        return {DirectColor::function};
      case WordKind::typeName:
        return {DirectColor::type};
      case WordKind::variable:
        break;
    }
    return {DirectColor::variable};
  }

  std::string_view _text;
  std::int64_t _len;
  const DirectTokenizerState& _state;
  std::int64_t _pos = 0;
  std::vector<LineToken> _tokens;
};

}  // namespace zanfo::editor::direct_code
