#pragma once

#include <cstdint>
#include <optional>

#include "platform/json_tree.h"

namespace zanfo::document_editor {

// How much a changed object or array has in common with a stored one as the editor showed it:
// for two objects the members with an equal name and value, for two arrays the length of the
// longest common run of elements that are the same (sameJson), in order but not necessarily side
// by side; 0 for any other two. None where
// the two arrays are too far apart to search within the bound.
std::optional<std::int64_t> resemblance(const platform::JsonNode& edited,
                                        const platform::JsonNode& stored);

}  // namespace zanfo::document_editor
