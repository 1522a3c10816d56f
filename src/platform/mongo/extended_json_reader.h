#pragma once

#include <bson/bson.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/json_tree.h"

namespace zanfo::platform {

// Appends the members of a JSON object that has already been read (within the nesting limit of
// json_reading.h) to `out`, reading extended JSON as libbson does: an object whose first member
// names a type ("$oid", "$numberLong", "$date", "$binary", "$regularExpression", "$code", ...,
// and the older "$regex"/"$options" and "$binary"/"$type" forms) is that type's value, any other
// object an embedded document; integers are Int32 where they fit, else Int64; other numbers are
// doubles. Arrays and code with scope are built here, element by element, so that each holds
// exactly its values (libbson's own reader gives code values inside arrays keys that are not
// their index). A date may give its offset from UTC as "+02:00", the form extended JSON writes,
// which libbson's reader takes only as "+0200". Answers false with the reason in words in
// `failure` for a value that no BSON type holds (a member name with a NUL character, a number
// beyond 64 bits, a malformed type object, see typed_value_forms.h) or that libbson would store
// as another value than the text says (see typed_value_checks.h).
bool appendExtendedJson(bson_t& out, const nlohmann::ordered_json& object, std::string& failure);

// The same for one value, appended under `key`.
bool appendExtendedJsonValue(bson_t& out, std::string_view key, const nlohmann::ordered_json& value,
                             std::string& failure);

// The same for a text already read as a typed tree (json_tree.h), without reading the text again:
// each number is the value the JSON reader makes of its text, a repeated name holds its last value
// at its first place, as the reader keeps it. A number beyond a double's range has no value here,
// which no BSON type takes: a caller that would say so in its own words looks for one first.
bool appendExtendedJson(bson_t& out, const JsonNode& object, std::string& failure);
bool appendExtendedJsonValue(bson_t& out, std::string_view key, const JsonNode& value,
                             std::string& failure);

}  // namespace zanfo::platform
