/*
 * Splits one line into coloured tokens in a single pass from left to right. The scanner's at_
 * marks where the next token starts: scan_token chooses a kind from the byte there and finds the
 * token's end, then emit records the token and moves at_ to that end. Neighbouring tokens
 * therefore touch, and the scan finishes because each token takes at least one byte.
 */
#include "native_view/src/tokenizer/fallback_tokenizer.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace zanfo::native_view::tokenizer {
namespace {

constexpr std::string_view kStringColour = "#ce9178";
constexpr std::string_view kCommentColour = "#6a9955";
constexpr std::string_view kNumberColour = "#b5cea8";
constexpr std::string_view kKeywordColour = "#569cd6";
constexpr std::string_view kCallColour = "#dcdcaa";
constexpr std::string_view kTypeColour = "#4ec9b0";
constexpr std::string_view kIdentifierColour = "#9cdcfe";
constexpr std::string_view kOperatorColour = "#d4d4d4";

// Compared with whole words and by exact case, so "If" is no keyword. The array's size is written
// out and has to change with the list: too small a number does not compile, too large a one leaves
// empty entries at the end.
constexpr std::array<std::string_view, 56> kKeywords = {
    "import",     "export",    "from",     "const",   "let",       "var",    "function",
    "return",     "if",        "else",     "for",     "while",     "do",     "switch",
    "case",       "break",     "continue", "new",     "this",      "class",  "extends",
    "implements", "interface", "type",     "enum",    "namespace", "module", "declare",
    "abstract",   "readonly",  "public",   "private", "protected", "static", "async",
    "await",      "try",       "catch",    "finally", "throw",     "typeof", "instanceof",
    "in",         "of",        "as",       "is",      "keyof",     "void",   "null",
    "undefined",  "true",      "false",    "default", "yield",     "super",  "delete"};

bool is_digit(unsigned char b) {
  return b >= '0' && b <= '9';
}
bool is_letter(unsigned char b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}
bool is_identifier_start(unsigned char b) {
  return is_letter(b) || b == '_' || b == '$';
}
bool is_identifier_byte(unsigned char b) {
  return is_identifier_start(b) || is_digit(b);
}
// Deliberately loose, as the form of the number is not checked: "0xFF", "1_000" and "1.5" are each
// one token, while "1e-5" becomes three because "-" is not in the set.
bool is_number_byte(unsigned char b) {
  return is_digit(b) || (b >= 'A' && b <= 'F') || (b >= 'a' && b <= 'f') || b == 'X' || b == 'x' ||
         b == '_' || b == '.';
}
bool is_operator_byte(unsigned char b) {
  return std::string_view("!%&*+-/:<=>?^|~").find(static_cast<char>(b)) != std::string_view::npos;
}

// std::string_view equality compares the lengths before any byte.
bool is_keyword(std::string_view word) {
  return std::find(kKeywords.begin(), kKeywords.end(), word) != kKeywords.end();
}

class LineScanner {
 public:
  explicit LineScanner(std::string_view text) : text_(text) {}

  std::vector<RenderToken> scan() {
    while (at_ < text_.size())
      scan_token();
    // Moves the tokens out, so a scanner serves for one scan only.
    return std::move(tokens_);
  }

 private:
  unsigned char byte(std::size_t at) const { return static_cast<unsigned char>(text_[at]); }

  // Answers the first position at or after from whose byte fails the test, or the line's end. If
  // the byte at from fails already, the answer is from itself.
  template <typename Predicate>
  std::size_t run_end(std::size_t from, Predicate keep) const {
    while (from < text_.size() && keep(byte(from)))
      ++from;
    return from;
  }

  // The token runs from at_ up to but not including end. An end equal to at_ would keep scan()
  // looping for ever, so callers must pass a later one.
  void emit(std::size_t end, std::string_view colour, std::string_view style = "normal") {
    tokens_.push_back(RenderToken{at_, end, std::string(colour), std::string(style)});
    at_ = end;
  }

  void scan_token() {
    const unsigned char b = byte(at_);
    const bool has_next = at_ + 1 < text_.size();
    if (b == '"' || b == '\'' || b == '`') return emit(string_end(b), kStringColour);
    // Both comment tests come before the operator test, since "/" is an operator byte too and
    // would otherwise start an operator run here.
    if (b == '/' && has_next && byte(at_ + 1) == '*')
      return emit(block_comment_end(), kCommentColour, "italic");
    if (b == '/' && has_next && byte(at_ + 1) == '/')
      return emit(text_.size(), kCommentColour, "italic");
    // A dot starts a number only when a digit follows: ".5" is one number token, while the dot in
    // "a.b" falls through to the last line.
    if (is_digit(b) || (b == '.' && has_next && is_digit(byte(at_ + 1)))) {
      return emit(run_end(at_, is_number_byte), kNumberColour);
    }
    if (is_identifier_start(b)) return scan_identifier();
    if (is_operator_byte(b)) return emit(run_end(at_, is_operator_byte), kOperatorColour);
    // Spaces, brackets, other punctuation and bytes outside ASCII end up here one at a time, so a
    // two-byte character gives two tokens of the same colour.
    emit(at_ + 1, kOperatorColour);
  }

  // Just after the closing quote of the same kind, or the end of the line; a backslash escapes
  // the byte after it.
  std::size_t string_end(unsigned char quote) const {
    std::size_t i = at_ + 1;
    while (i < text_.size()) {
      if (byte(i) == '\\') {
        // After a backslash at the very end this steps past the text. The loop then stops and the
        // size is returned, so the token still ends with the line.
        i += 2;
        continue;
      }
      if (byte(i) == quote) return i + 1;
      ++i;
    }
    return text_.size();
  }

  // The "*/" search starts behind the opening "/*", so "/*/" does not close itself.
  std::size_t block_comment_end() const {
    const auto close = text_.find("*/", at_ + 2);
    return close == std::string_view::npos ? text_.size() : close + 2;
  }

  void scan_identifier() {
    const std::size_t end = run_end(at_, is_identifier_byte);
    // The search for "(" only looks ahead: the token ends at end, and the spaces behind the word
    // become tokens of their own.
    const std::string_view word = text_.substr(at_, end - at_);
    // Only spaces are skipped on the way to a "(": a tab stops the search.
    const std::size_t after = run_end(end, [](unsigned char c) { return c == ' '; });
    // The order decides: "if (" stays a keyword although a parenthesis follows, and "Foo(" is a
    // call although it is capitalised.
    if (is_keyword(word)) return emit(end, kKeywordColour);
    if (after < text_.size() && byte(after) == '(') return emit(end, kCallColour);
    // A single capital such as "T" is coloured as a plain identifier.
    if (word.size() > 1 && word.front() >= 'A' && word.front() <= 'Z')
      return emit(end, kTypeColour);
    emit(end, kIdentifierColour);
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::vector<RenderToken> tokens_;
};

}  // namespace

std::vector<RenderToken> tokenize_line(std::string_view text) {
  return LineScanner(text).scan();
}

}  // namespace zanfo::native_view::tokenizer
