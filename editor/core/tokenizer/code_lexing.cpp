/*
 * Finds where a token of a code line ends and what kind a word is. The functions keep no state:
 * each works from the text and columns passed in, and a returned end is the column where reading
 * goes on. Keywords are told apart by their text alone, other words by their neighbours, so those
 * need the whole line.
 */
#include "editor/core/tokenizer/code_lexing.h"

#include "editor/core/tokenizer/block_comment_scan.h"

namespace zanfo::editor::code_lexing {

namespace {

char byteAt(std::string_view line, std::int64_t i) {
  return line[static_cast<std::size_t>(i)];
}

bool has(std::string_view line, std::int64_t i) {
  return i < static_cast<std::int64_t>(line.size());
}

}  // namespace

std::int64_t runEnd(std::string_view line, std::int64_t from, const ByteSet& set) {
  std::int64_t j = from;
  while (has(line, j) && set.contains(byteAt(line, j)))
    ++j;
  return j;
}

// `pos` must lie inside the line, as its byte is read unchecked. In "0b102" the binary run stops
// at the "2", giving 4; without `octal`, "0o17" falls to the decimal run and gives 1.
std::int64_t numberEnd(std::string_view line, std::int64_t pos, bool octal) {
  static constexpr ByteSet hexRun{"0123456789abcdefABCDEF_"};
  static constexpr ByteSet binaryRun{"01_"};
  static constexpr ByteSet octalRun{"01234567_"};
  static constexpr ByteSet decimalRun{"0123456789.eE_"};
  const bool zero = byteAt(line, pos) == '0';
  const char prefix = has(line, pos + 1) ? byteAt(line, pos + 1) : '\0';
  if (zero && (prefix == 'x' || prefix == 'X')) return runEnd(line, pos + 2, hexRun);
  if (zero && (prefix == 'b' || prefix == 'B')) return runEnd(line, pos + 2, binaryRun);
  if (octal && zero && (prefix == 'o' || prefix == 'O')) return runEnd(line, pos + 2, octalRun);
  return runEnd(line, pos, decimalRun);
}

// Returns `pos` itself when the byte there belongs to another class, so a caller that loops must
// rule those classes out first or it never advances.
std::int64_t otherRunEnd(std::string_view line, std::int64_t pos) {
  std::int64_t j = pos;
  while (has(line, j)) {
    const char c = byteAt(line, j);
    if (identifierChars.contains(c) || operatorChars.contains(c) || punctuationChars.contains(c) ||
        line_scan::isQuote(c))
      break;
    ++j;
  }
  return j;
}

WordKind keywordKind(std::string_view word) {
  if (word == "true" || word == "false" || word == "True" || word == "False")
    return WordKind::trueFalse;
  if (word == "self" || word == "Self" || word == "this" || word == "super")
    return WordKind::selfKeyword;
  return WordKind::keyword;
}

WordKind wordKind(std::string_view line, std::int64_t start, std::int64_t end,
                  const KeywordList& keywords) {
  const std::string_view word =
      line.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
  // The list is asked before the neighbours, so "if" in "if (x)" stays a keyword rather than a
  // function name.
  if (keywords.contains(word)) return keywordKind(word);
  return plainWordKind(line, start, end);
}

WordKind plainWordKind(std::string_view line, std::int64_t start, std::int64_t end) {
  std::int64_t after = end;
  while (has(line, after) && byteAt(line, after) == ' ')
    ++after;
  if (has(line, after) && byteAt(line, after) == '(') return WordKind::functionName;
  if (end - start >= 2 && upperCaseChars.contains(byteAt(line, start))) return WordKind::typeName;
  std::int64_t before = start - 1;
  while (before >= 0 && byteAt(line, before) == ' ')
    --before;
  // The one-byte "T" in "a: T" fails the length test above and becomes a type name here.
  if (before >= 0 && (byteAt(line, before) == ':' || byteAt(line, before) == '<'))
    return WordKind::typeName;
  return WordKind::variable;
}

}  // namespace zanfo::editor::code_lexing
