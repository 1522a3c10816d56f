/*
 * Cuts one line of code into coloured tokens in a single pass from left to right. A comment
 * carried over from the line above is read first; then each step looks at the byte at the current
 * column, finds where its token ends and emits it, which moves the column there. A comment still
 * open at the line's end leaves its depth for the next line.
 */
#include "editor/core/tokenizer/code_line_tokenizer.h"

#include <algorithm>
#include <string>

#include "editor/core/tokenizer/character_sets.h"

namespace zanfo::editor {

namespace {

using namespace line_scan;

// Borrows the colour text, so it may only name a string that outlives it; every one built here
// refers to the theme.
struct Colour {
  const std::string& color;
  FontStyle style = FontStyle::Normal;
};

class CodeLineTokenizer {
 public:
  CodeLineTokenizer(std::string_view text, const CodeLineSyntax& syntax, const EditorTheme& theme)
      : _text(text), _len(static_cast<std::int64_t>(text.size())), _syntax(syntax), _theme(theme) {}

  CodeLineTokens run(BlockDepth depth) {
    // Code averages a token every few bytes; one allocation covers most lines.
    _tokens.reserve(static_cast<std::size_t>(std::min<std::int64_t>(_len / 3 + 1, 64)));
    if (depth > 0) readComment(0, depth);
    while (_pos < _len && _depth == 0)
      readToken();
    return {std::move(_tokens), _depth};
  }

 private:
  char at(std::int64_t i) const { return _text[static_cast<std::size_t>(i)]; }
  bool has(std::int64_t i) const { return i < _len; }

  // Moving the column here is what keeps the tokens free of gaps: each starts where the one before
  // ended.
  void emit(std::int64_t start, std::int64_t end, Colour colour) {
    _tokens.push_back({start, end, colour.color, colour.style});
    _pos = end;
  }

  Colour comment() const { return {_theme.tokens.comment, FontStyle::Italic}; }

  // Comment text from `from` at `depth`; the token starts at the current position, so that it
  // holds an opener read just before.
  void readComment(std::int64_t from, BlockDepth depth) {
    const CommentStep step = commentEnd(_text, from, depth);
    // On an empty line inside a comment nothing is emitted, yet the depth still passes on.
    if (step.end > _pos) emit(_pos, step.end, comment());
    _depth = step.depth;
  }

  // The order of the tests matters: comment marks go before operators, since "/" is an operator
  // byte, and numbers before words and punctuation, since digits are identifier bytes and ".5"
  // starts with punctuation. Each branch takes at least one byte, so the loop in `run` ends.
  void readToken() {
    const char ch = at(_pos);
    if (startsAt(_text, _pos, _syntax.lineComment)) {
      emit(_pos, _len, comment());
    } else if (isOpenerAt(_text, _pos)) {
      readComment(_pos + 2, 1);
    } else if (isQuote(ch)) {
      emit(_pos, stringEnd(_text, _pos), {_theme.tokens.string});
    } else if (digitChars.contains(ch) ||
               (ch == '.' && has(_pos + 1) && digitChars.contains(at(_pos + 1)))) {
      emit(_pos, numberEnd(), {_theme.tokens.number});
    } else if (identifierChars.contains(ch)) {
      readWord();
    } else if (operatorChars.contains(ch)) {
      emit(_pos, operatorEnd(), {_theme.tokens.operator_});
    } else if (punctuationChars.contains(ch)) {
      emit(_pos, _pos + 1, {_theme.tokens.punctuation});
    } else {
      emit(_pos, otherEnd(), {_theme.foreground});
    }
  }

  std::int64_t skipWhile(std::int64_t j, const ByteSet& set) const {
    while (has(j) && set.contains(at(j)))
      ++j;
    return j;
  }

