/*
 * Numbers the different states that paths through the two arrays can be in, so that paths with
 * equal counts share one key. A key stands for a sorted list of counters with their counts, and
 * the constructor decides which counters each value or kind needs. The after... methods turn a
 * step of a path into increments, which look up or create the next key and remember the result. At
 * the end of both arrays, complete() judges a key, and setAsideAt() and keptWhenAside() read back
 * from its counts what was set aside.
 */
#include "screens/document_editor/reading_keys.h"

#include <algorithm>
#include <bit>

#include "base/hash_mix.h"

namespace zanfo::document_editor {

std::size_t ReadingKeys::CountsHash::operator()(const Counts& counts) const {
  std::size_t hash = counts.size();
  for (const auto& [counter, count] : counts) {
    mixHash(hash, counter);
    mixHash(hash, count);
  }
  return hash;
}

ReadingKeys::ReadingKeys(const ReadingPart& part) : part_(part) {
  const std::size_t values = part.valueCount();
  simple_.assign(values, false);
  replacing_.assign(values, kNone);
  replaced_.assign(values, kNone);
  storedAside_.assign(values, kNone);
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
    // A value standing 5 times among the edited elements and 3 times among the stored ones can
    // spare 2, so a third replacement is barred. Setting a stored one aside is just a flag, which
    // saturates at 1. Equal times need no counter.
    if (e > s) {
      replacing_[v] = addCounter(static_cast<std::uint32_t>(e - s), false);
      storedAside_[v] = addCounter(1, true);
    } else if (s > e) {
      replaced_[v] = addCounter(static_cast<std::uint32_t>(s - e), false);
    }
  }
  // No kind has more elements than both arrays together, so these counters never bar a step of a
  // path that sets each element aside at most once.
  const auto most = static_cast<std::uint32_t>(part.editedCount() + part.storedCount());
  for (std::size_t k = 0; k < part.editedKindValue.size(); ++k) {
    if (!simple_[static_cast<std::size_t>(part.editedKindValue[k])]) {
      editedKindAside_[k] = addCounter(most, false);
    }
  }
  for (std::size_t k = 0; k < part.storedKindValue.size(); ++k) {
    if (!simple_[static_cast<std::size_t>(part.storedKindValue[k])]) {
      storedKindAside_[k] = addCounter(most, false);
    }
  }
  keys_.emplace_back();
  ids_.emplace(Counts{}, 0);
}

std::uint32_t ReadingKeys::addCounter(std::uint32_t most, bool saturates) {
  counters_.push_back(Counter{most, saturates});
  return static_cast<std::uint32_t>(counters_.size() - 1);
}

std::uint32_t ReadingKeys::countOf(std::uint32_t key, std::uint32_t counter) const {
  const Counts& counts = keys_[key];
  // Listed counts are above 0, so a search for {counter, 0} lands on the counter's own entry if
  // there is one. A counter that is not listed stands at 0.
  const auto found = std::lower_bound(counts.begin(), counts.end(),
                                      std::pair<std::uint32_t, std::uint32_t>{counter, 0});
  return found != counts.end() && found->first == counter ? found->second : 0;
}

// Works on a copy of the key's counts, since other paths still use the key itself. The copy stays
// sorted by counter, so the order of steps does not matter: counter 4 then 2 gives the same list,
// and so the same key, as 2 then 4. A barred key stays barred, and a counter of kNone changes
// nothing.
std::uint32_t ReadingKeys::increment(std::uint32_t key, std::uint32_t counter) {
  if (key == kBarred || counter == kNone) return key;
  // Key and counter fill one half each. Neither is all ones after the check above, so a step
  // cannot equal Steps::kEmpty.
  const std::uint64_t step = (std::uint64_t{key} << 32) | counter;
  if (std::uint32_t known = 0; next_.find(step, known)) return known;
  Counts counts = keys_[key];
  const auto at = std::lower_bound(counts.begin(), counts.end(),
                                   std::pair<std::uint32_t, std::uint32_t>{counter, 0});
  std::uint32_t result = key;
  if (at != counts.end() && at->first == counter) {
    if (at->second < counters_[counter].most) {
      ++at->second;
      result = kBarred - 1;  // a new key, numbered below
    } else if (!counters_[counter].saturates) {
      result = kBarred;
    }
  } else if (counters_[counter].most > 0) {
    counts.insert(at, {counter, 1});
    result = kBarred - 1;
  } else {
    result = kBarred;
  }
  if (result == kBarred - 1) {
    // The map takes its own copy of the counts before they are moved into keys_, and the new key's
    // number is its index there.
    const auto [found, added] = ids_.try_emplace(counts, static_cast<std::uint32_t>(keys_.size()));
    if (added) keys_.push_back(std::move(counts));
    result = found->second;
  }
  next_.add(step, result);
  return result;
}

std::size_t ReadingKeys::Steps::slotOf(std::uint64_t step) const {
  // The top bits of a multiplicative hash: every bit of the step moves them.
  const std::size_t mask = steps_.size() - 1;
  const int bits = std::countr_zero(steps_.size());
  std::size_t slot = static_cast<std::size_t>((step * 0x9e3779b97f4a7c15u) >> (64 - bits));
  // Ends at the step itself or at the free slot where it belongs. It relies on add() keeping at
  // least half of the slots free and their number a power of two: 64 slots use the top 6 bits.
  while (steps_[slot] != kEmpty && steps_[slot] != step)
    slot = (slot + 1) & mask;
  return slot;
}

bool ReadingKeys::Steps::find(std::uint64_t step, std::uint32_t& key) const {
  const std::size_t slot = slotOf(step);
  if (steps_[slot] != step) return false;
  key = to_[slot];
  return true;
}

