#include "screens/document_editor/array_reading/element_pairing.h"

#include <optional>
#include <utility>

#include "screens/document_editor/array_reading/array_partners.h"
#include "screens/document_editor/array_reading/array_stretches.h"
#include "screens/document_editor/array_reading/best_readings.h"
#include "screens/document_editor/array_reading/fixed_outcomes.h"
#include "screens/document_editor/array_reading/past_bound_reading.h"
#include "screens/document_editor/array_reading/reading_verdict.h"
#include "screens/document_editor/array_reading/refusal_words.h"
#include "screens/document_editor/array_reading/shown_kinds.h"
#include "screens/document_editor/array_reading/stored_outcomes.h"
#include "screens/document_editor/array_reading/stretch_parts.h"
#include "screens/document_editor/shown_value.h"

namespace zanfo::document_editor {
namespace {

using platform::JsonNode;

// What a part being read holds for each of its elements, at most: its numbering by value and kind
// (reading_part.h: 46 for an element of a value and a kind of its own, its role twice over as
// roles are added) and an edited element's partners and options in its best readings
// (best_readings.h: 32).
constexpr std::size_t kPartBytesForEachElement = 80;

// The reading of one array edit, step by step (element_pairing.h).
class ArrayReading {
 public:
  ArrayReading(const std::vector<JsonNode>& edited, const StoredMembers& stored,
               const ElementTrials& trials, ReadingBudget& budget)
      : edited_(edited), stored_(stored), trials_(trials), budget_(budget) {}

  ElementPairing read() {
    const std::size_t n = edited_.size();
    const std::size_t m = stored_.size();
    const std::pair<std::size_t, std::size_t> ends = equalEnds();
    std::size_t front = ends.first;
    std::size_t back = ends.second;
    std::optional<ShownKinds> kinds(std::in_place, edited_, stored_, front, back, budget_);
    if (kinds->ready() && !kinds->endsStandApart()) {
      front = 0;
      back = 0;
      kinds.emplace(edited_, stored_, 0, 0, budget_);
    }
    // Past a bound or the budget, the words name what was being read: the middle between the
    // equal ends.
    const auto tooManyChanges = [&] {
      return ElementPairing{{}, tooManyChangesWords(front, n - back, front, m - back)};
    };
    ArrayPartners partners(n, budget_);
    if (!kinds->ready() || !partners.ready) return tooManyChanges();
    for (std::size_t k = 0; k < front; ++k)
      partners.keep(k, k);
    for (std::size_t k = 0; k < back; ++k)
      partners.keep(n - 1 - k, m - 1 - k);
    StoredOutcomes outcomes(edited_, stored_, trials_, kinds->editedKind, budget_);
    StretchParts parts(*kinds, edited_, stored_);
    if (!readMiddle(*kinds, parts, outcomes, partners, front, n - back, front, m - back)) {
      return tooManyChanges();
    }
    ElementPairing pairing = verdictOf(partners, outcomes, kinds->keptInAll, m, kinds->storedKind);
    // A take the budget refused left something unread: whatever came of it is not the reading.
    if (budget_.spent()) return tooManyChanges();
    return pairing;
  }

 private:
  // Equal ends: elements at both ends left as shown, which stand for each other in some best
  // reading wherever nothing could tell the elements of their value apart (see ShownKinds).
  std::pair<std::size_t, std::size_t> equalEnds() const {
    const std::size_t n = edited_.size();
    const std::size_t m = stored_.size();
    const auto shows = [&](std::size_t i, std::size_t j) {
      bson_iter_t element;
      return stored_.at(j, element) && showsStoredValue(edited_[i], element);
    };
    std::size_t front = 0;
    while (front < n && front < m && shows(front, front))
      ++front;
    std::size_t back = 0;
    while (front + back < n && front + back < m && shows(n - 1 - back, m - 1 - back))
      ++back;
    return {front, back};
  }

