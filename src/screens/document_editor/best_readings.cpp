#include "screens/document_editor/best_readings.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "editor/core/diff/edit_script.h"
#include "screens/document_editor/set_aside_pairing.h"
#include "screens/document_editor/value_classes.h"

namespace zanfo::document_editor {
namespace {

constexpr std::int64_t kMostSearchSteps = std::int64_t{1} << 23;
constexpr std::size_t kMostBandCells = std::size_t{1} << 23;
// How many pairs short of the longest run the search looks, where contested values keep it from
// the longest.
constexpr std::size_t kMostShortfall = 8;

// The longest run of pairs that keep their order, contested values not counted: none past the
// bound.
std::optional<std::size_t> longestRun(const ReadingPart& part) {
  const auto script = editor::shortestEditScript(
      static_cast<std::int64_t>(part.storedCount()), static_cast<std::int64_t>(part.editedCount()),
      [&](std::int64_t stored, std::int64_t edited) {
        return part.mayPair(static_cast<std::size_t>(edited), static_cast<std::size_t>(stored));
      },
      {.mostDifferences = kMostDifferences, .mostSteps = kMostSearchSteps});
  if (!script) return std::nullopt;
  return static_cast<std::size_t>(std::count_if(
      script->begin(), script->end(),
      [](const editor::EditStep& step) { return step.type == editor::EditStepType::equal; }));
}

// Sorted lists of numbers, each kept once and known by its number.
class Interned {
 public:
  Interned() { of({}); }

  std::uint32_t of(const std::vector<std::uint32_t>& items) {
    const auto [found, added] = ids_.try_emplace(items, static_cast<std::uint32_t>(lists_.size()));
    if (added) lists_.push_back(items);
    return found->second;
  }
  // The list `id` with `item` added in its place.
  std::uint32_t with(std::uint32_t id, std::uint32_t item) {
    const std::uint64_t key = (std::uint64_t{id} << 32) | item;
    if (const auto known = added_.find(key); known != added_.end()) return known->second;
    std::vector<std::uint32_t> items = lists_[id];
    items.insert(std::upper_bound(items.begin(), items.end(), item), item);
    const std::uint32_t result = of(items);
    added_.emplace(key, result);
    return result;
  }
  const std::vector<std::uint32_t>& at(std::uint32_t id) const { return lists_[id]; }

 private:
  struct Hash {
    std::size_t operator()(const std::vector<std::uint32_t>& items) const {
      std::size_t hash = items.size();
      for (const std::uint32_t item : items)
        mixHash(hash, item);
      return hash;
    }
  };
  std::vector<std::vector<std::uint32_t>> lists_;
  std::unordered_map<std::vector<std::uint32_t>, std::uint32_t, Hash> ids_;
  std::unordered_map<std::uint64_t, std::uint32_t> added_;
};

enum class Step : std::uint8_t { kPair, kAsideEdited, kAsideStored };

struct State {
  std::uint32_t i = 0;
  std::uint32_t j = 0;
  std::uint32_t aside = 0;     // tracked elements set aside: 2i for edited, 2j + 1 for stored
  std::uint32_t replaced = 0;  // contested values, once for each of their elements replaced
  std::int64_t run = 0;
  std::int64_t inCommon = 0;
  std::int32_t firstLink = -1;
};

// How a state was reached at its best: the state before and the step.
struct Link {
  std::int32_t from = -1;
  std::int32_t next = -1;
  Step step = Step::kPair;
};

class Search {
 public:
  Search(const ReadingPart& part, std::size_t target)
      : part_(part),
        n_(part.editedCount()),
        m_(part.storedCount()),
        target_(target),
        offset_(n_ - target),
        width_(n_ + m_ - 2 * target + 1) {
    keptWith_.assign(part.valueCount(), 0);
    for (std::size_t j = m_; j-- > 0;)
      keptWith_[static_cast<std::size_t>(part.storedValue[j])] = j;
  }

  bool tooLarge() const { return (n_ + 1) * width_ > kMostBandCells; }

