#include "editor/view_model/direct_code_tokenizer.h"

#include <algorithm>
#include <cstdint>

#include "editor/core/tokenizer/block_comment_scan.h"
#include "editor/core/tokenizer/code_lexing.h"

namespace zanfo::editor {

namespace {

using line_scan::isQuote;
using line_scan::startsAt;
using line_scan::stringEnd;

constexpr std::int64_t notFound = -1;

struct Look {
  DirectColor role;
  FontStyle style = FontStyle::Normal;
};

// One pass over one line. With Emit false it only follows the token boundaries, which is all
// the block-comment state needs, so the state a line hands on is always the one its colours
// show.
template <bool Emit>
class DirectCodeWalker {
 public:
  DirectCodeWalker(std::string_view text, const DirectTokenizerState& state)
      : _text(text), _len(static_cast<std::int64_t>(text.size())), _state(state) {}

  int run(int inBlockComment) {
    if (_len == 0) return _state.carriesBlockComments() && inBlockComment == 1 ? 1 : 0;
    if constexpr (Emit) {
      // JSON and most code average a token every four bytes or so.
      _tokens.reserve(static_cast<std::size_t>(std::min<std::int64_t>(_len / 4 + 2, 128)));
    }
    bool open = inBlockComment == 1 && !closeComment(0);
    if constexpr (!Emit) {
      // Without an opener in the rest of the line nothing in it can open a comment.
      if (!open && find("/*", _pos) == notFound) return 0;
    }
    while (!open && _pos < _len)
      open = readToken();
    return open && _state.carriesBlockComments() ? 1 : 0;
  }

  std::vector<LineToken> takeTokens() { return std::move(_tokens); }

 private:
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

  // Reads the token at the current position; answers true when it leaves the line inside a
  // block comment.
  bool readToken() {
    const char c = at(_pos);
    const std::string& lineComment = _state.directLineComment;
    if (startsAt(_text, _pos, lineComment)) {
      emit(_len, {DirectColor::comment, FontStyle::Italic});
    } else if (c == '/' && has(_pos + 1) && at(_pos + 1) == '*') {
      // Searched from behind the opener, so that its star cannot close it.
      return !closeComment(_pos + 2);
    } else if (isQuote(c)) {
      emit(stringEnd(_text, _pos), {DirectColor::string});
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

}  // namespace

DirectCodeLine directTokenizeCodeLine(std::string_view text, int inBlockComment,
                                      const DirectTokenizerState& state) {
  DirectCodeWalker<true> walker(text, state);
  const int endState = walker.run(inBlockComment);
  return {walker.takeTokens(), endState};
}

std::vector<LineToken> directTokenizeLine(std::string_view text, int inBlockComment) {
  return directTokenizeCodeLine(text, inBlockComment, directTokenizerState()).tokens;
}

int directBlockCommentStateAfter(std::string_view text, int inBlockComment,
                                 const DirectTokenizerState& state) {
  return DirectCodeWalker<false>(text, state).run(inBlockComment);
}

}  // namespace zanfo::editor
