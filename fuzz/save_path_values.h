#pragma once

// What the save_path target knows of values: the JSON the editor shows for a stored value, the
// text of an edited tree, and whether a stored value says what the user typed.

#include <bson/bson.h>

#include <optional>
#include <string>

#include "platform/json_tree.h"

namespace zanfo::fuzzing {

// The stored value as the editor shows it: written by the application's writer, read back.
std::optional<platform::JsonNode> shownJson(const bson_iter_t& value);

// A tree's JSON text, its numbers as they were typed.
void writeJson(std::string& out, const platform::JsonNode& node);

// A value's type and bytes as stored, its name aside.
std::string valueBytes(const bson_iter_t& value);

// Whether a stored value is what `typed` says: a number of the same value in any numeric type
// (-0 and 0 alike, where an integer has no sign), a typed value ({"$date": ...}) as the extended
// JSON reader reads it, a string or a name as the editor shows it, objects and arrays member by
// member.
bool meansTyped(const platform::JsonNode& typed, const bson_iter_t& stored);

}  // namespace zanfo::fuzzing
