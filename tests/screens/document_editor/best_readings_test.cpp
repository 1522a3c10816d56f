// The search for the best readings of an array edit, against every reading of small random
// edits enumerated one by one: the same partners, each element for each, over the best ones.
#include "screens/document_editor/best_readings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace zanfo::document_editor {
namespace {

// A partner as both sides can name it: kept with a value whose stored elements are alike stands
// for any of them, so it names the value; a replaced contested element alike in bytes likewise.
struct Named {
  Partner::Kind kind;
  std::size_t what;
  bool byValue;
  auto operator<=>(const Named&) const = default;
};

class Edit {
 public:
  Edit(std::vector<int> edited, std::vector<int> stored, std::vector<bool> storedAlike,
       std::vector<bool> editedAlike, std::vector<std::int64_t> weights)
      : weights_(std::move(weights)) {
    part_.editedValue = std::move(edited);
    part_.storedValue = std::move(stored);
    part_.storedAlike = std::move(storedAlike);
    part_.editedAlike = std::move(editedAlike);
    part_.countRoles();
    std::vector<std::size_t> s(part_.valueCount(), 0);
    for (const int v : part_.storedValue)
      ++s[static_cast<std::size_t>(v)];
    for (std::size_t v = 0; v < s.size(); ++v) {
      const auto e = static_cast<std::size_t>(
          std::count(part_.editedValue.begin(), part_.editedValue.end(), static_cast<int>(v)));
      kept_.push_back(std::min(e, s[v]));
    }
    part_.inCommon = [this](std::size_t i, std::size_t j) -> std::optional<std::int64_t> {
      return weight(i, j);
    };
  }

  // Its part asks it what two elements have in common: it stays where it was made.
  Edit(const Edit&) = delete;
  Edit& operator=(const Edit&) = delete;

  const ReadingPart& part() const { return part_; }

  Named named(std::size_t i, const Partner& partner) const {
    if (partner.kind == Partner::Kind::kNew) return {partner.kind, 0, false};
    const auto value = static_cast<std::size_t>(part_.storedValue[partner.stored]);
    const bool byValue =
        part_.storedAlike[value] && (partner.kind == Partner::Kind::kKept ||
                                     part_.storedRole[partner.stored] == Role::kContested);
    (void)i;
    return {partner.kind, byValue ? value : partner.stored, byValue};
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
      best_[i].insert(named(i, partners_[i]));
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
    text += named.kind == Partner::Kind::kKept ? " kept " : " replaced ";
    if (named.byValue) text += "value ";
    text += std::to_string(named.what);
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
  text += " / alike";
  for (const bool alike : part.storedAlike)
    text += alike ? " y" : " n";
  return text;
}

// A random edit of n elements over m stored ones, of `values` values; a value's elements alike
// in bytes (stored) and text (edited) but one time in `unlikeOdds`, and what two values have in
// common mostly nothing.
Edit randomEdit(std::mt19937& random, int n, int m, int values, int unlikeOdds) {
  const auto count = [&](int most) { return std::uniform_int_distribution<int>(0, most)(random); };
  std::vector<int> edited;
  std::vector<int> stored;
  for (int i = 0; i < n; ++i)
    edited.push_back(count(values - 1));
  for (int j = 0; j < m; ++j)
    stored.push_back(count(values - 1));
  std::vector<bool> storedAlike;
  std::vector<bool> editedAlike;
  for (int v = 0; v < values; ++v) {
    storedAlike.push_back(count(unlikeOdds - 1) > 0);
    editedAlike.push_back(count(unlikeOdds - 1) > 0);
  }
  std::vector<std::int64_t> weights;
  for (int k = 0; k < values * values; ++k)
    weights.push_back(count(3) == 0 ? count(2) : 0);
  return Edit(edited, stored, storedAlike, editedAlike, weights);
}

// Random parts of 7 elements a side: never past the bound.
TEST(BestReadings, ReadEveryEditOfUpToSevenElementsASideWithinTheBound) {
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    const int values = 1 + std::uniform_int_distribution<int>(0, 6)(random);
    const Edit edit = randomEdit(random, 7, 7, values, 2);
    EXPECT_FALSE(readBest(edit.part()).pastTheBound) << describe(edit.part());
  }
}

TEST(BestReadings, FindEveryPartnerOfEveryBestReadingOfSmallEdits) {
  const char* fixed = std::getenv("ZANFO_TEST_SEED");
  const unsigned seed =
      fixed != nullptr ? static_cast<unsigned>(std::stoul(fixed)) : std::random_device{}();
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
    Edit edit = randomEdit(random, n, m, values, 4);
    const std::vector<std::set<Named>> expected = edit.bestByEnumeration();
    const BestReadings found = readBest(edit.part());
    ASSERT_FALSE(found.pastTheBound) << describe(edit.part());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      std::set<Named> options;
      for (const Partner& partner : found.options[i])
        options.insert(edit.named(i, partner));
      const std::set<Named>& want = expected[i];
      EXPECT_EQ(options, want) << describe(edit.part()) << ": edited element " << i << " found "
                               << describe(options) << " want " << describe(want);
      EXPECT_TRUE(options.contains(edit.named(i, found.one[i])))
          << describe(edit.part()) << ": edited element " << i;
    }
  }
}

}  // namespace
}  // namespace zanfo::document_editor