void ReadingKeys::Steps::add(std::uint64_t step, std::uint32_t key) {
  // With 64 slots, the 33rd step doubles the table. The old steps are added again because their
  // slots depend on the table's size, and count_ starts from 0 since those calls count them anew.
  if (2 * (count_ + 1) > steps_.size()) {
    std::vector<std::uint64_t> steps(2 * steps_.size(), kEmpty);
    std::vector<std::uint32_t> to(2 * steps_.size(), 0);
    std::swap(steps, steps_);
    std::swap(to, to_);
    count_ = 0;
    for (std::size_t k = 0; k < steps.size(); ++k) {
      if (steps[k] != kEmpty) add(steps[k], to[k]);
    }
  }
  const std::size_t slot = slotOf(step);
  if (steps_[slot] == kEmpty) ++count_;
  steps_[slot] = step;
  to_[slot] = key;
}

std::uint32_t ReadingKeys::afterPair(std::uint32_t key, std::size_t i, std::size_t j) {
  const auto v = static_cast<std::size_t>(part_.editedValue[i]);
  const auto w = static_cast<std::size_t>(part_.storedValue[j]);
  if (v == w) return key;
  // A value without a counter leaves the key unchanged, so a pair that must not be made is not
  // turned away here; the caller has to rule it out. If the first increment is barred, the second
  // passes that on.
  return increment(increment(key, replacing_[v]), replaced_[w]);
}

std::uint32_t ReadingKeys::afterEditedAside(std::uint32_t key, std::size_t i) {
  // Values of one kind on each side have no counter here; setAsideAt() derives theirs from the
  // replacements.
  return increment(key, editedKindAside_[static_cast<std::size_t>(part_.editedKind[i])]);
}

std::uint32_t ReadingKeys::afterStoredAside(std::uint32_t key, std::size_t j) {
  const auto w = static_cast<std::size_t>(part_.storedValue[j]);
  if (simple_[w]) return increment(key, storedAside_[w]);
  return increment(key, storedKindAside_[static_cast<std::size_t>(part_.storedKind[j])]);
}

bool ReadingKeys::complete(std::uint32_t key) const {
  // Values of one kind on each side are held to what they can spare step by step; the others
  // are counted here: the side where a value stands more often sets aside at least as many.
  std::vector<std::int64_t> asideBalance(part_.valueCount(), 0);
  for (std::size_t k = 0; k < editedKindAside_.size(); ++k) {
    if (editedKindAside_[k] != kNone) {
      asideBalance[static_cast<std::size_t>(part_.editedKindValue[k])] +=
          countOf(key, editedKindAside_[k]);
    }
  }
  for (std::size_t k = 0; k < storedKindAside_.size(); ++k) {
    if (storedKindAside_[k] != kNone) {
      asideBalance[static_cast<std::size_t>(part_.storedKindValue[k])] -=
          countOf(key, storedKindAside_[k]);
    }
  }
  for (std::size_t v = 0; v < part_.valueCount(); ++v) {
    if (simple_[v]) continue;
    const std::size_t e = part_.editedTimes[v];
    const std::size_t s = part_.storedTimes[v];
    // With 3 edited and 2 stored elements of a value, one stored and no edited element set aside
    // gives -1: that stored one has nothing to be kept with. Where both sides have equally many,
    // both tests apply and the balance must be 0.
    if ((e >= s && asideBalance[v] < 0) || (s >= e && asideBalance[v] > 0)) return false;
  }
  return true;
}

SetAside ReadingKeys::setAsideAt(std::uint32_t key) const {
  SetAside aside;
  for (std::size_t v = 0; v < part_.valueCount(); ++v) {
    if (!simple_[v]) continue;
    const std::size_t e = part_.editedTimes[v];
    const std::size_t s = part_.storedTimes[v];
    if (e > s) {
      // With 5 edited and 2 stored elements, of which 1 replaced in the run, 2 remain to be
      // changed outside it. The counter's limit of e - s keeps this from going below 0.
      const std::size_t changed = e - s - countOf(key, replacing_[v]);
      if (changed > 0) aside.edited.emplace_back(part_.editedKindOfValue[v], changed);
    } else if (s > e) {
      const std::size_t leftOver = s - e - countOf(key, replaced_[v]);
      if (leftOver > 0) aside.stored.emplace_back(part_.storedKindOfValue[v], leftOver);
    }
  }
  for (std::size_t k = 0; k < editedKindAside_.size(); ++k) {
    if (editedKindAside_[k] == kNone) continue;
    if (const std::uint32_t count = countOf(key, editedKindAside_[k]); count > 0) {
      aside.edited.emplace_back(static_cast<int>(k), count);
    }
  }
  for (std::size_t k = 0; k < storedKindAside_.size(); ++k) {
    if (storedKindAside_[k] == kNone) continue;
    if (const std::uint32_t count = countOf(key, storedKindAside_[k]); count > 0) {
      aside.stored.emplace_back(static_cast<int>(k), count);
    }
  }
  return aside;
}

bool ReadingKeys::ofOneKind(int editedKind) const {
  return simple_[static_cast<std::size_t>(
      part_.editedKindValue[static_cast<std::size_t>(editedKind)])];
}

bool ReadingKeys::keptWhenAside(std::uint32_t key, int editedKind) const {
  const auto v =
      static_cast<std::size_t>(part_.editedKindValue[static_cast<std::size_t>(editedKind)]);
  if (!simple_[v]) return false;
  // Where the edited side has no more of the value than the stored one, all of its elements are
  // kept. Otherwise one set aside needs a stored one set aside to be kept with.
  if (part_.editedTimes[v] <= part_.storedTimes[v]) return true;
  return storedAside_[v] != kNone && countOf(key, storedAside_[v]) > 0;
}

}  // namespace zanfo::document_editor
