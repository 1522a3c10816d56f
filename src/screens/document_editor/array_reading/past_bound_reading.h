#pragma once

#include <cstddef>
#include <vector>

#include "platform/json_tree.h"
#include "screens/document_editor/array_reading/array_partners.h"
#include "screens/document_editor/array_reading/reading_budget.h"
#include "screens/document_editor/array_reading/reading_part.h"
#include "screens/document_editor/array_reading/stored_outcomes.h"

namespace zanfo::document_editor {

// The reading of a stretch past the search's bound (its elements from `editedFrom` and
// `storedFrom` in the whole arrays), where every value stands as often on both sides: the
// readings with the fewest moves are the longest runs of pairs in order (longest_runs.h), each
// with the elements it leaves outside paired among themselves in any order. An element kept among
// stored elements of its value alike in bytes stores their bytes in every reading; any other
// (changed, or kept where its value's stored elements differ in bytes) stores what it stores
// over each partner such a reading gives it: the stored elements of its value, or left-overs, that
// a longest run pairs it with, and where some longest run leaves it outside, each that such a run
// leaves outside as well (and new, where changed elements outnumber left-overs). Its partners are
// put in `partners`, the nearest for each thing it could store, so that the verdict stores the
// bytes where they agree and names the element and two true partners where they differ.
// False, with nothing decided, where a value stands more often on one side, the budget runs out,
// or telling which elements a longest run leaves outside together takes more than its bound (eight
// times what reading the runs took, and some four million words of rows besides): which stored
// element an element stands for is not known.
bool readPastTheBound(const ReadingPart& part, std::size_t editedFrom, std::size_t storedFrom,
                      const std::vector<platform::JsonNode>& edited, StoredOutcomes& outcomes,
                      ArrayPartners& partners, ReadingBudget& budget);

}  // namespace zanfo::document_editor
