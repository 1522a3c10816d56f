// The search for the best readings of an array edit, against every reading of small random
// edits enumerated one by one: the same partners, each element for each, over the best ones.
#include "screens/document_editor/array_reading/best_readings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace zanfo::document_editor {
namespace {

// A partner as both sides can name it: by the kind of its stored element, since elements of a
// kind store alike.
struct Named {
  Partner::Kind kind;
  int storedKind;
  auto operator<=>(const Named&) const = default;
};

class Edit {
 public:
  // Elements by value and, within a value, by kind (its copies alike in bytes or in text).
  Edit(std::vector<int> edited, std::vector<int> editedVariant, std::vector<int> stored,
       std::vector<int> storedVariant, std::size_t values, std::vector<std::int64_t> weights)
      : weights_(std::move(weights)) {
    part_.editedValue = std::move(edited);
    part_.storedValue = std::move(stored);
    numberKinds(part_.editedValue, editedVariant, part_.editedKind, part_.editedKindValue,
                part_.editedKindFirst);
    numberKinds(part_.storedValue, storedVariant, part_.storedKind, part_.storedKindValue,
                part_.storedKindFirst);
    part_.countRoles(values);
    for (std::size_t v = 0; v < values; ++v) {
      kept_.push_back(std::min(part_.editedTimes[v], part_.storedTimes[v]));
    }
    part_.inCommon = [this](std::size_t i, std::size_t j) -> std::optional<std::int64_t> {
      return weight(i, j);
    };
  }

  // Its part asks it what two elements have in common: it stays where it was made.
  Edit(const Edit&) = delete;
  Edit& operator=(const Edit&) = delete;

  const ReadingPart& part() const { return part_; }

  Named named(const Partner& partner) const {
    if (partner.kind == Partner::Kind::kNew) return {partner.kind, -1};
    return {partner.kind, part_.storedKind[partner.stored]};
  }

  // Every reading, the best kept: each edited element's partners over them.
  std::vector<std::set<Named>> bestByEnumeration() {
    const std::size_t n = part_.editedCount();
    best_.assign(n, {});
    bestValue_ = {-1, 0};
    partners_.assign(n, Partner{});
    used_.assign(part_.storedCount(), false);
    enumerate(0);
    return best_;
  }

 private:
  void enumerate(std::size_t i) {
    const std::size_t n = part_.editedCount();
    const std::size_t m = part_.storedCount();
    if (i == n) {
      score();
      return;
    }
    partners_[i] = Partner{};
    enumerate(i + 1);
    for (std::size_t j = 0; j < m; ++j) {
      if (used_[j]) continue;
      used_[j] = true;
      partners_[i] =
          Partner{part_.editedValue[i] == part_.storedValue[j] ? Partner::Kind::kKept
                                                               : Partner::Kind::kReplaced,
                  j};
      enumerate(i + 1);
      used_[j] = false;
    }
  }

  void score() {
    const std::size_t n = part_.editedCount();
    const std::size_t m = part_.storedCount();
    std::vector<std::size_t> kept(kept_.size(), 0);
    std::size_t replaced = 0;
    std::size_t keptAll = 0;
    std::int64_t common = 0;
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < n; ++i) {
      const Partner& partner = partners_[i];
      if (partner.kind == Partner::Kind::kNew) continue;
      order.push_back(partner.stored);
      if (partner.kind == Partner::Kind::kKept) {
        ++kept[static_cast<std::size_t>(part_.editedValue[i])];
        ++keptAll;
      } else {
        ++replaced;
        common += weight(i, partner.stored);
      }
    }
    if (kept != kept_) return;
    if (replaced != std::min(n, m) - keptAll) return;
    std::vector<std::size_t> tails;
    for (const std::size_t j : order) {
      const auto at = std::lower_bound(tails.begin(), tails.end(), j);
      if (at == tails.end()) {
        tails.push_back(j);
      } else {
        *at = j;
      }
    }
    const std::pair<std::int64_t, std::int64_t> value{static_cast<std::int64_t>(tails.size()),
                                                      common};
    if (value < bestValue_) return;
    if (value > bestValue_) {
      bestValue_ = value;
      for (auto& options : best_)
        options.clear();
    }
    for (std::size_t i = 0; i < n; ++i)
      best_[i].insert(named(partners_[i]));
  }

  static void numberKinds(const std::vector<int>& values, const std::vector<int>& variants,
                          std::vector<int>& kinds, std::vector<int>& kindValue,
                          std::vector<std::uint32_t>& kindFirst) {
    std::map<std::pair<int, int>, int> numbers;
    for (std::size_t k = 0; k < values.size(); ++k) {
      const auto [found, added] =
          numbers.try_emplace({values[k], variants[k]}, static_cast<int>(numbers.size()));
      if (added) {
        kindValue.push_back(values[k]);
        kindFirst.push_back(static_cast<std::uint32_t>(k));
      }
      kinds.push_back(found->second);
    }
  }

  // What two elements have in common follows from their values alone, as it does for shown
  // values.
  std::int64_t weight(std::size_t i, std::size_t j) const {
    const std::size_t values = part_.valueCount();
    return weights_[static_cast<std::size_t>(part_.editedValue[i]) * values +
                    static_cast<std::size_t>(part_.storedValue[j])];
  }

  ReadingPart part_;
  std::vector<std::int64_t> weights_;  // by edited value, then stored value
  std::vector<std::size_t> kept_;
  std::vector<std::set<Named>> best_;
  std::pair<std::int64_t, std::int64_t> bestValue_;
  std::vector<Partner> partners_;
  std::vector<bool> used_;
};