  // Whether a best reading reaches the target; none past the bound.
  std::optional<bool> run(BestReadings& best) {
    fillUpperBounds();
    std::vector<std::vector<std::int32_t>> row(width_);
    std::vector<std::vector<std::int32_t>> nextRow(width_);
    offer(row, 0, 0, State{}, -1, Step::kPair);
    for (std::size_t i = 0; i <= n_; ++i) {
      for (std::size_t k = 0; k < width_; ++k) {
        const std::int64_t j =
            static_cast<std::int64_t>(i + k) - static_cast<std::int64_t>(offset_);
        if (j < 0 || j > static_cast<std::int64_t>(m_)) continue;
        // Offers to the same row go to later places only, so the list is read by index.
        for (std::size_t s = 0; s < row[k].size(); ++s) {
          if (!expand(row, nextRow, row[k][s])) return std::nullopt;
        }
      }
      // The end, (n, m), lies on the band's last diagonal.
      if (i == n_) return finish(row[m_ - target_], best);
      std::swap(row, nextRow);
      for (auto& cell : nextRow)
        cell.clear();
    }
    return false;
  }

 private:
  std::int32_t upperBound(std::size_t i, std::size_t j) const {
    const std::int64_t k = static_cast<std::int64_t>(j) - static_cast<std::int64_t>(i) +
                           static_cast<std::int64_t>(offset_);
    if (k < 0 || k >= static_cast<std::int64_t>(width_)) return -1;
    return upper_[i * width_ + static_cast<std::size_t>(k)];
  }

  // The longest run from each place to the end within the band of places a path that reaches
  // the target can pass, contested values not counted; -1 where the end cannot be reached.
  void fillUpperBounds() {
    upper_.assign((n_ + 1) * width_, -1);
    for (std::size_t i = n_ + 1; i-- > 0;) {
      for (std::size_t k = width_; k-- > 0;) {
        const std::int64_t signedJ =
            static_cast<std::int64_t>(i + k) - static_cast<std::int64_t>(offset_);
        if (signedJ < 0 || signedJ > static_cast<std::int64_t>(m_)) continue;
        const auto j = static_cast<std::size_t>(signedJ);
        std::int32_t best = i == n_ && j == m_ ? 0 : -1;
        if (i < n_) best = std::max(best, upperBound(i + 1, j));
        if (j < m_) best = std::max(best, upperBound(i, j + 1));
        if (i < n_ && j < m_ && part_.mayPair(i, j) && upperBound(i + 1, j + 1) >= 0) {
          best = std::max(best, upperBound(i + 1, j + 1) + 1);
        }
        upper_[i * width_ + k] = best;
      }
    }
  }

  // Takes the step from state `from` to `next` at (i, j), unless it falls behind the target or
  // a state with the same elements set aside does better there.
  void offer(std::vector<std::vector<std::int32_t>>& cells, std::size_t i, std::size_t j,
             State next, std::int32_t from, Step step) {
    const std::int32_t bound = upperBound(i, j);
    if (bound < 0 || next.run + bound < static_cast<std::int64_t>(target_)) return;
    next.i = static_cast<std::uint32_t>(i);
    next.j = static_cast<std::uint32_t>(j);
    std::vector<std::int32_t>& cell = cells[j + offset_ - i];
    for (const std::int32_t id : cell) {
      State& there = states_[static_cast<std::size_t>(id)];
      if (there.aside != next.aside || there.replaced != next.replaced) continue;
      const auto better =
          std::pair{next.run, next.inCommon} <=> std::pair{there.run, there.inCommon};
      if (better < 0) return;
      if (better > 0) {
        there.run = next.run;
        there.inCommon = next.inCommon;
        there.firstLink = -1;
      }
      link(id, from, step);
      return;
    }
    next.firstLink = -1;
    states_.push_back(next);
    const auto id = static_cast<std::int32_t>(states_.size() - 1);
    cell.push_back(id);
    link(id, from, step);
  }

  void link(std::int32_t to, std::int32_t from, Step step) {
    if (from < 0) return;
    State& state = states_[static_cast<std::size_t>(to)];
    links_.push_back(Link{from, state.firstLink, step});
    state.firstLink = static_cast<std::int32_t>(links_.size() - 1);
  }

