#pragma once

#include <cstddef>
#include <vector>

#include "screens/document_editor/array_reading/array_partners.h"
#include "screens/document_editor/array_reading/element_pairing.h"
#include "screens/document_editor/array_reading/stored_outcomes.h"

namespace zanfo::document_editor {

// What the best readings store, compared: the pairing of one best reading where every best
// reading stores the same bytes. Where they differ: with no element kept in any reading
// (`keptInAll` 0) and arrays of different lengths, every element new; else where a best reading
// cannot store an element, that element's reason; else a refusal that names the first element
// stored differently (refusal_words.h), `storedKind` telling copies apart for its words.
ElementPairing verdictOf(ArrayPartners& partners, StoredOutcomes& outcomes, std::size_t keptInAll,
                         std::size_t storedCount, const std::vector<int>& storedKind);

}  // namespace zanfo::document_editor
