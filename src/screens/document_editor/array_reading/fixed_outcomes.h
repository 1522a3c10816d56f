#pragma once

#include <cstddef>
#include <vector>

#include "platform/json_tree.h"
#include "screens/document_editor/array_reading/array_partners.h"
#include "screens/document_editor/array_reading/reading_part.h"
#include "screens/document_editor/array_reading/stored_outcomes.h"

namespace zanfo::document_editor {

// Outcomes fixed by the counts alone: where every element of a stretch (its elements from
// `editedFrom` and `storedFrom` in the whole arrays) stores the same whichever stored element of
// the stretch it could stand for in any reading, no search is needed: its partners are put in
// `partners` and the answer is true. False, with nothing put, where some element could store
// otherwise.
bool readByCounts(const ReadingPart& part, std::size_t editedFrom, std::size_t storedFrom,
                  const std::vector<platform::JsonNode>& edited, StoredOutcomes& outcomes,
                  ArrayPartners& partners);

}  // namespace zanfo::document_editor
