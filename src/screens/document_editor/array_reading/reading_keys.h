#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "screens/document_editor/array_reading/count_maps.h"
#include "screens/document_editor/array_reading/hashed_numbers.h"
#include "screens/document_editor/array_reading/reading_budget.h"
#include "screens/document_editor/array_reading/reading_part.h"
#include "screens/document_editor/array_reading/set_aside_pairing.h"

namespace zanfo::document_editor {

// What a path through the two arrays (best_readings.h) has done so far, as far as the rest of
// its reading depends on it: how many elements of each value that stands on both sides replaced
// others in its run, and for values with more than one kind on a side or that stand on one side
// only, how many elements of each kind it set aside. Counted by kind, never by element, so that
// copies of a value make one key, not a key for each choice of copies. Keys are numbered; 0 is
// the start's. A key is a map of counts (count_maps.h): a step makes the next key from it in a
// few small nodes, never by copying it.
//
// A value of one kind on each side, standing on both, needs little: where it stands more often
// among the edited elements, how many of them replaced a left-over in the run (no more than it has
// to spare) and whether a stored one was set aside (then one set aside may be kept); where it
// stands more often among the stored ones, how many were replaced in the run. Its elements set
// aside follow from those counts. Once a path has passed the last element that could change such
// a count, only what it leaves set aside matters: the count gives way to that, which is nothing
// where the value spared all it could, so that a key holds the values the path is among and what
// it has set aside, however many values it has passed.
class ReadingKeys {
 public:
  // A step no reading takes, or one the budget had no room for (then the budget says so).
  static constexpr std::uint32_t kBarred = std::numeric_limits<std::uint32_t>::max();

  ReadingKeys(const ReadingPart& part, ReadingBudget& budget);

  // The key after a step from `key`; kBarred where the step would replace more of a value's
  // elements than it has to spare.
  std::uint32_t afterPair(std::uint32_t key, std::size_t i, std::size_t j);
  std::uint32_t afterEditedAside(std::uint32_t key, std::size_t i);
  std::uint32_t afterStoredAside(std::uint32_t key, std::size_t j);

  // Whether keeping edited element i with stored element j of its value leaves every key as it
  // is: it passes the last element of no value whose count gives way then.
  bool keepLeavesKey(std::size_t i, std::size_t j) const {
    const auto v = static_cast<std::size_t>(part_.editedValue[i]);
    return (i != lastEdited_[v] || replacing_[v] == kNone) &&
           (j != lastStored_[v] || replaced_[v] == kNone);
  }

  // At the end of both arrays: whether every value keeps as many elements as the rule says.
  bool complete(std::uint32_t key) const;
  // At the end: the elements set aside whose pairing is not fixed by their value alone.
  SetAside setAsideAt(std::uint32_t key) const;
  // At the end: whether an edited element of `editedKind` set aside may be kept (when its value
  // has one kind on each side; such an element that may not is changed).
  bool keptWhenAside(std::uint32_t key, int editedKind) const;

  // At the end: the edited kinds of values standing more often edited of which a stored element
  // was set aside, so that one set aside may be kept.
  std::vector<int> keptWhenAsideKinds(std::uint32_t key) const;

  // Whether the value of `editedKind` has one kind on each side.
  bool ofOneKind(int editedKind) const;

  // How many keys there are so far: each is below it.
  std::size_t count() const { return roots_.size(); }
  // False where the budget had no room for what the keys hold by value and kind: no key is made
  // and no step is taken.
  bool ready() const { return !roots_.empty(); }

 private:
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
  // What a counter counts, for the balance and the elements set aside at the end.
  enum class Counts : std::uint8_t {
    kInRun,           // replaced in the run: steps only
    kStoredSetAside,  // a stored element set aside, of a value standing more often edited
    kEditedPassed,    // changed edited elements of a value passed, set aside
    kStoredPassed,    // left-overs of a value passed, set aside
    kEditedKind,      // edited elements of a kind set aside
    kStoredKind,      // stored elements of a kind set aside
  };
  struct Counter {
    std::uint32_t most = 0;  // the count it may reach
    std::uint32_t of = 0;    // its value, or its kind
    bool saturates = false;  // then stays there, else a step past it is barred
    Counts counts = Counts::kInRun;
  };

  std::uint32_t addCounter(std::uint32_t most, bool saturates, Counts counts, std::size_t of);
  std::uint32_t increment(std::uint32_t key, std::uint32_t counter);
  // The key once the path has passed the last element of value v on one side.
  std::uint32_t passed(std::uint32_t key, std::size_t v, bool edited);
  std::uint32_t countOf(std::uint32_t key, std::uint32_t counter) const {
    return maps_->countOf(roots_[key], counter);
  }
  // The key of a map: found, or numbered anew; kBarred past the budget.
  std::uint32_t keyOf(CountMaps::Map root);
  // The step from `key` by `operation`, taken once and remembered.
  template <typename Take>
  std::uint32_t step(std::uint32_t key, std::uint32_t operation, Take take);

  const ReadingPart& part_;
  HeldBytes held_;  // the vectors by value and kind, and the counters
  // By value: whether it has one kind on each side, its last element on each side, and its
  // counters (kNone where it needs none).
  std::vector<bool> simple_;
  std::vector<std::uint32_t> lastEdited_;
  std::vector<std::uint32_t> lastStored_;
  std::vector<std::uint32_t> replacing_;    // edited elements that replaced in the run
  std::vector<std::uint32_t> replaced_;     // stored elements replaced in the run
  std::vector<std::uint32_t> storedAside_;  // a stored element set aside (0 or 1)
  std::vector<std::uint32_t> passedAside_;  // set aside, once the value is passed
  // By kind, for values of several kinds: how many set aside.
  std::vector<std::uint32_t> editedKindAside_;
  std::vector<std::uint32_t> storedKindAside_;
  std::vector<Counter> counters_;

  // A step taken: from a key by an operation, and the key it led to.
  struct Step {
    std::uint64_t from = 0;
    std::uint32_t to = 0;
  };

  std::optional<CountMaps> maps_;
  BudgetedVector<CountMaps::Map> roots_;  // each key's map
  HashedNumbers keyOfRoot_;               // each key by its map
  BudgetedVector<Step> steps_;            // the steps remembered
  HashedNumbers stepOf_;                  // each step remembered by where it starts
};

}  // namespace zanfo::document_editor
