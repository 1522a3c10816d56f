/*
 * Checks what applyEdits does to a buffer's text and to its table of line starts. A fixed table
 * pairs small inputs with literal results, while a random test plays the same lists on a buffer
 * and on a plain string and compares the two after each list. Both rest on one order: edits go
 * from the highest offset down, and those at an equal offset in list order. The expected line
 * starts are worked out afresh from the expected text, so a stale table fails even when the text
 * is right.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "editor/core/buffer/text_buffer.h"
#include "tests/editor/support/plain_text.h"

namespace zanfo::editor {
namespace {

using Edits = std::vector<TextEdit>;

// The plain-string model of applyEdits: a stable order by descending offset, then each edit as
// a clipped removal followed by a clamped insertion.
std::string applyToString(std::string text, const Edits& edits) {
  Edits sorted = edits;
  // Working from the back keeps the lower offsets valid for the edits still to come. The sort must
  // be stable because edits at one offset act in list order: "x" then "y" at 3 in "0123" gives
  // "012x3" and then "012yx3".
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const TextEdit& a, const TextEdit& b) { return a.offset > b.offset; });
  for (const TextEdit& edit : sorted) {
    const auto length = static_cast<std::int64_t>(text.size());
    if (edit.deleteCount > 0) {
      // Each end is clipped by itself, so a range that starts before the text loses just its
      // outside part: offset -2 with count 3 becomes [0, 1) and takes one byte. The plain sum
      // needs small values, such as checkRandomLists draws.
      const std::int64_t from = std::clamp<std::int64_t>(edit.offset, 0, length);
      const std::int64_t to = std::clamp<std::int64_t>(edit.offset + edit.deleteCount, 0, length);
      if (to > from)
        text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    }
    if (!edit.insertText.empty()) {
      const std::int64_t at =
          std::clamp<std::int64_t>(edit.offset, 0, static_cast<std::int64_t>(text.size()));
      text.insert(static_cast<std::size_t>(at), edit.insertText);
    }
  }
  return text;
}

struct ApplyCase {
  // Becomes the suffix of the test's name, so it must be unique in the table and made of
  // characters that GoogleTest accepts there.
  const char* name;
  std::string initial;
  Edits edits;
  std::string result;
};

void PrintTo(const ApplyCase& c, std::ostream* os) {
  *os << c.name;
}

class ApplyEdits : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(ApplyEdits, AppliesTheListAsOneSet) {
  const ApplyCase& c = GetParam();
  TextBuffer buffer(c.initial);
  const Edits before = c.edits;
  buffer.applyEdits(c.edits);
  EXPECT_EQ(buffer.getText(), c.result);
  EXPECT_EQ(buffer.getLineStarts(), testing::lineStartsOf(c.result));
  EXPECT_EQ(c.edits, before) << "the caller's list keeps its order";
}

// Each digit stands at the offset equal to its value, with the line break at offset 4, so the
// second line starts at 5.
const std::string ten = "0123\n56789";

// Overlapping edits see the text left by the ones before them. In "abcdef" the edit at 2 runs
// first and gives "abXef"; the removal of three bytes at 1 then takes "bXe", the new "X" included,
// and leaves "af".
INSTANTIATE_TEST_SUITE_P(
    TextBuffer, ApplyEdits,
    ::testing::Values(
        ApplyCase{"Empty", ten, {}, ten},
        ApplyCase{"InsertionsInOrder", ten, {{0, 0, "A"}, {5, 0, "B"}}, "A0123\nB56789"},
        ApplyCase{"InsertionsReversed", ten, {{5, 0, "B"}, {0, 0, "A"}}, "A0123\nB56789"},
        ApplyCase{"EqualOffsetsLaterFirst", ten, {{3, 0, "x"}, {3, 0, "y"}}, "012yx3\n56789"},
        ApplyCase{"Replacement", ten, {{1, 2, "ab\n"}}, "0ab\n3\n56789"},
        ApplyCase{"OverlappingAppliedOneAfterAnother", "abcdef", {{1, 3, ""}, {2, 2, "X"}}, "af"},
        ApplyCase{"DeletionThenInsertionAtOneOffset", "abcd", {{1, 2, ""}, {1, 0, "X"}}, "aXd"},
        ApplyCase{"InsertionThenDeletionAtOneOffset", "abcd", {{1, 0, "X"}, {1, 2, ""}}, "acd"},
        ApplyCase{"PastTheEndAppends", "ab", {{7, 3, "x"}, {9, 0, "y"}}, "abyx"},
        // Enough edits for the one-pass rebuild, with line breaks removed, kept and added.
        ApplyCase{"ManyEditsOnePass",
                  "a\nb\nc\nd\ne\n",
                  {{9, 1, "\n\n"}, {0, 0, "<"}, {1, 1, ""}, {4, 0, "["}, {4, 0, "]"}, {6, 2, "x"}},
                  "<ab\n][c\nxe\n\n"},
        ApplyCase{"ManyEditsMeetingAtOffsets",
                  "abc",
                  {{3, 0, "1"}, {3, 0, "2"}, {2, 1, "3"}, {0, 1, "5"}, {0, 0, "4"}},
                  "45b321"},
        ApplyCase{"ManyEditsReachingIntoEachOther",
                  "abc",
                  {{3, 0, "1"}, {3, 0, "2"}, {2, 5, "3"}, {0, 0, "4"}, {0, 1, "5"}},
                  "5ab3"},
        // Removals as long as the type allows clamp at the end, in a plain list or not.
        ApplyCase{"HugeRemovalLast", "abc\ndef", {{4, INT64_MAX, ""}, {1, 1, "y"}}, "ayc\n"},
        ApplyCase{"HugeRemovalsReachingIntoEachOther",
                  "abc\ndef",
                  {{2, INT64_MAX, "x"}, {0, INT64_MAX, "z"}, {INT64_MAX, INT64_MAX, "!"}},
                  "z"}),
    [](const ::testing::TestParamInfo<ApplyCase>& info) { return std::string(info.param.name); });

// Returns void because the ASSERT macros leave the function on a failure. The text carries over
// from round to round, so going on after a mismatch would only repeat it.
void checkRandomLists(unsigned seed) {
  std::mt19937 random(seed);
  const std::string alphabet = "ab\n\rc\xC3\xA9";
  auto randomText = [&](int maxLength) {
    std::string text;
    const int length = std::uniform_int_distribution<int>(0, maxLength)(random);
    for (int i = 0; i < length; ++i) {
      text.push_back(
          alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)]);
    }
    return text;
  };
  std::string model = randomText(60);
  TextBuffer buffer("");
  // The text goes in through insert because the constructor would turn each "\r" into "\n", and
  // the buffer would differ from the model before the first round.
  buffer.insert(0, model);
  for (int round = 0; round < 3000; ++round) {
    Edits edits;
    const int count = std::uniform_int_distribution<int>(0, 12)(random);
    const auto length = static_cast<std::int64_t>(model.size());
    for (int i = 0; i < count; ++i) {
      // Mostly inside the text, sometimes past either end, sometimes overlapping.
      const std::int64_t offset =
          std::uniform_int_distribution<std::int64_t>(-2, length + 2)(random);
      // A count of -1 or 0 removes nothing, but the edit's insertion still takes place.
      const std::int64_t remove = std::uniform_int_distribution<std::int64_t>(-1, 4)(random);
      edits.push_back({offset, remove, randomText(4)});
    }
    model = applyToString(model, edits);
    buffer.applyEdits(edits);
    ASSERT_EQ(buffer.getText(), model) << "round " << round;
    ASSERT_EQ(buffer.getLineStarts(), testing::lineStartsOf(model)) << "round " << round;
    // Keeps the text short over the 3000 rounds. A round adds at most 12 * 4 = 48 bytes, so the
    // size here never passes 448; both sides drop the same 300 bytes to stay equal.
    if (model.size() > 400) {
      model.erase(0, 300);
      buffer.remove(0, 300);
    }
  }
}

TEST(ApplyEdits, RandomListsMatchThePlainStringModel) {
  const char* fixed = std::getenv("ZANFO_TEST_SEED");
  const auto seed = fixed ? static_cast<unsigned>(std::stoul(fixed)) : std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed) + " (set ZANFO_TEST_SEED to replay)");
  // The trace above is gone by the time GoogleTest reports an exception that escapes the test
  // body, so the seed is put into the failure here.
  try {
    checkRandomLists(seed);
  } catch (const std::exception& error) {
    FAIL() << "seed " << seed << ": " << error.what();
  }
}

}  // namespace
}  // namespace zanfo::editor
