#pragma once

#include <cstddef>

#include "screens/document_editor/array_reading/array_partners.h"
#include "screens/document_editor/array_reading/reading_part.h"

namespace zanfo::document_editor {

// The reading of a stretch past the search's bound (its elements from `editedFrom` and
// `storedFrom` in the whole arrays): elements that show a value whose stored elements are alike
// in bytes are kept wherever they stand, and between anchors (values that stand once on each
// side, in the order both keep) each gap's changed elements replace its left-overs in order.
// False, where a gap holds more or fewer changed elements than left-overs, or an element's value
// stands on both sides but not as often: which stored element it stands for is not known.
bool readGapByGap(const ReadingPart& part, std::size_t editedFrom, std::size_t storedFrom,
                  ArrayPartners& partners);

}  // namespace zanfo::document_editor