  // Reads edited[editedFrom, editedEnd) against stored[storedFrom, storedEnd): false past the
  // bound where what the elements store could differ.
  bool readMiddle(const ShownKinds& kinds, StretchParts& parts, StoredOutcomes& outcomes,
                  ArrayPartners& partners, std::size_t editedFrom, std::size_t editedEnd,
                  std::size_t storedFrom, std::size_t storedEnd) {
    if (editedFrom == editedEnd && storedFrom == storedEnd) return true;
    HeldBytes held(budget_);
    if (!held.take(kPartBytesForEachElement * (editedEnd - editedFrom + storedEnd - storedFrom))) {
      return false;
    }
    const ReadingPart part = parts.partOf(editedFrom, editedEnd, storedFrom, storedEnd, budget_);
    if (readByCounts(part, editedFrom, storedFrom, edited_, outcomes, partners)) return true;
    if (readInStretches(kinds, parts, partners, editedFrom, editedEnd, storedFrom, storedEnd)) {
      return true;
    }
    const BestReadings best = readBest(part, budget_);
    if (best.pastTheBound) {
      return readPastTheBound(part, editedFrom, storedFrom, edited_, outcomes, partners, budget_);
    }
    return partners.takeStretch(editedFrom, storedFrom, best.one, best.options);
  }

  // Stretch by stretch (array_stretches.h), where every changed stretch has a best reading
  // without a move; false where the whole must be read at once.
  bool readInStretches(const ShownKinds& kinds, StretchParts& parts, ArrayPartners& partners,
                       std::size_t editedFrom, std::size_t editedEnd, std::size_t storedFrom,
                       std::size_t storedEnd) {
    HeldBytes held(budget_);
    const std::vector<Stretch> stretches =
        stretchesOf(kinds, editedFrom, editedEnd, storedFrom, storedEnd, held);
    if (stretches.empty()) return false;
    for (std::size_t s = 0; s < stretches.size(); ++s) {
      const Stretch& stretch = stretches[s];
      if (stretch.unchanged) {
        for (std::size_t t = 0; t < stretch.editedEnd - stretch.editedFrom; ++t)
          partners.keep(stretch.editedFrom + t, stretch.storedFrom + t);
      } else if (!readStretch(parts, partners, stretch)) {
        return false;
      }
      // The separator after it.
      if (s + 1 < stretches.size()) partners.keep(stretch.editedEnd, stretch.storedEnd);
    }
    return true;
  }

  // A changed stretch's best readings, where one has no move; false where none has.
  bool readStretch(StretchParts& parts, ArrayPartners& partners, const Stretch& stretch) {
    const std::size_t n = stretch.editedEnd - stretch.editedFrom;
    const std::size_t m = stretch.storedEnd - stretch.storedFrom;
    // Nothing on one side, or one element over one other: the reading is plain, without a move.
    if (n == 0 || m == 0 || (n == 1 && m == 1)) {
      for (std::size_t t = 0; t < n; ++t) {
        partners.fix(stretch.editedFrom + t,
                     m == 0 ? Partner{} : Partner{Partner::Kind::kReplaced, stretch.storedFrom});
      }
      return true;
    }
    HeldBytes held(budget_);
    if (!held.take(kPartBytesForEachElement * (n + m))) return false;
    const ReadingPart part = parts.partOf(stretch.editedFrom, stretch.editedEnd, stretch.storedFrom,
                                          stretch.storedEnd, budget_);
    const BestReadings best = readBest(part, budget_);
    const std::size_t lengthsApart = n > m ? n - m : m - n;
    if (best.pastTheBound || best.outside != static_cast<std::int64_t>(lengthsApart)) return false;
    return partners.takeStretch(stretch.editedFrom, stretch.storedFrom, best.one, best.options);
  }

  const std::vector<JsonNode>& edited_;
  const StoredMembers& stored_;
  const ElementTrials& trials_;
  ReadingBudget& budget_;
};

}  // namespace

ElementPairing pairElements(const std::vector<JsonNode>& edited, const StoredMembers& stored,
                            const ElementTrials& trials) {
  ReadingBudget own(ReadingBudget::kFixedBytes);
  ReadingBudget& budget = trials.budget != nullptr ? *trials.budget : own;
  return ArrayReading(edited, stored, trials, budget).read();
}

}  // namespace zanfo::document_editor
