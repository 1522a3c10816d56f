// Columns and cells: a line's byte column takes as many cells on screen as characters start
// before it, and back. Long plain runs are counted in words; what they count must not change.
#include <gtest/gtest.h>

#include <string>

#include "editor/core/cursor/character_boundary.h"

namespace zanfo::editor {
namespace {

// The same counts, one character at a time.
std::int64_t slowCharactersBefore(std::string_view text, std::int64_t column) {
  std::int64_t count = 0;
  for (std::int64_t at = 0; at < column && at < static_cast<std::int64_t>(text.size());
       at = characterEnd(text, at)) {
    ++count;
  }
  return count;
}

TEST(CharacterCells, CountCharactersBeforeAColumnAndFindTheColumnBack) {
  std::string mixed;
  for (int i = 0; i < 200; ++i) {
    mixed += i % 5 == 0 ? "\xC3\xA9" : i % 7 == 0 ? "\xF0\x9F\x98\x80" : "abcdefghij";
    if (i % 31 == 0) mixed += "\x80\xE2\x82";  // a stray continuation byte, a cut sequence
  }
  for (const std::string& text : {std::string(), std::string(37, 'x'), mixed}) {
    const auto size = static_cast<std::int64_t>(text.size());
    std::int64_t cells = 0;
    for (std::int64_t column = 0; column <= size; column = characterEnd(text, column)) {
      ASSERT_EQ(charactersBefore(text, column), slowCharactersBefore(text, column)) << column;
      ASSERT_EQ(offsetAfterCharacters(text, cells), column) << cells;
      ++cells;
    }
    EXPECT_EQ(charactersBefore(text, size + 10), charactersBefore(text, size));
    EXPECT_EQ(charactersBefore(text, -3), 0);
    EXPECT_EQ(offsetAfterCharacters(text, cells + 50), size);
    EXPECT_EQ(offsetAfterCharacters(text, -1), 0);
  }
  // A column inside a character counts the character it cuts.
  EXPECT_EQ(charactersBefore("a\xC3\xA9z", 2), 2);
}

}  // namespace
}  // namespace zanfo::editor
