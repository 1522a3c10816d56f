#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "screens/document_editor/reading_part.h"
#include "screens/document_editor/set_aside_pairing.h"

namespace zanfo::document_editor {

// What a path through the two arrays (best_readings.h) has done so far, as far as the rest of
// its reading depends on it: how many elements of each value that stands on both sides replaced
// others in its run, and for values with more than one kind on a side or that stand on one side
// only, how many elements of each kind it set aside.
// Counted by kind, never by element, so that copies of a value make one key, not a key for
// each choice of copies. Keys are numbered; 0 is the start's.
//
// A value of one kind on each side, standing on both, needs little: where it stands more often
// among the edited elements, how many of them replaced a left-over in the run (no more than it has
// to spare) and whether a stored one was set aside (then one set aside may be kept); where it
// stands more often among the stored ones, how many were replaced in the run. Its elements set
// aside follow from those counts.
class ReadingKeys {
 public:
  static constexpr std::uint32_t kBarred = std::numeric_limits<std::uint32_t>::max();

  explicit ReadingKeys(const ReadingPart& part);

  // The key after a step from `key`; kBarred where the step would replace more of a value's
  // elements than it has to spare.
  std::uint32_t afterPair(std::uint32_t key, std::size_t i, std::size_t j);
  std::uint32_t afterEditedAside(std::uint32_t key, std::size_t i);
  std::uint32_t afterStoredAside(std::uint32_t key, std::size_t j);

  // At the end of both arrays: whether every value keeps as many elements as the rule says.
  bool complete(std::uint32_t key) const;
  // At the end: the elements set aside whose pairing is not fixed by their value alone.
  SetAside setAsideAt(std::uint32_t key) const;
  // At the end: whether an edited element of `editedKind` set aside may be kept (when its value
  // has one kind on each side; such an element that may not is changed).
  bool keptWhenAside(std::uint32_t key, int editedKind) const;

  // Whether the value of `editedKind` has one kind on each side.
  bool ofOneKind(int editedKind) const;

  // How many keys there are so far: each is below it.
  std::size_t count() const { return keys_.size(); }

 private:
  struct Counter {
    std::uint32_t most = 0;  // the count it may reach
    bool saturates = false;  // then stays there, else a step past it is barred
  };
  using Counts = std::vector<std::pair<std::uint32_t, std::uint32_t>>;  // counter, count > 0
  struct CountsHash {
    std::size_t operator()(const Counts& counts) const;
  };

  std::uint32_t increment(std::uint32_t key, std::uint32_t counter);
  std::uint32_t countOf(std::uint32_t key, std::uint32_t counter) const;
  std::uint32_t addCounter(std::uint32_t most, bool saturates);

  const ReadingPart& part_;
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
  // By value: whether it has one kind on each side, and its counters (kNone where it needs
  // none).
  std::vector<bool> simple_;
  std::vector<std::uint32_t> replacing_;    // edited elements that replaced in the run
  std::vector<std::uint32_t> replaced_;     // stored elements replaced in the run
  std::vector<std::uint32_t> storedAside_;  // a stored element set aside (0 or 1)
  // By kind, for values of several kinds: how many set aside.
  std::vector<std::uint32_t> editedKindAside_;
  std::vector<std::uint32_t> storedKindAside_;
  std::vector<Counter> counters_;

  // The steps taken so far, from a key by a counter, to the key they lead to: open addressing,
  // since the search asks this of nearly every way it makes.
  class Steps {
   public:
    // Whether `step` was taken, and where it led.
    bool find(std::uint64_t step, std::uint32_t& key) const;
    void add(std::uint64_t step, std::uint32_t key);

   private:
    std::size_t slotOf(std::uint64_t step) const;
    static constexpr std::uint64_t kEmpty = std::numeric_limits<std::uint64_t>::max();
    std::vector<std::uint64_t> steps_ = std::vector<std::uint64_t>(64, kEmpty);
    std::vector<std::uint32_t> to_ = std::vector<std::uint32_t>(64, 0);
    std::size_t count_ = 0;
  };

  std::vector<Counts> keys_;
  std::unordered_map<Counts, std::uint32_t, CountsHash> ids_;
  Steps next_;
};

}  // namespace zanfo::document_editor
