#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Where the characters of a line stand on screen, in cells of the editor's monospace grid: a
// wide character (CJK, emoji) takes two cells, a mark that joins the character before it
// (accents, joiners, variation selectors) none, every other character one. The editor places
// carets, selections, clicks and the sideways scroll by these cells and the native view draws
// each glyph into them, so both sides read this one table. Standard C++ only: neither side
// depends on the other for it.

namespace zanfo {

// One character of UTF-8 text: its scalar value and how many bytes it takes. A byte that does
// not begin a well-formed sequence is a character of its own, U+FFFD, so every byte sequence
// decodes and every byte belongs to exactly one character.
struct Utf8Character {
  char32_t codePoint = 0;
  std::size_t length = 1;
};

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The character that starts at byte `at` (below the text's size).
Utf8Character decodeUtf8At(std::string_view text, std::size_t at);

// The cells a character takes: 0, 1 or 2. Values beyond U+10FFFF take one.
int cellWidth(char32_t codePoint);

// The cells of every character of the text.
std::int64_t cellsOf(std::string_view text);

// The cells of one text's characters, found without walking the text from its start: a text of
// ASCII has a cell for each byte, any other keeps where the characters after every 512th byte
// start and the cells before them. Built in one pass over the text; each answer then walks at
// most a stretch of 512 bytes.
class CellIndex {
 public:
  CellIndex() = default;
  explicit CellIndex(std::string_view text);

  std::int64_t cellCount() const { return cells_; }

  // The cells of the characters that start before byte `offset` of text (the text the index was
  // made of); offset is held to [0, size].
  std::int64_t cellsBefore(std::string_view text, std::int64_t offset) const;

  // The first byte of the character that covers `cell`: its cells begin at or before it and end
  // after it. So marks before that character, which take no cell, are behind the answer. The
  // text's size from cellCount() on; 0 for a negative cell.
  std::int64_t characterAtCell(std::string_view text, std::int64_t cell) const;

 private:
  static constexpr std::int64_t kStride = 512;

  struct Mark {
    std::int64_t byte = 0;  // the first character start at or after a multiple of kStride
    std::int64_t cells = 0;
  };

  std::int64_t cells_ = 0;
  bool ascii_ = true;
  // Mark k stands for byte k x kStride.
  std::vector<Mark> marks_;
};

}  // namespace zanfo