  // The steps from one state; false past the bound.
  bool expand(std::vector<std::vector<std::int32_t>>& row,
              std::vector<std::vector<std::int32_t>>& nextRow, std::int32_t id) {
    if (states_.size() > kMostStates + (n_ + 1) * width_) return false;
    const State state = states_[static_cast<std::size_t>(id)];
    const std::size_t i = state.i;
    const std::size_t j = state.j;
    if (i < n_ && j < m_ && part_.mayPair(i, j)) {
      State next = state;
      ++next.run;
      if (part_.editedValue[i] != part_.storedValue[j]) {
        const std::optional<std::int64_t> common = inCommon(i, j);
        if (!common) return false;
        next.inCommon += *common;
        if (!countReplaced(next, part_.editedRole[i], part_.editedValue[i]) ||
            !countReplaced(next, part_.storedRole[j], part_.storedValue[j])) {
          next.run = -1;  // past what the value can spare
        }
      }
      if (next.run >= 0) offer(nextRow, i + 1, j + 1, next, id, Step::kPair);
    }
    if (i < n_) {
      State next = state;
      if (part_.editedTracked[i])
        next.aside = aside_.with(next.aside, static_cast<std::uint32_t>(2 * i));
      offer(nextRow, i + 1, j, next, id, Step::kAsideEdited);
    }
    if (j < m_) {
      State next = state;
      if (part_.storedTracked[j]) {
        next.aside = aside_.with(next.aside, static_cast<std::uint32_t>(2 * j + 1));
      }
      offer(row, i, j + 1, next, id, Step::kAsideStored);
    }
    return true;
  }

  bool countReplaced(State& state, Role role, int value) {
    if (role != Role::kContested) return true;
    const auto v = static_cast<std::uint32_t>(value);
    const std::vector<std::uint32_t>& counted = replaced_.at(state.replaced);
    const auto times = static_cast<std::size_t>(std::count(counted.begin(), counted.end(), v));
    if (times >= part_.notKept[v]) return false;
    state.replaced = replaced_.with(state.replaced, v);
    return true;
  }

  std::optional<std::int64_t> inCommon(std::size_t i, std::size_t j) {
    const std::uint64_t key = (std::uint64_t{i} << 32) | j;
    if (const auto known = inCommon_.find(key); known != inCommon_.end()) return known->second;
    std::optional<std::int64_t> common = part_.inCommon(i, j);
    inCommon_.emplace(key, common);
    return common;
  }

  SetAside setAsideOf(const State& state) const {
    SetAside aside;
    for (const std::uint32_t item : aside_.at(state.aside)) {
      ((item & 1) == 0 ? aside.edited : aside.stored).push_back(item / 2);
    }
    aside.replacedInRun.assign(part_.valueCount(), 0);
    for (const std::uint32_t value : replaced_.at(state.replaced))
      ++aside.replacedInRun[value];
    return aside;
  }

