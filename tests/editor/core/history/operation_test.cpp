/*
 * Checks computeInverseEdits in two ways. The first tests compare the returned list with values
 * worked out by hand, where an inverse's offset is the edit's own offset moved by what the edits
 * before it added or removed. The parameterised test applies a set of edits to a TextBuffer,
 * applies the inverses to the result and expects the first text back. The inverses can restore
 * only the deleted texts they are given, so those are read before the edits are applied.
 */
#include "editor/core/history/operation.h"

#include <gtest/gtest.h>

#include <ostream>

#include "editor/core/buffer/text_buffer.h"

namespace zanfo::editor {
namespace {

using Edits = std::vector<TextEdit>;
using Texts = std::vector<std::string>;

TEST(InverseEdits, NoEditsGiveNoInverses) {
  EXPECT_TRUE(computeInverseEdits({}, {}).empty());
}

// The edits are listed from the back, yet the inverses come out in ascending order. The edit at 2
// replaces three bytes with two, a shift of -1, so the text inserted at 10 stands at 9 afterwards
// and its inverse removes three bytes there.
TEST(InverseEdits, AscendingWithTheShiftOfEarlierEdits) {
  const Edits edits{{10, 0, "xyz"}, {2, 3, "ab"}};
  const Edits inverses = computeInverseEdits(edits, {"", "cde"});
  const Edits expected{{2, 2, "cde"}, {9, 3, ""}};
  EXPECT_EQ(inverses, expected);
}

TEST(InverseEdits, MissingDeletedTextsCountAsEmpty) {
  const Edits inverses = computeInverseEdits({{0, 2, "q"}, {5, 1, ""}}, {"ab"});
  const Edits expected{{0, 1, "ab"}, {4, 0, ""}};
  EXPECT_EQ(inverses, expected);
}

// After the first edit the shift is 1 - INT64_MAX, and the second removal would take it below the
// smallest int64_t. For the third inverse only the sign is checked: a wrapped shift would give an
// offset above zero.
TEST(InverseEdits, RemovalsAsLongAsTheTypeAllowsDoNotWrapTheShift) {
  const Edits inverses = computeInverseEdits(
      {{0, INT64_MAX, "a"}, {5, INT64_MAX, "b"}, {9, INT64_MAX, ""}}, {"x", "y", "z"});
  ASSERT_EQ(inverses.size(), 3u);
  EXPECT_EQ(inverses[0], (TextEdit{0, 1, "x"}));
  EXPECT_LT(inverses[2].offset, 0) << "the shift holds at its bound instead of wrapping round";
}

TEST(InverseEdits, TwoInsertionsAtOneOffset) {
  const Edits inverses = computeInverseEdits({{3, 0, "x"}, {3, 0, "y"}}, {"", ""});
  const Edits expected{{3, 1, ""}, {4, 1, ""}};
  EXPECT_EQ(inverses, expected);
}

// Edits applied to a text, then their inverses: the text must come back exactly. The cases are
// edit sets whose pieces meet at one offset.
struct RestoreCase {
  const char* name;
  std::string text;
  Edits edits;
};

void PrintTo(const RestoreCase& c, std::ostream* os) {
  *os << c.name;
}

class InverseRestores : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(InverseRestores, TheTextBeforeTheEdits) {
  const RestoreCase& c = GetParam();
  TextBuffer buffer(c.text);
  // Offsets refer to the text before the whole set, so each deleted piece must be read while the
  // buffer is still unchanged.
  Texts deleted;
  for (const TextEdit& edit : c.edits) {
    deleted.push_back(buffer.getTextRange(
        edit.offset, edit.offset + std::max<std::int64_t>(edit.deleteCount, 0)));
  }
  buffer.applyEdits(c.edits);
  buffer.applyEdits(computeInverseEdits(c.edits, deleted));
  EXPECT_EQ(buffer.getText(), c.text);
}

// In the first case "abcd" loses b and c and becomes "ad", so both pieces belong at offset 1
// again. Restoring them in the wrong order would give "acbd".
INSTANTIATE_TEST_SUITE_P(
    InverseEdits, InverseRestores,
    ::testing::Values(
        RestoreCase{"AdjacentDeletionsFromTwoCursors", "abcd", {{1, 1, ""}, {2, 1, ""}}},
        RestoreCase{"AdjacentDeletionsListedBackwards", "abcd", {{2, 1, ""}, {1, 1, ""}}},
        RestoreCase{"ThreeAdjacentDeletions", "abcdef", {{1, 1, ""}, {2, 2, ""}, {4, 1, ""}}},
        RestoreCase{"InsertionAtTheStartOfARemovedRange", "abcd", {{1, 2, ""}, {1, 0, "X"}}},
        RestoreCase{"InsertionAtTheStartOfAReplacedRange", "abcd", {{1, 2, "YZ"}, {1, 0, "X"}}},
        RestoreCase{"DeletionBesideAReplacement", "abcd", {{1, 1, ""}, {2, 1, "Z"}}},
        RestoreCase{"InsertionsAtOneOffset", "ab", {{1, 0, "x"}, {1, 0, "y"}, {1, 0, "z"}}},
        RestoreCase{"ReplacementEndingWhereADeletionStarts", "abcdef", {{0, 2, "Q"}, {2, 2, ""}}}),
    [](const ::testing::TestParamInfo<RestoreCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zanfo::editor
