#include "save_fewest_moves.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "save_array_view.h"

namespace zanfo::fuzzing {
namespace {

using platform::JsonNode;

// The most places of the table of an array edit, and of the tables with an element left out, of
// one edit together.
constexpr std::size_t kMostPlaces = std::size_t{1} << 20;
constexpr std::size_t kMostLeftOutPlaces = std::size_t{1} << 22;

// before[i][j]: the longest run of a[0, i) and b[0, j); after[i][j]: of a[i, n) and b[j, m).
struct Tables {
  std::vector<std::vector<std::uint32_t>> before;
  std::vector<std::vector<std::uint32_t>> after;

  Tables(const std::vector<int>& a, const std::vector<int>& b)
      : before(a.size() + 1, std::vector<std::uint32_t>(b.size() + 1, 0)),
        after(a.size() + 1, std::vector<std::uint32_t>(b.size() + 1, 0)) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    for (std::size_t i = 1; i <= n; ++i) {
      for (std::size_t j = 1; j <= m; ++j) {
        before[i][j] = a[i - 1] == b[j - 1] ? before[i - 1][j - 1] + 1
                                            : std::max(before[i - 1][j], before[i][j - 1]);
      }
    }
    for (std::size_t i = n; i-- > 0;) {
      for (std::size_t j = m; j-- > 0;) {
        after[i][j] =
            a[i] == b[j] ? after[i + 1][j + 1] + 1 : std::max(after[i + 1][j], after[i][j + 1]);
      }
    }
  }
  std::uint32_t longest() const { return before.back().back(); }
};

class Check {
 public:
  Check(const JsonNode& edited, const Provenance* made, const StoredNode& stored,
        TypingRules& typing)
      : edited_(edited), made_(made), stored_(stored), typing_(typing), shapes_(stored) {}

  FewestMoves run() {
    FewestMoves found;
    if (!readSymbols()) return found;
    bool reached = true;
    for (const std::size_t i : asked_) {
      const std::optional<Outcomes> outcomes = outcomesOf(i);
      if (!outcomes) {
        reached = false;
        continue;
      }
      if (outcomes->size() > 1) {
        // Readings that differ refuse the array, but where no element is kept and the lengths
        // differ, every element is new instead; outcomes that are choices may overlap.
        const bool plain = std::all_of(outcomes->begin(), outcomes->end(),
                                       [&](const auto& o) { return plain_[o.first]; });
        if (plain && refusedWhereTheyDiffer_) {
          found.verdict = FewestMoves::Verdict::kDiffer;
          found.agreed.clear();
          return found;
        }
        reached = false;
        continue;
      }
      const std::size_t j = outcomes->begin()->second;
      found.agreed.push_back({front_ + i, editedSymbol_[i] != changedSymbol_,
                              j == kNew ? nullptr : &stored_.children[front_ + j]});
    }
    if (reached) {
      found.verdict = FewestMoves::Verdict::kAgree;
    } else {
      found.agreed.clear();
    }
    return found;
  }

 private:
  static constexpr std::size_t kNew = SIZE_MAX;
  // An element's outcomes, each by its number with a partner that gives it.
  using Outcomes = std::map<std::size_t, std::size_t>;

