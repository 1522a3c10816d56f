/*
 * Checks the list of line start offsets that turns lines into offsets and back. The index is built
 * from a rope and later kept current by update, which is told the offset, the deleted text and the
 * inserted text. The main test compares such an update with a fresh rebuild of the changed text,
 * so both ways must agree.
 */
#include "editor/core/buffer/line_index.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "editor/core/buffer/rope.h"

namespace zanfo::editor {
namespace {

using Starts = std::vector<std::int64_t>;

LineIndex indexOf(const std::string& text) {
  LineIndex index;
  index.rebuild(Rope(std::make_shared<PieceTable>(text)));
  return index;
}

// Even with no text there is one line, starting at 0, and lines or offsets out of range lead to
// it.
TEST(LineIndex, NewIndexHoldsOneLine) {
  LineIndex index;
  EXPECT_EQ(index.lineCount(), 1);
  EXPECT_EQ(index.getLineStart(5), 0);
  EXPECT_EQ(index.getLineStart(-1), 0);
  EXPECT_EQ(index.getLineStart(), 0);
  EXPECT_EQ(index.getLineForOffset(100), 0);
}

// The last "\n" opens an empty third line that starts at 4, the length of the text.
TEST(LineIndex, RebuildFromARope) {
  LineIndex index = indexOf("a\nb\n");
  EXPECT_EQ(index.getLineStarts(), (Starts{0, 2, 4}));
  EXPECT_EQ(index.lineCount(), 3);
  EXPECT_EQ(index.getLineForOffset(2), 1) << "a line's start belongs to it";
  EXPECT_EQ(index.getLineForOffset(1), 0) << "a \\n belongs to the line it ends";
  EXPECT_EQ(index.getLineForOffset(50), 2);
  EXPECT_EQ(index.getLineStart(9), 4);
}

// `deleted` has to be the very text found at `offset` in `before`, since the test cuts that many
// bytes from the string and hands the same text to the index.
struct UpdateCase {
  std::string before;
  std::int64_t offset;
  std::string deleted;
  std::string inserted;
};

void PrintTo(const UpdateCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.before) << " @" << c.offset << " "
      << ::testing::PrintToString(c.deleted) << " -> " << ::testing::PrintToString(c.inserted);
}

class Update : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(Update, MatchesARebuildOfTheChangedText) {
  const UpdateCase& c = GetParam();
  LineIndex index = indexOf(c.before);
  std::string after = c.before;
  after.replace(static_cast<std::size_t>(c.offset), c.deleted.size(), c.inserted);
  index.update(c.offset, c.deleted, c.inserted);
  EXPECT_EQ(index.getLineStarts(), indexOf(after).getLineStarts());
}

// The fourth case deletes across two line breaks and leaves "af" with the single start 0. The
// fifth inserts two breaks at a line's start and gives 0, 3, 5, 7, 10.
INSTANTIATE_TEST_SUITE_P(LineIndex, Update,
                         ::testing::Values(UpdateCase{"ab\ncd\nef", 1, "b", "xyz"},
                                           UpdateCase{"ab\ncd\nef", 1, "b", "q"},
                                           UpdateCase{"ab\ncd\nef", 2, "\n", "\n\n"},
                                           UpdateCase{"ab\ncd\nef", 1, "b\ncd\ne", ""},
                                           UpdateCase{"ab\ncd\nef", 3, "", "1\n2\n"},
                                           UpdateCase{"ab\ncd\nef", 8, "", "\n"},
                                           UpdateCase{"", 0, "", "\n\n"}));

TEST(LineIndex, EqualLengthReplacementChangesNothing) {
  LineIndex index = indexOf("ab\ncd");
  index.update(0, "ab", "xy");
  EXPECT_EQ(index.getLineStarts(), (Starts{0, 3}));
}

TEST(LineIndex, CloneIsIndependent) {
  LineIndex index = indexOf("a\nb");
  LineIndex copy = index.clone();
  // The source's text becomes "\na\nb", which shifts its old start from 2 to 3, while the copy
  // still has 2.
  index.update(0, "", "\n");
  EXPECT_EQ(copy.getLineStarts(), (Starts{0, 2}));
  EXPECT_EQ(copy.getLineForOffset(2), 1);
  EXPECT_EQ(index.getLineStarts(), (Starts{0, 1, 3}));
}

// The list is returned by reference, so a caller who changes it changes the index and its line
// count.
TEST(LineIndex, GetLineStartsIsTheLiveList) {
  LineIndex index;
  index.getLineStarts().push_back(4);
  EXPECT_EQ(index.lineCount(), 2);
}

}  // namespace
}  // namespace zanfo::editor
