/*
 * Checks the storage below the rope: an original buffer, an add buffer that is appended to, and
 * pieces that name a range in one of them. It also covers the helpers that count and locate line
 * breaks within a range, and what a clone shares with its source.
 */
#include "editor/core/buffer/piece_table.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zanfo::editor {
namespace {

TEST(PieceTable, EmptyTextHasNoPiece) {
  PieceTable table("");
  EXPECT_TRUE(table.pieces()->empty());
}

TEST(PieceTable, TextGivesOneOriginalPiece) {
  PieceTable table("a\nb\nc");
  ASSERT_EQ(table.pieces()->size(), 1u);
  // A piece holds its buffer, start, length and number of line breaks: five bytes from 0, with two
  // breaks.
  EXPECT_EQ(*table.pieces()->front(), (Piece{BufferType::original, 0, 5, 2}));
}

// Each append returns the offset at which its text begins, which is the buffer's length before the
// call; an empty append therefore returns 5.
TEST(PieceTable, AddBufferOnlyGrows) {
  PieceTable table("x");
  EXPECT_EQ(table.appendToAddBuffer("abc"), 0);
  EXPECT_EQ(table.appendToAddBuffer("de"), 3);
  EXPECT_EQ(table.appendToAddBuffer(""), 5);
  EXPECT_EQ(table.addBuffer(), "abcde");
  EXPECT_EQ(table.getPieceText({BufferType::add, 3, 2, 0}), "de");
  EXPECT_EQ(table.getPieceText({BufferType::original, 0, 1, 0}), "x");
  // Only one byte is left from offset 4, so the length of 10 is cut to it. A start beyond the
  // buffer gives no text.
  EXPECT_EQ(table.getPieceText({BufferType::add, 4, 10, 0}), "e");
  EXPECT_EQ(table.getPieceText({BufferType::add, 9, 2, 0}), "");
}

struct CountCase {
  std::string text;
  std::int64_t start;
  std::int64_t length;
  std::int64_t count;
  std::vector<std::int64_t> positions;
};

void PrintTo(const CountCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.text) << " [" << c.start << ", +" << c.length << ")";
}

class LineBreaks : public ::testing::TestWithParam<CountCase> {};

// Positions count from the start of the text, not of the range. Start -2 with length 4 covers
// offsets up to 2, so only the break at 1 is found. With INT64_MAX as the length, start + length
// would overflow, so the end must be clipped without that sum.
TEST_P(LineBreaks, CountAndPositionsStayInsideTheText) {
  const CountCase& c = GetParam();
  EXPECT_EQ(countLineBreaks(c.text, c.start, c.length), c.count);
  EXPECT_EQ(findLineBreakPositions(c.text, c.start, c.length), c.positions);
}

INSTANTIATE_TEST_SUITE_P(PieceTable, LineBreaks,
                         ::testing::Values(CountCase{"a\nb\n", 0, 4, 2, {1, 3}},
                                           CountCase{"a\nb\n", 2, 100, 1, {3}},
                                           CountCase{"a\nb\n", 0, 0, 0, {}},
                                           CountCase{"a\nb\n", 1, -3, 0, {}},
                                           CountCase{"\n\n\n\n\n\n\n", 5, 2, 2, {5, 6}},
                                           CountCase{"a\nb\n", -2, 4, 1, {1}},
                                           CountCase{"a\nb\n", 2, INT64_MAX, 1, {3}}));

TEST(PieceTable, CloneSharesBuffersButNotPieces) {
  PieceTable table("hello\nworld");
  PieceTable copy = table.clone();
  // Shortening the source's piece must not reach the clone, which has piece records of its own
  // even though both read the same original buffer.
  table.pieces()->front()->len = 2;
  EXPECT_EQ(copy.pieces()->front()->len, 11);
  EXPECT_EQ(&copy.originalBuffer(), &table.originalBuffer());
  EXPECT_EQ(copy.getPieceText(*copy.pieces()->front()), "hello\nworld");
}

TEST(PieceTable, WhatOneCloneAppendsNeverShowsInTheOther) {
  PieceTable table("");
  EXPECT_EQ(table.appendToAddBuffer("ab"), 0);
  PieceTable copy = table.clone();
  EXPECT_EQ(table.appendToAddBuffer("cd"), 2);
  // Both tables append at offset 2 after the clone, yet each must read back its own text there.
  EXPECT_EQ(copy.appendToAddBuffer("ef"), 2);
  EXPECT_EQ(table.addBuffer(), "abcd");
  EXPECT_EQ(copy.addBuffer(), "abef");
  EXPECT_EQ(copy.clone().appendToAddBuffer("g"), 4);
  EXPECT_EQ(copy.addBuffer(), "abef");
}

}  // namespace
}  // namespace zanfo::editor