  // In "0xffu8" the hex run stops at column 4 and, for "rust", the suffix carries the end to 6.
  std::int64_t numberEnd() const {
    static constexpr ByteSet hexRun{"0123456789abcdefABCDEF_"};
    static constexpr ByteSet binaryRun{"01_"};
    static constexpr ByteSet octalRun{"01234567_"};
    static constexpr ByteSet decimalRun{"0123456789.eE_"};
    std::int64_t j = _pos;
    const char prefix = has(_pos + 1) ? at(_pos + 1) : '\0';
    if (at(_pos) == '0' && (prefix == 'x' || prefix == 'X')) {
      j = skipWhile(_pos + 2, hexRun);
    } else if (at(_pos) == '0' && (prefix == 'b' || prefix == 'B')) {
      j = skipWhile(_pos + 2, binaryRun);
    } else if (at(_pos) == '0' && (prefix == 'o' || prefix == 'O')) {
      j = skipWhile(_pos + 2, octalRun);
    } else {
      j = skipWhile(_pos, decimalRun);
    }
    // A type suffix such as u32 or f64.
    if (_syntax.languageId == "rust" && has(j) && (at(j) == 'u' || at(j) == 'i' || at(j) == 'f'))
      j = skipWhile(j + 1, digitChars);
    return j;
  }

  // An operator run ends where a line comment or a block comment begins, so that "x =// c" and
  // "a=/* c */" hold comments. "*/" is taken as one pair, as the block-depth scan reads it.
  std::int64_t operatorEnd() const {
    std::int64_t j = _pos;
    while (has(j) && operatorChars.contains(at(j))) {
      if (j > _pos && (startsAt(_text, j, _syntax.lineComment) || isOpenerAt(_text, j))) break;
      j += isCloserAt(_text, j) ? 2 : 1;
    }
    return j;
  }

  std::int64_t otherEnd() const {
    std::int64_t j = _pos;
    while (has(j)) {
      const char c = at(j);
      if (identifierChars.contains(c) || operatorChars.contains(c) ||
          punctuationChars.contains(c) || isQuote(c))
        break;
      ++j;
    }
    return j;
  }

  void readWord() {
    const std::int64_t start = _pos;
    const std::int64_t end = skipWhile(_pos, identifierChars);
    emit(start, end, classifyWord(start, end));
  }

  Colour classifyWord(std::int64_t start, std::int64_t end) const {
    const TokenColors& tokens = _theme.tokens;
    const std::string_view word =
        _text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    if (_syntax.keywords.contains(word)) {
      if (word == "true" || word == "false" || word == "True" || word == "False")
        return {tokens.bool_};
      if (word == "self" || word == "Self" || word == "this" || word == "super")
        return {tokens.keyword, FontStyle::Italic};
      return {tokens.keyword};
    }
    const std::string_view language = _syntax.languageId;
    // Keywords were answered above, so these languages still colour them; other words skip the
    // neighbour tests, or "b" in yaml's "a: b" would be coloured as a type.
    if (language == "yaml" || language == "toml" || language == "xml") return {_theme.foreground};
    std::int64_t after = end;
    while (has(after) && at(after) == ' ')
      ++after;
    if (has(after) && at(after) == '(') return {tokens.functionName};
    if (word.size() >= 2 && upperCaseChars.contains(word[0])) return {tokens.typeName};
    std::int64_t before = start - 1;
    while (before >= 0 && at(before) == ' ')
      --before;
    // A one-letter "T" gets this far: in "Vec<T>" the "<" before it makes it a type, while a "T"
    // standing alone is a variable.
    if (before >= 0 && (at(before) == ':' || at(before) == '<')) return {tokens.typeName};
    return {tokens.variableName};
  }

  std::string_view _text;
  std::int64_t _len;
  const CodeLineSyntax& _syntax;
  const EditorTheme& _theme;
  std::int64_t _pos = 0;
  // Above 0 only once a comment has run to the line's end, so `run` reads no further token after
  // it.
  BlockDepth _depth = 0;
  std::vector<LineToken> _tokens;
};

}  // namespace

CodeLineTokens tokenizeCodeLine(std::string_view text, const CodeLineSyntax& syntax,
                                BlockDepth startDepth, const EditorTheme& theme) {
  return CodeLineTokenizer(text, syntax, theme).run(startDepth);
}

}  // namespace zanfo::editor
