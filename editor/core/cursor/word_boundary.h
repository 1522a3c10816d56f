#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zanfo::editor {

enum class CharClass {
  Lowercase = 0,
  Uppercase = 1,
  Digit = 2,
  Whitespace = 3,
  Punctuation = 4,
  Underscore = 5,
  Other = 6,
};

// The class of a character code. Bytes of a line are classed one at a time, so a multi-byte
// character counts as a small letter by its lead byte (0xC0 and up); its continuation bytes take
// that same class (see below), which keeps every word boundary on a character boundary.
CharClass getCharClass(std::int64_t code);

// True when two classes belong to one word: equal classes, or both among small and capital
// letters, digits and the underscore.
bool isSameWord(CharClass a, CharClass b);

// The class of the byte at `index` of a line: its own class, except that a continuation byte of
// a character takes the class of the character's lead byte, and a mark or joiner directly on an
// ASCII character (one cluster with it) the class of that character. A malformed byte is Other
// when it is no lead byte.
CharClass charClassAt(std::string_view lineText, std::int64_t index);

// The start of the unit (word, punctuation run or run of other bytes) that holds the byte before
// `column`; white space directly before it is skipped first. 0 for a column of 0 or less and on an
// empty line; a column beyond the end counts as the end. Never inside a cluster (a character as
// the user sees it, base/text_clusters.h): an edge that falls inside one moves out to its edge.
std::int64_t findWordStart(std::string_view lineText, std::int64_t column);

// The end of the unit at `column`, white space at it skipped first; the line's length for a
// column at or beyond it. A capital that follows a small letter begins a new unit.
std::int64_t findWordEnd(std::string_view lineText, std::int64_t column);

// [start, end) of the unit under `column`; a white-space or punctuation byte alone (with the
// cluster it belongs to); [0, 0] on an empty line. The column is held to the line's bytes.
std::array<std::int64_t, 2> getWordAtColumn(std::string_view lineText, std::int64_t column);

// Module set-up in the editor's start-up order; the module keeps no state, later calls do nothing.
void initCoreCursorWordBoundary();

}  // namespace zanfo::editor
