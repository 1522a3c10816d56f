#pragma once

#include <bson/bson.h>

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json_tree.h"
#include "screens/document_editor/array_reading/reading_budget.h"
#include "screens/document_editor/stored_members.h"

namespace zanfo::document_editor {

// The stored element that one edited element of an array stands for.
struct ElementPair {
  static constexpr std::size_t kNew = std::numeric_limits<std::size_t>::max();
  std::size_t stored = kNew;      // its index among the stored elements, or kNew
  bool keepsStoredBytes = false;  // kept: stored with that stored element's bytes as they are
};

struct ElementPairing {
  std::vector<ElementPair> pairs;  // one for each edited element
  // Empty, or why the array cannot be saved, in words that follow the array's name; `pairs` are
  // then not given.
  std::string refusal;
};

// How a changed edited element would be stored over a stored one, which the reading compares
// without building the array.
struct ElementTrials {
  // Its type byte and value bytes over stored element `stored` (ElementPair::kNew: as a new
  // element); where it would be refused there, the refusal (refusedOutcome), so that refusals
  // for different reasons are different outcomes; none where it was not tried (trying has a
  // bound).
  std::function<std::optional<std::string>(std::size_t edited, std::size_t stored)> storedAs;
  // The numeric type a number new in this array is typed as (numberTypeOfNewElements).
  bson_type_t newNumberType = BSON_TYPE_EOD;
  // What the reading may hold at once, shared by the arrays of one top-level member of the save,
  // nested ones included, and sized by that member's stored bytes; null: a budget of its own.
  ReadingBudget* budget = nullptr;
};

// What a trial stores where the element is refused: a 0 byte, which starts no stored value (no
// type is 0), then the reason in words.
inline std::string refusedOutcome(std::string_view reason) {
  std::string outcome(1, '\0');
  outcome += reason;
  return outcome;
}
inline bool isRefusedOutcome(std::string_view outcome) {
  return !outcome.empty() && outcome.front() == '\0';
}

// The refusals of pairElements, after the array's name. Past the reading's bounds (step 5 below)
// the words go on to name the elements it could not read and a size of step that is always read
// (refusal_words.h): kEditsAlwaysRead elements inserted, removed or changed. The hunt
// (fuzz/save_hunt.h) refuses none of its hardest shape, six values in no order, at 28 or fewer,
// and a few from 29 on; the words keep a margin.
inline constexpr char kTooManyChangesToPair[] =
    "too many changes in one array to tell which elements moved; save it in smaller steps";
inline constexpr std::size_t kEditsAlwaysRead = 24;
// What to do where the best readings store an element differently; the words before it say what
// each would store (refusal_words.h).
inline constexpr char kWhatToDoWhenUntold[] =
    "change elements in place in one save, and insert, remove or move elements in another";
// Where the element is left as shown in every best reading but the stored elements it could
// keep show alike and are stored differently (strings that are not UTF-8): no split of the save
// tells them apart, a change does.
inline constexpr char kWhatToDoWithLookAlikes[] =
    "which show alike but are stored differently; first change one of them in place and save, "
    "so that they show differently";

// Reads an edited array against the stored array it was shown from: which stored element each
// edited element stands for. The reading (written out with its examples in fuzz/README.md, where
// the save_path oracle checks it on its own):
//
// An edited element shows a stored one when it reads back as the value the editor wrote for it.
// 1. Kept: for each shown value, the fewer of its counts on the two sides are kept, each with a
//    stored element of that value; a kept element keeps that element's bytes wherever it stands.
// 2. The other edited elements are changed, the other stored ones left over: as many changed
//    elements as there are left-overs (all, when fewer) replace one each and are built against
//    it; the rest are new (a number new among stored numbers of one type takes that type), and
//    the left-overs no changed element replaces are removed.
// 3. The best readings have the fewest moves (pairs less the longest run of them in stored
//    order), then the most in common (members with an equal name and value, or the longest
//    common run of elements, of replaced objects and arrays).
// 4. Where every best reading stores the same bytes, they are stored, or the element they all
//    refuse for one reason is refused with it (a refusal is what a reading stores: refusals for
//    different reasons differ). Where they differ: with no element kept and lengths that differ,
//    every element is new; else where a best reading cannot store an element, the first such
//    element is refused with its reason; else refused, naming the first element stored
//    differently and what to do (kWhatToDoWhenUntold, or kWhatToDoWithLookAlikes where it is
//    kept in every best reading).
// 5. Equal elements at both ends that nothing could tell apart are kept in place first. Where
//    every reading stores the same bytes, that is stored without a search. Where the rest can be
//    cut at values that stand once on each side into stretches whose best readings make the
//    whole one's (array_stretches.h), each stretch is read on its own. Else the rest is read
//    exactly within a bound (best_readings.h). Past it, the rest is read only where every value
//    stands as often on both sides, and stored only where every reading with the fewest moves
//    (members in common are not weighed) stores the same bytes: a reading with the fewest moves
//    is a longest run of pairs in order with the rest paired among themselves, so an element
//    stands for a stored one some longest run pairs it with, or, where some longest run leaves
//    it outside, one that the same run leaves outside (or is new, where changed elements
//    outnumber left-overs). Where those store it differently, the refusal of step 4 names it
//    and two such partners; where the rest cannot be read so within the bounds, or the reading's
//    budget runs out, the save is refused (kTooManyChangesToPair), naming the elements it could
//    not read.
//
// One file for each step: shown_kinds.h (values shown, equal ends), fixed_outcomes.h (outcomes
// fixed by the counts), array_stretches.h (stretch by stretch), best_readings.h (the search),
// past_bound_reading.h and longest_runs.h (past the bound; the longest runs also bound the
// search), reading_verdict.h and refusal_words.h (what they store).
ElementPairing pairElements(const std::vector<platform::JsonNode>& edited,
                            const StoredMembers& stored, const ElementTrials& trials);

}  // namespace zanfo::document_editor