// Texts for failures, appended piece by piece: GCC 12 warns falsely about chains of string
// additions at -O3.
std::string describe(const std::set<Named>& options) {
  std::string text = "{";
  for (const Named& named : options) {
    if (named.kind == Partner::Kind::kNew) {
      text += " new";
      continue;
    }
    text += named.kind == Partner::Kind::kKept ? " kept kind " : " replaced kind ";
    text += std::to_string(named.storedKind);
  }
  text += " }";
  return text;
}

std::string describe(const ReadingPart& part) {
  std::string text = "edited";
  for (const int v : part.editedValue) {
    text += ' ';
    text += std::to_string(v);
  }
  text += " / stored";
  for (const int v : part.storedValue) {
    text += ' ';
    text += std::to_string(v);
  }
  text += " / kinds";
  for (const int k : part.editedKind) {
    text += ' ';
    text += std::to_string(k);
  }
  text += " /";
  for (const int k : part.storedKind) {
    text += ' ';
    text += std::to_string(k);
  }
  return text;
}

// A random edit of n elements over m stored ones, of `values` values; a value's elements of one
// kind but one time in `unlikeOdds`, and what two values have in common mostly nothing.
std::unique_ptr<Edit> randomEdit(std::mt19937& random, int n, int m, int values, int unlikeOdds) {
  const auto count = [&](int most) { return std::uniform_int_distribution<int>(0, most)(random); };
  std::vector<bool> storedUnlike;
  std::vector<bool> editedUnlike;
  for (int v = 0; v < values; ++v) {
    storedUnlike.push_back(count(unlikeOdds - 1) == 0);
    editedUnlike.push_back(count(unlikeOdds - 1) == 0);
  }
  std::vector<int> edited;
  std::vector<int> editedVariant;
  std::vector<int> stored;
  std::vector<int> storedVariant;
  for (int i = 0; i < n; ++i) {
    edited.push_back(count(values - 1));
    editedVariant.push_back(editedUnlike[static_cast<std::size_t>(edited.back())] ? count(1) : 0);
  }
  for (int j = 0; j < m; ++j) {
    stored.push_back(count(values - 1));
    storedVariant.push_back(storedUnlike[static_cast<std::size_t>(stored.back())] ? count(1) : 0);
  }
  std::vector<std::int64_t> weights;
  for (int k = 0; k < values * values; ++k)
    weights.push_back(count(3) == 0 ? count(2) : 0);
  return std::make_unique<Edit>(edited, editedVariant, stored, storedVariant,
                                static_cast<std::size_t>(values), weights);
}

// Random parts of 7 elements a side: never past the bound.
TEST(BestReadings, ReadEveryEditOfUpToSevenElementsASideWithinTheBound) {
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    const int values = 1 + std::uniform_int_distribution<int>(0, 6)(random);
    const auto edit = randomEdit(random, 7, 7, values, 2);
    ReadingBudget budget(ReadingBudget::kFixedBytes);
    EXPECT_FALSE(readBest(edit->part(), budget).pastTheBound) << describe(edit->part());
  }
}

TEST(BestReadings, FindEveryPartnerOfEveryBestReadingOfSmallEdits) {
  // A fixed seed, so that a run fails or passes alike on every machine; ZANFO_TEST_SEED tries
  // others.
  const char* chosen = std::getenv("ZANFO_TEST_SEED");
  const unsigned seed = chosen != nullptr ? static_cast<unsigned>(std::stoul(chosen)) : 20261216u;
  std::mt19937 random(seed);
  std::string trace = "seed ";
  trace += std::to_string(seed);
  SCOPED_TRACE(trace);
  for (int round = 0; round < 400; ++round) {
    const auto count = [&](int most) {
      return std::uniform_int_distribution<int>(0, most)(random);
    };
    const int values = 1 + count(4);
    // Now and then 7 elements on a side, the most the reading is promised to read exactly.
    const bool seven = round % 16 == 0;
    const int n = seven ? 7 : count(round % 4 == 0 ? 6 : 5);
    const int m = seven ? count(4) : count(round % 4 == 0 ? 6 : 5);
    const auto edit = randomEdit(random, n, m, values, 4);
    const std::vector<std::set<Named>> expected = edit->bestByEnumeration();
    // Every other edit is read as a long array would be past what is held at once: by blocks of
    // two rows, each made again from its first, and its best ends marked one kind at a time.
    const SearchHolding byBlocks{
        .mostRowBytes = 0, .mostBoundBytes = 0, .blockRows = 2, .endKindsAPass = 1};
    ReadingBudget budget(ReadingBudget::kFixedBytes);
    const BestReadings found =
        readBest(edit->part(), budget, round % 2 == 0 ? SearchHolding{} : byBlocks);
    ASSERT_FALSE(found.pastTheBound) << describe(edit->part());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      std::set<Named> options;
      for (const Partner& partner : found.options[i])
        options.insert(edit->named(partner));
      const std::set<Named>& want = expected[i];
      EXPECT_EQ(options, want) << describe(edit->part()) << ": edited element " << i << " found "
                               << describe(options) << " want " << describe(want);
      EXPECT_TRUE(options.contains(edit->named(found.one[i])))
          << describe(edit->part()) << ": edited element " << i;
    }
  }
}

}  // namespace
}  // namespace zanfo::document_editor
