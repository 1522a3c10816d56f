#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/json_tree.h"
#include "screens/document_editor/array_reading/element_pairing.h"
#include "screens/document_editor/array_reading/reading_budget.h"
#include "screens/document_editor/array_reading/reading_part.h"
#include "screens/document_editor/built_against.h"
#include "screens/document_editor/stored_members.h"

namespace zanfo::document_editor {

// What an edited element stores with a partner: its type and value bytes, "" where it is refused
// there, none where it was not tried (trying has a bound, and so has the budget). Elements typed
// alike store alike over the same stored value, so each kind of edited element is tried once over
// each stored value it depends on (built_against.h).
class StoredOutcomes {
 public:
  // `editedKind` numbers the edited elements typed alike (-1: an element of its own).
  StoredOutcomes(const std::vector<platform::JsonNode>& edited, const StoredMembers& stored,
                 const ElementTrials& trials, const std::vector<int>& editedKind,
                 ReadingBudget& budget);
  StoredOutcomes(const StoredOutcomes&) = delete;
  StoredOutcomes& operator=(const StoredOutcomes&) = delete;

  std::optional<std::string> of(std::size_t i, const Partner& partner);
  // Whether edited element i stores the same with either partner (both tried).
  bool same(std::size_t i, const Partner& a, const Partner& b);

  const StoredMembers& stored() const { return stored_; }
  const ElementTrials& trials() const { return trials_; }

 private:
  const std::vector<platform::JsonNode>& edited_;
  const StoredMembers& stored_;
  const ElementTrials& trials_;
  const std::vector<int>& editedKind_;
  HeldBytes held_;  // taken for known_
  std::unordered_map<std::string, std::optional<std::string>> known_;
};

// What each changed element of a stretch (its elements from `editedFrom` and `storedFrom` in the
// whole arrays) stores over the left-overs it could replace (the stored elements not kept in
// every reading) and as new, numbered among the outcomes of its kind: tried once over a left-over
// of each key (built_against.h), since left-overs of one key store it alike.
class LeftOverOutcomes {
 public:
  // `someNew`: whether changed elements may be new. At most `mostKeys` keys of left-overs are
  // told apart for each way of building an element; what they take is taken from `held`.
  LeftOverOutcomes(const ReadingPart& part, std::size_t editedFrom, std::size_t storedFrom,
                   const std::vector<platform::JsonNode>& edited, StoredOutcomes& outcomes,
                   HeldBytes& held, bool someNew, std::size_t mostKeys);

  // False where the budget had no room for the left-overs.
  bool ready() const { return ready_; }
  // The left-overs, by their index in the stretch.
  const std::vector<std::uint32_t>& leftOvers() const { return leftOvers_; }
  // The outcome of edited element i (of the stretch) over left-over j, or new (ElementPair::kNew);
  // none past the budget or mostKeys.
  std::optional<int> of(std::size_t i, std::size_t j);
  // How many outcomes element i has over every left-over and, where some element is new, as new.
  std::optional<std::size_t> countOf(std::size_t i);
  // What edited element i stands for over left-over j (or new), in the whole arrays.
  Partner partnerOf(std::size_t j) const {
    return j == ElementPair::kNew ? Partner{} : Partner{Partner::Kind::kReplaced, storedFrom_ + j};
  }

 private:
  struct Kind {
    BuiltAgainst against = BuiltAgainst::kNothing;
    std::vector<int> ofKey;
    int asNew = -1;
    std::size_t count = 0;
  };
  struct Keys {
    std::vector<int> ofStoredKind;  // -1 where not yet keyed
    std::unordered_map<std::string, int> numbers;
    std::vector<std::uint32_t> first;  // a left-over of each key
    bool keyedAll = false;
  };

  std::optional<int> keyOf(BuiltAgainst against, std::size_t j);
  // Every left-over keyed for `against`, within mostKeys.
  bool keyAll(BuiltAgainst against);
  // Element i's kind's outcomes, tried once over a left-over of each key.
  const Kind* kindOf(std::size_t i);
  const Kind& madeKind(std::size_t k, Kind kind);

  const ReadingPart& part_;
  std::size_t editedFrom_;
  std::size_t storedFrom_;
  const std::vector<platform::JsonNode>& edited_;
  StoredOutcomes& outcomes_;
  HeldBytes& held_;
  bool someNew_;
  std::size_t mostKeys_;
  bool ready_ = false;
  std::vector<std::uint32_t> leftOvers_;
  std::array<Keys, 6> keys_;  // by BuiltAgainst
  // By edited kind, its outcomes among kinds_ once they are made (-1 before).
  std::vector<int> kindAt_;
  std::deque<Kind> kinds_;  // where they stay while more are made
};

}  // namespace zanfo::document_editor