  // Symbols of the elements between the equal ends: a class of shown values standing as often on
  // both sides, or one for every changed element and left-over; and the elements asked. False
  // where the check does not reach.
  bool readSymbols() {
    const std::size_t n = edited_.elements.size();
    const std::size_t m = stored_.children.size();
    if (n == 0 || m == 0 || n * m > kMostPlaces) return false;
    const ClassCounts counts = classCountsOf(edited_, stored_);
    const std::vector<int>& storedClass = counts.storedClass;
    const std::vector<int>& editedClass = counts.editedClass;
    // Classes whose stored elements differ in bytes: which one each element keeps may differ.
    std::vector<std::optional<std::string>> bytes(counts.storedTimes.size());
    lookAlikeClass_.assign(counts.storedTimes.size(), false);
    for (std::size_t j = 0; j < m; ++j) {
      const auto c = static_cast<std::size_t>(storedClass[j]);
      std::string own = stored_.children[j].bytes();
      if (!bytes[c]) {
        bytes[c] = std::move(own);
      } else if (*bytes[c] != own) {
        lookAlikeClass_[c] = true;
      }
    }
    for (std::size_t i = 0; i < n; ++i) {
      const int c = editedClass[i];
      if (c >= 0 && counts.editedTimes[static_cast<std::size_t>(c)] !=
                        counts.storedTimes[static_cast<std::size_t>(c)]) {
        return false;
      }
      const JsonNode& element = edited_.elements[i];
      if (c < 0 && (element.isObject() || element.isArray())) return false;
      refusedWhereTheyDiffer_ = refusedWhereTheyDiffer_ || c >= 0;
    }
    refusedWhereTheyDiffer_ = refusedWhereTheyDiffer_ || n == m;
    // Equal elements at both ends are kept in place first where nothing could tell them from the
    // others of their value: its stored elements are alike in bytes (else none are).
    const auto equal = [&](std::size_t i, std::size_t j) {
      return editedClass[i] >= 0 && editedClass[i] == storedClass[j];
    };
    while (front_ < n && front_ < m && equal(front_, front_))
      ++front_;
    std::size_t back = 0;
    while (front_ + back < n && front_ + back < m && equal(n - 1 - back, m - 1 - back))
      ++back;
    for (std::size_t k = 0; k < front_ + back; ++k) {
      const std::size_t i = k < front_ ? k : n - 1 - (k - front_);
      if (lookAlikeClass_[static_cast<std::size_t>(editedClass[i])]) {
        front_ = 0;
        back = 0;
      }
    }
    changedSymbol_ = static_cast<int>(counts.storedTimes.size());
    for (std::size_t i = front_; i < n - back; ++i) {
      const int c = editedClass[i];
      editedSymbol_.push_back(c >= 0 ? c : changedSymbol_);
      if (c < 0 || lookAlikeClass_[static_cast<std::size_t>(c)]) asked_.push_back(i - front_);
      if (c < 0) ++changed_;
    }
    for (std::size_t j = front_; j < m - back; ++j) {
      const auto c = static_cast<std::size_t>(storedClass[j]);
      const bool leftOver = counts.editedTimes[c] == 0;
      storedSymbol_.push_back(leftOver ? changedSymbol_ : static_cast<int>(c));
      if (leftOver) ++leftOvers_;
    }
    mayBeNew_ = changed_ > leftOvers_;
    return true;
  }

  // The outcomes of element i over every partner a reading with the fewest moves gives it; none
  // where the tables with it left out would pass their bound.
  std::optional<Outcomes> outcomesOf(std::size_t i) {
    const bool changed = editedSymbol_[i] == changedSymbol_;
    // Where every element of its symbol, and new, store it alike, no table is needed.
    Outcomes every;
    std::set<std::size_t> seenShapes;
    for (std::size_t j = 0; j < storedSymbol_.size(); ++j) {
      if (storedSymbol_[j] != editedSymbol_[i]) continue;
      if (changed && !seenShapes.insert(shapes_.of(&stored_.children[front_ + j])).second) {
        continue;
      }
      every.try_emplace(outcome(i, j), j);
    }
    if (changed && (mayBeNew_ || leftOvers_ == 0)) every.try_emplace(outcome(i, kNew), kNew);
    if (every.size() <= 1) return every;

    if (!tables_) tables_.emplace(editedSymbol_, storedSymbol_);
    const Tables& tables = *tables_;
    const std::uint32_t longest = tables.longest();
    const std::size_t m = storedSymbol_.size();
    Outcomes found;
    for (std::size_t j = 0; j < m; ++j) {
      if (storedSymbol_[j] == editedSymbol_[i] &&
          tables.before[i][j] + 1 + tables.after[i + 1][j + 1] == longest) {
        found.try_emplace(outcome(i, j), j);
      }
    }
    bool setAside = false;
    for (std::size_t k = 0; k <= m && !setAside; ++k)
      setAside = tables.before[i][k] + tables.after[i + 1][k] == longest;
    if (!setAside) return found;
    if (changed && mayBeNew_) found.try_emplace(outcome(i, kNew), kNew);
    // Beside it outside a longest run: a stored element of its symbol that a run without it
    // steps past, between two of the other edited elements.
    std::vector<int> without = editedSymbol_;
    without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
    leftOutPlaces_ += 2 * (without.size() + 1) * (m + 1);
    if (leftOutPlaces_ > kMostLeftOutPlaces) return std::nullopt;
    const Tables left(without, storedSymbol_);
    for (std::size_t j = 0; j < m; ++j) {
      if (storedSymbol_[j] != editedSymbol_[i]) continue;
      const std::size_t o = outcome(i, j);
      if (found.count(o) > 0) continue;
      for (std::size_t l = 0; l <= without.size(); ++l) {
        if (left.before[l][j] + left.after[l][j + 1] == longest) {
          found.emplace(o, j);
          break;
        }
      }
    }
    return found;
  }

