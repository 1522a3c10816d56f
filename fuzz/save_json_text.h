#pragma once

#include <string>

#include "platform/json_tree.h"

namespace zanfo::fuzzing {

// A tree's JSON text, compact, its numbers as they were typed.
void writeJson(std::string& out, const platform::JsonNode& node);

}  // namespace zanfo::fuzzing
