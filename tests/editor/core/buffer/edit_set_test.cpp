// Plain edit sets: which lists have one, composing sets and sequences of changes, and applying a
// set in place. The composed set must give exactly the text the changes give one by one.
#include "editor/core/buffer/edit_set.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "editor/core/buffer/text_buffer.h"
#include "tests/support/random_seed.h"

namespace zanfo::editor {
namespace {

using Edits = std::vector<TextEdit>;

std::string applied(std::string text, const Edits& edits) {
  TextBuffer buffer("");
  buffer.insert(0, text);
  buffer.applyEdits(edits);
  return buffer.getText();
}

struct PlainCase {
  const char* name;
  std::int64_t length;
  Edits edits;
  std::optional<Edits> plain;
};

void PrintTo(const PlainCase& c, std::ostream* os) {
  *os << c.name;
}

class PlainForm : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainForm, HasThePlainFormApplyEditsGives) {
  const PlainCase& c = GetParam();
  const std::optional<EditSet> plain = normalizeEdits(c.edits, c.length);
  EXPECT_EQ(plain, c.plain);
  if (plain) {
    const std::string text = std::string(static_cast<std::size_t>(c.length), '.');
    EXPECT_EQ(applied(text, *plain), applied(text, c.edits));
  }
}

INSTANTIATE_TEST_SUITE_P(
    EditSet, PlainForm,
    ::testing::Values(
        PlainCase{"Empty", 5, {}, Edits{}},
        PlainCase{"Ascending", 9, {{6, 1, "b"}, {1, 2, "a"}}, Edits{{1, 2, "a"}, {6, 1, "b"}}},
        PlainCase{"NoOpsDropped", 9, {{4, 0, ""}, {2, -3, ""}, {1, 1, ""}}, Edits{{1, 1, ""}}},
        // The later-listed insertion at one offset lands in front; only the first may remove.
        PlainCase{"OneOffsetJoined", 9, {{3, 2, "x"}, {3, 0, "y"}}, Edits{{3, 2, "yx"}}},
        PlainCase{"TouchingJoined", 9, {{2, 0, "y"}, {0, 2, "x"}}, Edits{{0, 2, "xy"}}},
        PlainCase{"RemovalClippedAtTheEnd", 4, {{2, 9, "z"}}, Edits{{2, 2, "z"}}},
        PlainCase{"HugeRemovalClipped", 4, {{1, INT64_MAX, ""}, {0, INT64_MAX, ""}}, std::nullopt},
        PlainCase{"HugeRemovalAlone", 4, {{1, INT64_MAX, ""}}, Edits{{1, 3, ""}}},
        PlainCase{"Overlapping", 9, {{1, 3, ""}, {2, 2, "X"}}, std::nullopt},
        PlainCase{"RemovalAfterAnInsertionAtItsOffset", 9, {{1, 0, "X"}, {1, 2, ""}}, std::nullopt},
        PlainCase{"OffsetBeforeTheText", 9, {{-1, 0, "x"}}, std::nullopt},
        PlainCase{"OffsetBeyondTheText", 9, {{10, 0, "x"}}, std::nullopt}),
    [](const ::testing::TestParamInfo<PlainCase>& info) { return std::string(info.param.name); });

TEST(EditSet, ComposesEditsThatMeetInTheMiddleText) {
  // "abcdef": "bc" becomes "XY", then "Y" and the "de" behind it go.
  EXPECT_EQ(composeEdits(Edits{{1, 2, "XY"}}, Edits{{2, 3, ""}}), (Edits{{1, 4, "X"}}));
  // An insertion removed again leaves nothing.
  EXPECT_EQ(composeEdits(Edits{{4, 0, "q"}}, Edits{{4, 1, ""}}), Edits{});
  // Apart, each keeps its place; the second's offset is taken back across the first.
  EXPECT_EQ(composeEdits(Edits{{0, 0, "12"}}, Edits{{5, 1, "Z"}}),
            (Edits{{0, 0, "12"}, {3, 1, "Z"}}));
  // An insertion at the start of another's text lands in front of it.
  EXPECT_EQ(composeEdits(Edits{{2, 1, "ab"}}, Edits{{2, 0, "<"}}), (Edits{{2, 1, "<ab"}}));
}

class RandomChanges {
 public:
  explicit RandomChanges(std::mt19937::result_type seed) : _random(seed) {}

  std::int64_t pick(std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(_random);
  }

  std::string text(std::int64_t maxLength) {
    static const std::string alphabet = "ab\nc\xC3\xA9";
    std::string made;
    for (std::int64_t i = pick(0, maxLength); i > 0; --i)
      made.push_back(alphabet[static_cast<std::size_t>(pick(0, 5))]);
    return made;
  }

  // Mostly what typing does: one key next to the last, a deletion back or forward; sometimes a
  // jump elsewhere, a longer change, or several edits at once.
  Edits change(std::int64_t length) {
    const std::int64_t kind = pick(0, 9);
    if (kind < 7) {
      _at = std::clamp<std::int64_t>(_at + pick(-1, 1), 0, length);
      if (kind < 3) {
        std::string key = text(1);
        if (key.empty()) key = "k";
        return {{_at++, 0, key}};
      }
      if (kind < 5 && _at > 0) return {{--_at, 1, ""}};
      return {{_at, 1, ""}};
    }
    if (kind == 7) {
      _at = pick(0, length);
      return {{_at, pick(0, 6), text(5)}};
    }
    Edits edits;
    for (std::int64_t count = pick(2, 5); count > 0; --count)
      edits.push_back({pick(0, length), pick(0, 3), text(3)});
    return edits;
  }

 private:
  std::mt19937 _random;
  std::int64_t _at = 0;
};

void checkSequences(std::mt19937::result_type seed) {
  RandomChanges random(seed);
  for (int round = 0; round < 300; ++round) {
    const std::string before = random.text(40);
    std::string stepByStep = before;
    EditSetSequence sequence(static_cast<std::int64_t>(before.size()));
    std::vector<EditSet> sets;
    bool composable = true;
    for (std::int64_t step = random.pick(1, 40); step > 0; --step) {
      const Edits change = random.change(static_cast<std::int64_t>(stepByStep.size()));
      const std::optional<EditSet> set =
          normalizeEdits(change, static_cast<std::int64_t>(stepByStep.size()));
      const bool added = change.size() == 1 ? sequence.add(change.front()) : sequence.add(change);
      ASSERT_EQ(added, set.has_value()) << "round " << round;
      if (!set) {
        composable = false;
        break;
      }
      sets.push_back(*set);
      stepByStep = applied(stepByStep, change);
    }
    if (!composable) continue;
    const EditSet composed = std::move(sequence).compose();
    ASSERT_EQ(applied(before, composed), stepByStep) << "round " << round;
    ASSERT_EQ(applied(before, composeEdits(sets)), stepByStep) << "round " << round;
    std::string inPlace = before;
    applyEditSet(inPlace, composed);
    ASSERT_EQ(inPlace, stepByStep) << "round " << round;
    // The inverse takes the text back in one set as well.
    std::string back = stepByStep;
    applyEditSet(back, invertEditSet(composed, before));
    ASSERT_EQ(back, before) << "round " << round;
  }
}

TEST(EditSet, ComposedSequencesMatchTheChangesOneByOne) {
  const unsigned seed = testsupport::randomSeedForRun();
  SCOPED_TRACE("ZANFO_TEST_SEED=" + std::to_string(seed));
  checkSequences(seed);
}

}  // namespace
}  // namespace zanfo::editor
