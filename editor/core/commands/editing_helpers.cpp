/*
 * Answers the byte-level questions behind the editing commands: which character partners which,
 * what stands around a column, how far a line is indented and how cursors are ordered. The pair
 * tests reduce their text to one byte through singleByte and scan one table, while shouldAutoClose
 * looks around a column through byteAt. Both use -1 for "no such byte", which matches no table
 * entry and is no word byte, so callers need no separate check for a line's ends.
 */
#include "editor/core/commands/editing_helpers.h"

#include <array>

namespace zanfo::editor::editing {

namespace {

struct Pair {
  char open;
  char close;
};

constexpr std::array<Pair, 6> pairs{{
    {'(', ')'},
    {'{', '}'},
    {'[', ']'},
    {'"', '"'},
    {'\'', '\''},
    {'`', '`'},
}};

// The one byte of a one-byte text; -1 for any other text.
int singleByte(std::string_view ch) {
  // The cast keeps bytes from 0x80 up positive where char is signed; without it the byte 0xFF
  // would read as -1.
  return ch.size() == 1 ? static_cast<unsigned char>(ch.front()) : -1;
}

bool isWordByte(int byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= '0' && byte <= '9') || byte == '_';
}

}  // namespace

std::string_view getClosingPair(std::string_view ch) {
  const int byte = singleByte(ch);
  for (const Pair& pair : pairs) {
    // The view points into the constant table, not into `ch`, so it stays valid after the return.
    if (byte == pair.open) return std::string_view(&pair.close, 1);
  }
  return {};
}

bool isClosingBracket(std::string_view ch) {
  const int byte = singleByte(ch);
  return byte == ')' || byte == '}' || byte == ']';
}

bool isQuote(std::string_view ch) {
  const int byte = singleByte(ch);
  return byte == '"' || byte == '\'' || byte == '`';
}

bool isMatchingPair(std::string_view open, std::string_view close) {
  const int openByte = singleByte(open);
  const int closeByte = singleByte(close);
  for (const Pair& pair : pairs) {
    if (openByte == pair.open && closeByte == pair.close) return true;
  }
  return false;
}

bool isWordChar(std::string_view ch) {
  return !ch.empty() && isWordByte(static_cast<unsigned char>(ch.front()));
}

int byteAt(std::string_view text, std::int64_t index) {
  if (index < 0 || index >= static_cast<std::int64_t>(text.size())) return -1;
  return static_cast<unsigned char>(text[static_cast<std::size_t>(index)]);
}

std::string_view getIndentation(std::string_view line) {
  std::size_t count = 0;
  while (count < line.size() && (line[count] == ' ' || line[count] == '\t'))
    ++count;
  return line.substr(0, count);
}

bool shouldAutoClose(std::string_view lineText, std::int64_t column) {
  // In "x = " at column 4 nothing follows and a space precedes, so the partner is added; at column
  // 1 the "x" before the position forbids it.
  if (isWordByte(byteAt(lineText, column))) return false;
  const int before = column > 0 ? byteAt(lineText, column - 1) : -1;
  return !isWordByte(before) && before != '\\';
}

SelectionRange toSelectionRange(const TextPosition& anchor, const CursorState& cursor) {
  return normalizeSelection(anchor, TextPosition{cursor.line, cursor.column});
}

CursorState cloneCursor(const CursorState& cursor) {
  return cursor;
}

std::int64_t compareCursors(const CursorState& a, const CursorState& b) {
  return comparePositions(TextPosition{b.line, b.column}, TextPosition{a.line, a.column});
}

}  // namespace zanfo::editor::editing
