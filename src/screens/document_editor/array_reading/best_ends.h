#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "screens/document_editor/array_reading/reading_budget.h"
#include "screens/document_editor/array_reading/reading_keys.h"
#include "screens/document_editor/array_reading/reading_part.h"
#include "screens/document_editor/array_reading/reading_rows.h"
#include "screens/document_editor/array_reading/set_aside_pairing.h"

namespace zanfo::document_editor {

// The best ends of one search (best_readings.h): the ways at the end of both arrays that complete
// a reading with the fewest elements set aside and, with how their elements set aside pair, the
// most in common. Ends whose elements set aside may stand for the same partners make one kind:
// the marking tells kinds apart, not ends.
class BestEnds {
 public:
  BestEnds(const ReadingPart& part, ReadingKeys& keys, ReadingBudget& budget);
  BestEnds(const BestEnds&) = delete;
  BestEnds& operator=(const BestEnds&) = delete;

  // From the ways at the end place (`ways`, of the last row): false where none completes a
  // reading; none past the bound or the budget.
  std::optional<bool> find(const ReadingRow& last, std::size_t column);

  std::size_t kindCount() const { return kindEnd_.size(); }
  // The kind of the best end with this key, or none where the key ends no best reading.
  std::optional<std::size_t> kindOf(std::uint32_t key) const;
  // The first best end: the one best reading follows it.
  std::uint32_t firstKey() const { return ends_.front().key; }
  // The partners of the first best end's elements set aside, for each edited kind it sets aside.
  const std::vector<Partner>* firstPartners(int editedKind) const;

  // What an edited element of `editedKind` set aside may stand for at best ends of `kind`.
  const PartnerOptions& optionsAt(std::size_t kind, int editedKind) {
    return optionsOf(kindEnd_[kind], editedKind);
  }
  // The stored element an edited element of a value of one kind on each side is kept with.
  Partner keptOfOneKind(int editedKind) const;
  bool ofOneKind(int editedKind) const { return keys_.ofOneKind(editedKind); }

  // The most kinds of best end a search tells apart.
  static constexpr std::size_t kMostKinds = 1024;

 private:
  struct End {
    std::uint32_t key = 0;
    SetAside aside;
    SetAsidePairing pairing;
    std::map<int, PartnerOptions> optionsOfKind;  // filled as asked
    std::size_t bytes = 0;                        // taken for it
  };

  std::optional<bool> classify();
  // The end whose key is `key`, its elements set aside paired; none past the bound or the budget.
  std::optional<End> endAt(std::uint32_t key);
  const PartnerOptions& optionsOf(std::size_t end, int editedKind);

  const ReadingPart& part_;
  ReadingKeys& keys_;
  HeldBytes held_;
  std::vector<End> ends_;
  std::unordered_map<std::uint32_t, std::size_t> endOf_;  // by key
  std::vector<std::size_t> kindOfEnd_;
  std::vector<std::size_t> kindEnd_;  // each kind's first end
};

}  // namespace zanfo::document_editor
