#include "save_fewest_moves.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "save_array_view.h"

namespace zanfo::fuzzing {
namespace {

using platform::JsonNode;

// The most places of the table of an array edit, and of all pair searches of one edit together.
constexpr std::size_t kMostPlaces = std::size_t{1} << 20;
constexpr std::size_t kMostPairPlaces = std::size_t{1} << 22;

// The longest common subsequence of a and b, leaving out a[skipA] and b[skipB] (npos: none).
std::size_t longestWithout(const std::vector<int>& a, const std::vector<int>& b, std::size_t skipA,
                           std::size_t skipB) {
  std::vector<std::size_t> row(b.size() + 1, 0);
  std::vector<std::size_t> next(b.size() + 1, 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (i == skipA) continue;
    for (std::size_t j = 0; j < b.size(); ++j) {
      if (j == skipB) {
        next[j + 1] = next[j];
        continue;
      }
      next[j + 1] = a[i] == b[j] ? row[j] + 1 : std::max(row[j + 1], next[j]);
    }
    std::swap(row, next);
  }
  return row[b.size()];
}

class FewestMoves {
 public:
  FewestMoves(const JsonNode& edited, const Provenance* made, const StoredNode& stored,
              TypingRules& typing)
      : edited_(edited), made_(made), stored_(stored), typing_(typing) {}

  bool differ() {
    if (!readSymbols()) return false;
    // Only elements that some two readings could store differently are looked at closer.
    std::vector<std::size_t> doubtful;
    for (const std::size_t i : changed_) {
      std::set<std::string> all;
      for (const std::size_t j : leftOvers_)
        all.insert(outcome(i, j));
      if (mayBeNew_) all.insert(outcome(i, kNew));
      if (all.size() > 1 && all.count(kUntold) == 0) doubtful.push_back(i);
    }
    if (doubtful.empty()) return false;
    fillTables();
    for (const std::size_t i : doubtful) {
      if (twoOutcomes(i)) return true;
    }
    return false;
  }

 private:
  static constexpr std::size_t kNew = SIZE_MAX;
  static constexpr const char* kUntold = "?";

  // Symbols of the elements between the equal ends: a class of shown values standing as often on
  // both sides, or one for every changed element and left-over. False where the check does not
  // reach.
  bool readSymbols() {
    const std::size_t n = edited_.elements.size();
    const std::size_t m = stored_.children.size();
    if (n == 0 || m == 0 || n * m > kMostPlaces) return false;
    const ClassCounts counts = classCountsOf(edited_, stored_);
    const std::vector<int>& storedClass = counts.storedClass;
    const std::vector<int>& editedClass = counts.editedClass;
    const std::vector<std::size_t>& storedTimes = counts.storedTimes;
    const std::vector<std::size_t>& editedTimes = counts.editedTimes;
    // Stored elements of a value that differ in bytes: which one is kept may differ.
    std::vector<std::optional<std::string>> bytes(storedTimes.size());
    for (std::size_t j = 0; j < m; ++j) {
      std::string own = stored_.children[j].bytes();
      std::optional<std::string>& first = bytes[static_cast<std::size_t>(storedClass[j])];
      if (!first) {
        first = std::move(own);
      } else if (*first != own) {
        return false;
      }
    }
    for (std::size_t i = 0; i < n; ++i) {
      const int c = editedClass[i];
      if (c >= 0 &&
          editedTimes[static_cast<std::size_t>(c)] != storedTimes[static_cast<std::size_t>(c)]) {
        return false;
      }
      const JsonNode& element = edited_.elements[i];
      if (c < 0 && (element.isObject() || element.isArray())) return false;
    }
    // Equal elements at both ends are kept in place first: each value's stored elements are
    // alike, and none stands more often edited.
    const auto equal = [&](std::size_t i, std::size_t j) {
      return editedClass[i] >= 0 && editedClass[i] == storedClass[j];
    };
    while (front_ < n && front_ < m && equal(front_, front_))
      ++front_;
    std::size_t back = 0;
    while (front_ + back < n && front_ + back < m && equal(n - 1 - back, m - 1 - back))
      ++back;
    const auto other = static_cast<int>(storedTimes.size());
    for (std::size_t i = front_; i < n - back; ++i) {
      const int c = editedClass[i];
      editedSymbol_.push_back(c >= 0 ? c : other);
      if (c < 0) changed_.push_back(i - front_);
    }
    for (std::size_t j = front_; j < m - back; ++j) {
      const bool leftOver = editedTimes[static_cast<std::size_t>(storedClass[j])] == 0;
      storedSymbol_.push_back(leftOver ? other : storedClass[j]);
      if (leftOver) leftOvers_.push_back(j - front_);
    }
    mayBeNew_ = changed_.size() > leftOvers_.size();
    return !changed_.empty() && !leftOvers_.empty();
  }

