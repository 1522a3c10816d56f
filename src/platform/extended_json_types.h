#pragma once

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/json_tree.h"

namespace zanfo::platform {

// The first member names that make a JSON object one value of a BSON type in extended JSON, as
// libbson's reader takes them (the current forms and the older "$regex"/"$options" and
// "$binary"/"$type" ones). Any other object is an embedded document.
inline constexpr std::string_view kBsonTypeKeys[] = {
    "$binary", "$code",          "$date",         "$dbPointer",         "$maxKey",
    "$minKey", "$numberDecimal", "$numberDouble", "$numberInt",         "$numberLong",
    "$oid",    "$options",       "$regex",        "$regularExpression", "$scope",
    "$symbol", "$timestamp",     "$type",         "$undefined",         "$uuid"};

// Whether an object whose first member has this name stands for one value of a BSON type.
inline bool isBsonTypeKey(std::string_view name) {
  return std::find(std::begin(kBsonTypeKeys), std::end(kBsonTypeKeys), name) !=
         std::end(kBsonTypeKeys);
}

// Whether the server reads an object whose first member has this name as an operator where a
// filter's value stands. A wider rule than the type keys, all of which it holds: the server takes
// any name that starts with "$" so, whether or not extended JSON gives it a type.
inline bool isOperatorName(std::string_view name) {
  return name.starts_with('$');
}

// Whether `value` is an object that stands for one value of a BSON type: as the reader gets it,
// and as the user typed it.
inline bool namesBsonType(const nlohmann::ordered_json& value) {
  return value.is_object() && !value.empty() && isBsonTypeKey(value.begin().key());
}
inline bool namesBsonType(const JsonNode& value) {
  return value.isObject() && !value.members.empty() && isBsonTypeKey(value.members[0].name);
}

// Whether `value` is {"$code": text, "$scope": object}, in either order.
inline bool isCodeWithScope(const nlohmann::ordered_json& value) {
  if (!value.is_object() || value.size() != 2) return false;
  const auto code = value.find("$code");
  const auto scope = value.find("$scope");
  return code != value.end() && scope != value.end() && code->is_string() && scope->is_object();
}
inline bool isCodeWithScope(const JsonNode& value) {
  if (!value.isObject() || value.members.size() != 2) return false;
  const JsonNode* code = value.find("$code");
  const JsonNode* scope = value.find("$scope");
  return code != nullptr && scope != nullptr && code->isString() && scope->isObject();
}

}  // namespace zanfo::platform
