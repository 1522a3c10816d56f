// The cells characters take on screen, and the index that finds them in a long line: what the
// index answers must be what a walk over every character gives.
#include "base/text_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zanfo {
namespace {

TEST(TextCells, EachCharacterTakesTheCellsOfItsKind) {
  struct Case {
    const char* name;
    std::string text;
    std::int64_t cells;
  };
  const Case cases[] = {
      {"ASCII, controls included", "a{\"b\": 1}\t~\x7f", 12},
      {"Turkish letters", "\xC4\xB1\xC4\xB0\xC4\x9F\xC5\x9F\xC3\xA7\xC3\xB6", 6},  // ıİğşçö
      {"CJK ideographs, kana and Hangul", "\xE4\xB8\xAD\xE3\x81\x8B\xED\x95\x9C", 6},  // 中か한
      {"fullwidth forms", "\xEF\xBC\xA1\xE3\x80\x80", 4},           // Ａ and the ideographic space
      {"emoji shown as emoji", "\xF0\x9F\x98\x80\xE2\x98\x95", 4},  // 😀☕
      {"a combining accent joins its letter", "e\xCC\x81", 1},
      {"a joiner and a variation selector take none",
       "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"
       "\xE2\x9D\xA4\xEF\xB8\x8F",
       5},  // 👨‍👩 ❤️
      {"Hangul vowel jamo join the syllable", "\xE1\x84\x80\xE1\x85\xA1", 2},
      {"the soft hyphen takes none",
       "a\xC2\xAD"
       "b",
       2},
      {"a mark with nothing before it takes none", "\xCC\x81x", 1},
      {"symbols that are text by default take one", "\xC2\xA9\xE2\x9D\xA4\xE2\x86\x92", 3},
      {"malformed bytes take one each", "\xE4\xB8\x80\xE4\xB8\xFF\x80", 6},
      {"the empty text", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cellsOf(c.text), c.cells);
    EXPECT_EQ(CellIndex(c.text).cellCount(), c.cells);
  }
}

TEST(TextCells, CodePointsAtTheEdgesOfTheirRanges) {
  struct Case {
    char32_t codePoint;
    int cells;
  };
  const Case cases[] = {
      {U'\u10FF', 1},     {U'\u1100', 2},     {U'\u115F', 2},     {U'\u1160', 0},
      {U'\u11FF', 0},     {U'\u3029', 2},     {U'\u302A', 0},     {U'\u303F', 1},
      {U'\u4DFF', 1},     {U'\u4E00', 2},     {U'\u9FFF', 2},     {U'\uFE0F', 0},
      {U'\uFF01', 2},     {U'\uFF61', 1},     {U'\u200D', 0},     {U'\u0300', 0},
      {U'\u02FF', 1},     {U'\uD7A3', 2},     {U'\U0001F600', 2}, {U'\U0001F321', 1},
      {U'\U0002FFFD', 2}, {U'\U000E0020', 0}, {U'\U000E01EF', 0}, {0x10FFFF, 1},
      {0x110000, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cellWidth(c.codePoint), c.cells)
        << std::hex << static_cast<std::uint32_t>(c.codePoint);
}

// Where each character starts and the cells before it, one character at a time.
struct Walked {
  std::vector<std::int64_t> starts;
  std::vector<std::int64_t> cellsBefore;
  std::int64_t cells = 0;
};

Walked walk(std::string_view text) {
  Walked w;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character c = decodeUtf8At(text, at);
    w.starts.push_back(static_cast<std::int64_t>(at));
    w.cellsBefore.push_back(w.cells);
    w.cells += cellWidth(c.codePoint);
    at += c.length;
  }
  return w;
}

TEST(TextCells, TheIndexAnswersWhatAWalkOverEveryCharacterGives) {
  std::string mixed;
  for (int i = 0; i < 900; ++i) {
    const char* const pieces[] = {"abc",      "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "e\xCC\x81",
                                  "\xC4\xB1", "\xE2\x80\x8D", "\x80\xE2\x82",     "{\"k\": 1}"};
    mixed += pieces[(i * 7 + i / 13) % 8];
  }
  const std::string ascii(1500, 'x');
  for (const std::string& text : {std::string(), ascii, mixed}) {
    SCOPED_TRACE(text.size());
    const CellIndex index(text);
    const Walked w = walk(text);
    const auto size = static_cast<std::int64_t>(text.size());
    ASSERT_EQ(index.cellCount(), w.cells);
    for (std::size_t i = 0; i < w.starts.size(); ++i) {
      ASSERT_EQ(index.cellsBefore(text, w.starts[i]), w.cellsBefore[i]) << w.starts[i];
      // Inside a character: the character counts whole.
      if (i + 1 < w.starts.size() && w.starts[i + 1] > w.starts[i] + 1) {
        ASSERT_EQ(index.cellsBefore(text, w.starts[i] + 1), w.cellsBefore[i + 1]);
      }
    }
    EXPECT_EQ(index.cellsBefore(text, size + 9), w.cells);
    EXPECT_EQ(index.cellsBefore(text, -2), 0);
    // Each cell is covered by the character whose cells hold it.
    std::size_t k = 0;
    for (std::int64_t cell = 0; cell < w.cells; ++cell) {
      while (w.cellsBefore[k] +
                 cellWidth(decodeUtf8At(text, static_cast<std::size_t>(w.starts[k])).codePoint) <=
             cell) {
        ++k;
      }
      ASSERT_EQ(index.characterAtCell(text, cell), w.starts[k]) << cell;
    }
    EXPECT_EQ(index.characterAtCell(text, w.cells), size);
    EXPECT_EQ(index.characterAtCell(text, w.cells + 40), size);
    EXPECT_EQ(index.characterAtCell(text, -1), 0);
  }
}

}  // namespace
}  // namespace zanfo