  const std::string& outcome(std::size_t i, std::size_t j) {
    const auto [found, added] = outcomes_.try_emplace({i, j});
    if (added) {
      const Provenance* made = made_ != nullptr ? &made_->children[front_ + i] : nullptr;
      const StoredNode* over = j == kNew ? nullptr : &stored_.children[front_ + j];
      const Expectation expected =
          typing_.of(edited_.elements[front_ + i], made, over, sharedNumberPlace(stored_));
      // Only outcomes that say one thing are compared: a choice may overlap another.
      const bool plain = expected.kind == Expectation::Kind::kBytes ||
                         expected.kind == Expectation::Kind::kValue ||
                         expected.kind == Expectation::Kind::kDecimal ||
                         expected.kind == Expectation::Kind::kRefused;
      found->second = plain ? keyOf(expected) : kUntold;
    }
    return found->second;
  }

  // before_[i][j]: the longest run of edited[0, i) and stored[0, j); after_[i][j] of
  // edited[i, n) and stored[j, m).
  void fillTables() {
    const std::size_t n = editedSymbol_.size();
    const std::size_t m = storedSymbol_.size();
    before_.assign(n + 1, std::vector<std::uint32_t>(m + 1, 0));
    after_.assign(n + 2, std::vector<std::uint32_t>(m + 2, 0));
    for (std::size_t i = 1; i <= n; ++i) {
      for (std::size_t j = 1; j <= m; ++j) {
        before_[i][j] = editedSymbol_[i - 1] == storedSymbol_[j - 1]
                            ? before_[i - 1][j - 1] + 1
                            : std::max(before_[i - 1][j], before_[i][j - 1]);
      }
    }
    for (std::size_t i = n; i-- > 0;) {
      for (std::size_t j = m; j-- > 0;) {
        after_[i][j] = editedSymbol_[i] == storedSymbol_[j]
                           ? after_[i + 1][j + 1] + 1
                           : std::max(after_[i + 1][j], after_[i][j + 1]);
      }
    }
    longest_ = before_[n][m];
  }

  // Whether two readings with the fewest moves store changed element i differently.
  bool twoOutcomes(std::size_t i) {
    const std::size_t m = storedSymbol_.size();
    std::set<std::string> seen;
    for (const std::size_t j : leftOvers_) {
      if (before_[i][j] + 1 + after_[i + 1][j + 1] == longest_) seen.insert(outcome(i, j));
    }
    if (seen.size() > 1) return true;
    bool setAside = false;
    for (std::size_t k = 0; k <= m && !setAside; ++k)
      setAside = before_[i][k] + after_[i + 1][k] == longest_;
    if (!setAside) return false;
    if (mayBeNew_) seen.insert(outcome(i, kNew));
    if (seen.size() > 1) return true;
    // Beside it outside a longest run, a left-over that stores it otherwise, searched pair by
    // pair while that stays small.
    for (const std::size_t j : leftOvers_) {
      if (seen.count(outcome(i, j)) > 0) continue;
      pairPlaces_ += editedSymbol_.size() * m;
      if (pairPlaces_ > kMostPairPlaces) return false;
      if (longestWithout(editedSymbol_, storedSymbol_, i, j) != longest_) continue;
      seen.insert(outcome(i, j));
      if (seen.size() > 1) return true;
    }
    return false;
  }

  const JsonNode& edited_;
  const Provenance* made_;
  const StoredNode& stored_;
  TypingRules& typing_;
  std::vector<int> editedSymbol_;
  std::vector<int> storedSymbol_;
  // The elements between the equal ends, numbered from the first after them.
  std::size_t front_ = 0;
  std::vector<std::size_t> changed_;
  std::vector<std::size_t> leftOvers_;
  bool mayBeNew_ = false;
  std::map<std::pair<std::size_t, std::size_t>, std::string> outcomes_;
  std::vector<std::vector<std::uint32_t>> before_;
  std::vector<std::vector<std::uint32_t>> after_;
  std::size_t longest_ = 0;
  std::size_t pairPlaces_ = 0;
};

}  // namespace

bool fewestMovesDiffer(const JsonNode& edited, const Provenance* made, const StoredNode& stored,
                       TypingRules& typing) {
  return FewestMoves(edited, made, stored, typing).differ();
}

}  // namespace zanfo::fuzzing
