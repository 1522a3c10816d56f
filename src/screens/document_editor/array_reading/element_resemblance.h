#pragma once

#include <cstdint>
#include <optional>

#include "platform/json_tree.h"
#include "screens/document_editor/array_reading/reading_budget.h"

namespace zanfo::document_editor {

// How much a changed object or array has in common with a stored one as the editor showed it:
// for two objects the members with an equal name and value, for two arrays the length of the
// longest common run of elements that are the same (sameJson), in order but not necessarily side
// by side; 0 for any other two. Two arrays are compared exactly while they differ in at most 256
// elements, or while their lengths multiplied stay within kMostNestedPairs; none past that, or
// where `budget` has no room for the comparison's rows (longest_runs.h).
std::optional<std::int64_t> resemblance(const platform::JsonNode& edited,
                                        const platform::JsonNode& stored, ReadingBudget& budget);

// 2^28: two arrays of 16,384 elements each.
inline constexpr std::int64_t kMostNestedPairs = std::int64_t{1} << 28;

}  // namespace zanfo::document_editor