  // The number of what element i (between the equal ends) stores over stored element j there,
  // or new (kNew): outcomes alike in what they store share one, whichever element stores them.
  std::size_t outcome(std::size_t i, std::size_t j) {
    const bool changed = editedSymbol_[i] == changedSymbol_;
    const StoredNode* over = j == kNew ? nullptr : &stored_.children[front_ + j];
    // A changed element (a scalar that shows no stored value) is typed alike over stored
    // elements of one shape; a kept one keeps its partner's bytes.
    const auto [known, added] = outcomeOf_.try_emplace({i, changed ? shapes_.of(over) : j}, 0);
    if (!added) return known->second;
    std::string key;
    bool plain = true;
    if (changed) {
      const Provenance* made = made_ != nullptr ? &made_->children[front_ + i] : nullptr;
      const Expectation expected =
          typing_.of(edited_.elements[front_ + i], made, over, sharedNumberPlace(stored_));
      // Only outcomes that say one thing are told apart: a choice may overlap another.
      plain = expected.kind == Expectation::Kind::kBytes ||
              expected.kind == Expectation::Kind::kValue ||
              expected.kind == Expectation::Kind::kDecimal ||
              expected.kind == Expectation::Kind::kRefused;
      key = keyOf(expected);
    } else {
      key = "kept " + over->bytes();
    }
    const auto [number, first] = outcomeNumbers_.try_emplace(std::move(key), plain_.size());
    if (first) plain_.push_back(plain);
    known->second = number->second;
    return number->second;
  }

  const JsonNode& edited_;
  const Provenance* made_;
  const StoredNode& stored_;
  TypingRules& typing_;
  ArrayShapes shapes_;
  std::vector<bool> lookAlikeClass_;
  // Where no element is kept and the lengths differ, readings that differ make every element new.
  bool refusedWhereTheyDiffer_ = false;
  // Between the equal ends, numbered from the first after them.
  std::size_t front_ = 0;
  std::vector<int> editedSymbol_;
  std::vector<int> storedSymbol_;
  int changedSymbol_ = 0;
  std::vector<std::size_t> asked_;
  std::size_t changed_ = 0;
  std::size_t leftOvers_ = 0;
  bool mayBeNew_ = false;
  // By element and the shape (changed) or place (kept) of its partner: its outcome's number.
  std::map<std::pair<std::size_t, std::size_t>, std::size_t> outcomeOf_;
  std::map<std::string, std::size_t> outcomeNumbers_;
  std::vector<bool> plain_;  // by outcome: whether it says one thing
  std::optional<Tables> tables_;
  std::size_t leftOutPlaces_ = 0;
};

}  // namespace

FewestMoves fewestMovesOf(const JsonNode& edited, const Provenance* made, const StoredNode& stored,
                          TypingRules& typing) {
  return Check(edited, made, stored, typing).run();
}

}  // namespace zanfo::fuzzing