  // The best states at the end, their elements set aside paired; then every step of every best
  // path, followed back.
  std::optional<bool> finish(const std::vector<std::int32_t>& ends, BestReadings& best) {
    struct End {
      std::int32_t state;
      SetAside aside;
      SetAsidePairing pairing;
    };
    std::vector<End> bestEnds;
    std::pair<std::int64_t, std::int64_t> bestValue{0, 0};  // the run, then all in common
    for (const std::int32_t id : ends) {
      const State& state = states_[static_cast<std::size_t>(id)];
      SetAside aside = setAsideOf(state);
      SetAsidePairing pairing = pairSetAside(part_, aside, keptWith_);
      if (pairing.pastTheBound) return std::nullopt;
      const std::pair value{state.run, state.inCommon + pairing.inCommon};
      if (!bestEnds.empty() && value < bestValue) continue;
      if (bestEnds.empty() || value > bestValue) bestEnds.clear();
      bestValue = value;
      bestEnds.push_back(End{id, std::move(aside), std::move(pairing)});
    }
    if (bestEnds.empty()) return false;

    best.one.assign(n_, Partner{});
    best.options.assign(n_, {});
    const auto add = [&](std::size_t i, const Partner& partner) {
      std::vector<Partner>& options = best.options[i];
      if (std::find(options.begin(), options.end(), partner) == options.end()) {
        options.push_back(partner);
      }
    };
    for (const End& end : bestEnds) {
      for (std::size_t p = 0; p < end.aside.edited.size(); ++p) {
        for (const Partner& partner : end.pairing.options[p])
          add(end.aside.edited[p], partner);
      }
    }
    // Of alike elements the earlier ones stay in the run where they can (see below).
    const End& first = *std::max_element(
        bestEnds.begin(), bestEnds.end(),
        [](const End& a, const End& b) { return a.aside.edited < b.aside.edited; });
    for (std::size_t p = 0; p < first.aside.edited.size(); ++p)
      best.one[first.aside.edited[p]] = first.pairing.one[p];

    std::vector<std::int32_t> pending;
    std::unordered_set<std::int32_t> seen;
    for (const End& end : bestEnds) {
      if (seen.insert(end.state).second) pending.push_back(end.state);
    }
    // One best path. Followed back from the end it sets elements aside where it can, so that of
    // alike elements the earlier ones stay in the run: a copy is mostly typed after its original.
    for (std::int32_t id = first.state; states_[static_cast<std::size_t>(id)].firstLink >= 0;) {
      std::int32_t chosen = states_[static_cast<std::size_t>(id)].firstLink;
      for (std::int32_t l = chosen; l >= 0; l = links_[static_cast<std::size_t>(l)].next) {
        if (links_[static_cast<std::size_t>(l)].step != Step::kPair) {
          chosen = l;
          break;
        }
      }
      const Link& link = links_[static_cast<std::size_t>(chosen)];
      const State& from = states_[static_cast<std::size_t>(link.from)];
      if (link.step == Step::kPair) best.one[from.i] = partnerOf(from.i, from.j);
      if (link.step == Step::kAsideEdited && !part_.editedTracked[from.i]) {
        best.one[from.i] = keptWithValue(from.i);
      }
      id = link.from;
    }
    while (!pending.empty()) {
      const std::int32_t id = pending.back();
      pending.pop_back();
      for (std::int32_t l = states_[static_cast<std::size_t>(id)].firstLink; l >= 0;
           l = links_[static_cast<std::size_t>(l)].next) {
        const Link& link = links_[static_cast<std::size_t>(l)];
        const State& from = states_[static_cast<std::size_t>(link.from)];
        if (link.step == Step::kPair) add(from.i, partnerOf(from.i, from.j));
        if (link.step == Step::kAsideEdited && !part_.editedTracked[from.i]) {
          add(from.i, keptWithValue(from.i));
        }
        if (seen.insert(link.from).second) pending.push_back(link.from);
      }
    }
    return true;
  }

  Partner partnerOf(std::size_t i, std::size_t j) const {
    return Partner{part_.editedValue[i] == part_.storedValue[j] ? Partner::Kind::kKept
                                                                : Partner::Kind::kReplaced,
                   j};
  }

  // An edited element set aside whose value's stored elements are alike: kept with any of them.
  Partner keptWithValue(std::size_t i) const {
    return Partner{Partner::Kind::kKept, keptWith_[static_cast<std::size_t>(part_.editedValue[i])]};
  }

  const ReadingPart& part_;
  std::size_t n_;
  std::size_t m_;
  std::size_t target_;
  std::size_t offset_;  // n - target: how far a path can go down before it goes right
  std::size_t width_;   // places across the band
  std::vector<std::int32_t> upper_;
  std::vector<std::size_t> keptWith_;
  std::vector<State> states_;
  std::vector<Link> links_;
  Interned aside_;
  Interned replaced_;
  std::unordered_map<std::uint64_t, std::optional<std::int64_t>> inCommon_;
};

}  // namespace

BestReadings readBest(const ReadingPart& part) {
  BestReadings best;
  const std::optional<std::size_t> longest = longestRun(part);
  if (!longest) {
    best.pastTheBound = true;
    return best;
  }
  for (std::size_t shortfall = 0; shortfall <= kMostShortfall && shortfall <= *longest;
       ++shortfall) {
    Search search(part, *longest - shortfall);
    if (search.tooLarge()) break;
    const std::optional<bool> found = search.run(best);
    if (!found) break;
    if (*found) return best;
  }
  best = BestReadings{};
  best.pastTheBound = true;
  return best;
}

}  // namespace zanfo::document_editor
