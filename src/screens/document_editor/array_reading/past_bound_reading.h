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
// `storedFrom` in the whole arrays), where every value stands as often on both sides and its
// stored elements are alike in bytes: the kept elements store their bytes in every reading, and
// each changed element stores what it stores over every partner a reading with the fewest moves
// may give it (longest_runs.h): the left-overs a longest run pairs it with, and where some
// longest run leaves it outside, every left-over (and new, where changed elements outnumber
// them). Its partners are put in `partners`, one for each thing it could store, so that the
// verdict stores the bytes where they agree and names the element where they differ.
// False, with nothing decided, where a value stands more often on one side, its stored elements
// differ in bytes, or the budget runs out: which stored element an element stands for is not
// known.
bool readPastTheBound(const ReadingPart& part, std::size_t editedFrom, std::size_t storedFrom,
                      const std::vector<platform::JsonNode>& edited, StoredOutcomes& outcomes,
                      ArrayPartners& partners, ReadingBudget& budget);

}  // namespace zanfo::document_editor
