#pragma once

// Comparing values as the editor shows them, by the oracle's own rules.

#include <cstddef>

#include "platform/json_tree.h"

namespace zanfo::fuzzing {

// Whether two JSON values are the same value as the editor shows it: whole numbers by their
// digits, other numbers as the doubles they read as (sign of zero included), strings and names
// exactly, objects member by member in order.
bool sameShown(const platform::JsonNode& a, const platform::JsonNode& b);

// A hash that agrees with sameShown.
std::size_t shownHash(const platform::JsonNode& node);

}  // namespace zanfo::fuzzing
