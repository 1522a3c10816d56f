#include "screens/document_editor/array_reading/reading_keys.h"

namespace zanfo::document_editor {
namespace {

// The most steps remembered: past them the memory of steps starts again, so that a path whose
// every step makes a key anew holds no more than this.
constexpr std::size_t kMostStepsRemembered = std::size_t{1} << 16;

// Operations past the counters: passing a value's last element, on one side or the other.
constexpr std::uint32_t kPassedEdited = 1u << 31;
constexpr std::uint32_t kPassedStored = 3u << 30;

}  // namespace

ReadingKeys::ReadingKeys(const ReadingPart& part, ReadingBudget& budget)
    : part_(part),
      held_(budget),
      roots_(&budget),
      keyOfRoot_(&budget),
      steps_(&budget),
      stepOf_(&budget) {
  const std::size_t values = part.valueCount();
  const std::size_t kinds = part.editedKindValue.size() + part.storedKindValue.size();
  // Three counters at most for each value, one for each kind.
  const std::size_t counters = 3 * values + kinds;
  if (!held_.take(values * (1 + 6 * sizeof(std::uint32_t)) + kinds * sizeof(std::uint32_t) +
                  counters * sizeof(Counter))) {
    return;
  }
  simple_.assign(values, false);
  lastEdited_.assign(values, UINT32_MAX);
  lastStored_.assign(values, UINT32_MAX);
  for (std::size_t i = 0; i < part.editedCount(); ++i)
    lastEdited_[static_cast<std::size_t>(part.editedValue[i])] = static_cast<std::uint32_t>(i);
  for (std::size_t j = 0; j < part.storedCount(); ++j)
    lastStored_[static_cast<std::size_t>(part.storedValue[j])] = static_cast<std::uint32_t>(j);
  counters_.reserve(counters);
  replacing_.assign(values, kNone);
  replaced_.assign(values, kNone);
  storedAside_.assign(values, kNone);
  passedAside_.assign(values, kNone);
  editedKindAside_.assign(part.editedKindValue.size(), kNone);
  storedKindAside_.assign(part.storedKindValue.size(), kNone);
  for (std::size_t v = 0; v < values; ++v) {
    const std::size_t e = part.editedTimes[v];
    const std::size_t s = part.storedTimes[v];
    // A value that stands on one side only is counted as its elements are set aside, like a
    // value of several kinds: its elements replace in the run wherever the array was changed in
    // place, but are set aside no more often than the bound allows, so its count stays small.
    simple_[v] = part.editedAlike[v] && part.storedAlike[v] && e > 0 && s > 0;
    if (!simple_[v]) continue;
    const auto spare = static_cast<std::uint32_t>(e > s ? e - s : s - e);
    if (e > s) {
      replacing_[v] = addCounter(spare, false, Counts::kInRun, v);
      storedAside_[v] = addCounter(1, true, Counts::kStoredSetAside, v);
      passedAside_[v] = addCounter(spare, false, Counts::kEditedPassed, v);
    } else if (s > e) {
      replaced_[v] = addCounter(spare, false, Counts::kInRun, v);
      passedAside_[v] = addCounter(spare, false, Counts::kStoredPassed, v);
    }
  }
  const auto most = static_cast<std::uint32_t>(part.editedCount() + part.storedCount());
  for (std::size_t k = 0; k < part.editedKindValue.size(); ++k) {
    const auto stands = static_cast<std::size_t>(part.editedAsideKind[k]);
    if (simple_[static_cast<std::size_t>(part.editedKindValue[k])]) continue;
    // Kinds set aside together share the counter of the one that stands for them.
    editedKindAside_[k] =
        stands == k ? addCounter(most, false, Counts::kEditedKind, k) : editedKindAside_[stands];
  }
  for (std::size_t k = 0; k < part.storedKindValue.size(); ++k) {
    if (!simple_[static_cast<std::size_t>(part.storedKindValue[k])]) {
      storedKindAside_[k] = addCounter(most, false, Counts::kStoredKind, k);
    }
  }
  maps_.emplace(static_cast<std::uint32_t>(counters_.size()), budget);
  // The start's key, 0; where the budget has no room even for it, every step is barred.
  (void)keyOf(CountMaps::kEmpty);
}

std::uint32_t ReadingKeys::addCounter(std::uint32_t most, bool saturates, Counts counts,
                                      std::size_t of) {
  counters_.push_back(Counter{most, static_cast<std::uint32_t>(of), saturates, counts});
  return static_cast<std::uint32_t>(counters_.size() - 1);
}

std::uint32_t ReadingKeys::keyOf(CountMaps::Map root) {
  const std::optional<std::uint32_t> known =
      keyOfRoot_.find(root, [&](std::uint32_t key) { return roots_[key] == root; });
  if (known) return *known;
  const auto key = static_cast<std::uint32_t>(roots_.size());
  if (!keyOfRoot_.reserve(keyOfRoot_.size() + 1) || !roots_.push_back(root)) return kBarred;
  (void)keyOfRoot_.add(root, key);  // room reserved above
  return key;
}

template <typename Take>
std::uint32_t ReadingKeys::step(std::uint32_t key, std::uint32_t operation, Take take) {
  if (key == kBarred || !ready()) return kBarred;
  const std::uint64_t from = (std::uint64_t{key} << 32) | operation;
  const std::optional<std::uint32_t> known =
      stepOf_.find(from, [&](std::uint32_t step) { return steps_[step].from == from; });
  if (known) return steps_[*known].to;
  const std::uint32_t to = take();
  if (steps_.size() >= kMostStepsRemembered) {
    steps_.clear();
    stepOf_.clear();
  }
  const auto step = static_cast<std::uint32_t>(steps_.size());
  if (!stepOf_.reserve(steps_.size() + 1) || !steps_.push_back(Step{from, to})) return kBarred;
  (void)stepOf_.add(from, step);  // room reserved above
  return to;
}

std::uint32_t ReadingKeys::increment(std::uint32_t key, std::uint32_t counter) {
  if (counter == kNone) return key;
  return step(key, counter, [&] {
    const std::uint32_t count = countOf(key, counter);
    if (count >= counters_[counter].most) return counters_[counter].saturates ? key : kBarred;
    const std::optional<CountMaps::Map> root = maps_->with(roots_[key], counter, count + 1);
    return root ? keyOf(*root) : kBarred;
  });
}

std::uint32_t ReadingKeys::passed(std::uint32_t key, std::size_t v, bool edited) {
  const std::uint32_t inRun = edited ? replacing_[v] : replaced_[v];
  if (inRun == kNone) return key;
  const auto operation = static_cast<std::uint32_t>(v) | (edited ? kPassedEdited : kPassedStored);
  return step(key, operation, [&]() -> std::uint32_t {
    const std::uint32_t spare = counters_[inRun].most;
    const std::uint32_t aside = spare - countOf(key, inRun);
    std::optional<CountMaps::Map> root = maps_->with(roots_[key], inRun, 0);
    if (root && aside > 0) root = maps_->with(*root, passedAside_[v], aside);
    return root ? keyOf(*root) : kBarred;
  });
}

std::uint32_t ReadingKeys::afterPair(std::uint32_t key, std::size_t i, std::size_t j) {
  const auto v = static_cast<std::size_t>(part_.editedValue[i]);
  const auto w = static_cast<std::size_t>(part_.storedValue[j]);
  if (v != w) key = increment(increment(key, replacing_[v]), replaced_[w]);
  if (i == lastEdited_[v]) key = passed(key, v, true);
  if (j == lastStored_[w]) key = passed(key, w, false);
  return key;
}

std::uint32_t ReadingKeys::afterEditedAside(std::uint32_t key, std::size_t i) {
  const auto v = static_cast<std::size_t>(part_.editedValue[i]);
  key = increment(key, editedKindAside_[static_cast<std::size_t>(part_.editedKind[i])]);
  return i == lastEdited_[v] ? passed(key, v, true) : key;
}

std::uint32_t ReadingKeys::afterStoredAside(std::uint32_t key, std::size_t j) {
  const auto w = static_cast<std::size_t>(part_.storedValue[j]);
  key =
      increment(key, simple_[w] ? storedAside_[w]
                                : storedKindAside_[static_cast<std::size_t>(part_.storedKind[j])]);
  return j == lastStored_[w] ? passed(key, w, false) : key;
}

bool ReadingKeys::complete(std::uint32_t key) const {
  // Values of one kind on each side are held to what they can spare step by step; the others
  // are counted here: the side where a value stands more often sets aside at least as many.
  // Only the values a key counts can fall short.
  std::vector<std::pair<std::size_t, std::int64_t>> balances;
  maps_->forEach(roots_[key], [&](std::uint32_t counter, std::uint32_t count) {
    const Counter& of = counters_[counter];
    if (of.counts != Counts::kEditedKind && of.counts != Counts::kStoredKind) return;
    const bool edited = of.counts == Counts::kEditedKind;
    const auto v = static_cast<std::size_t>(edited ? part_.editedKindValue[of.of]
                                                   : part_.storedKindValue[of.of]);
    const std::int64_t signedCount = edited ? count : -std::int64_t{count};
    for (auto& [value, balance] : balances) {
      if (value == v) {
        balance += signedCount;
        return;
      }
    }
    balances.emplace_back(v, signedCount);
  });
  for (const auto& [v, balance] : balances) {
    const std::size_t e = part_.editedTimes[v];
    const std::size_t s = part_.storedTimes[v];
    if ((e >= s && balance < 0) || (s >= e && balance > 0)) return false;
  }
  return true;
}

SetAside ReadingKeys::setAsideAt(std::uint32_t key) const {
  SetAside aside;
  maps_->forEach(roots_[key], [&](std::uint32_t counter, std::uint32_t count) {
    const Counter& of = counters_[counter];
    switch (of.counts) {
      case Counts::kInRun:
      case Counts::kStoredSetAside:
        return;
      case Counts::kEditedPassed:
        aside.edited.emplace_back(part_.editedKindOfValue[of.of], count);
        return;
      case Counts::kStoredPassed:
        aside.stored.emplace_back(part_.storedKindOfValue[of.of], count);
        return;
      case Counts::kEditedKind:
        aside.edited.emplace_back(static_cast<int>(of.of), count);
        return;
      case Counts::kStoredKind:
        aside.stored.emplace_back(static_cast<int>(of.of), count);
        return;
    }
  });
  return aside;
}

std::vector<int> ReadingKeys::keptWhenAsideKinds(std::uint32_t key) const {
  std::vector<int> kinds;
  maps_->forEach(roots_[key], [&](std::uint32_t counter, std::uint32_t) {
    const Counter& of = counters_[counter];
    if (of.counts == Counts::kStoredSetAside) kinds.push_back(part_.editedKindOfValue[of.of]);
  });
  return kinds;
}

bool ReadingKeys::ofOneKind(int editedKind) const {
  return simple_[static_cast<std::size_t>(
      part_.editedKindValue[static_cast<std::size_t>(editedKind)])];
}

bool ReadingKeys::keptWhenAside(std::uint32_t key, int editedKind) const {
  const auto v =
      static_cast<std::size_t>(part_.editedKindValue[static_cast<std::size_t>(editedKind)]);
  if (!simple_[v]) return false;
  if (part_.editedTimes[v] <= part_.storedTimes[v]) return true;
  return storedAside_[v] != kNone && countOf(key, storedAside_[v]) > 0;
}

}  // namespace zanfo::document_editor
