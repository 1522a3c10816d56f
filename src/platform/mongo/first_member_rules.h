#pragma once

#include <bson/bson.h>

// What a stored embedded document stands for elsewhere, by its first member's name (the rules
// themselves are in extended_json_types.h).

namespace zanfo::platform {

// Whether `value` is an embedded document that its JSON text would not read back as: extended
// JSON reads it as a typed value, since its first member's name is a BSON type key.
bool readsAsTypedValue(const bson_iter_t& value);

// Whether `value` is an embedded document that the server reads as an operator where a filter's
// value stands, since its first member's name starts with "$".
bool readsAsOperator(const bson_iter_t& value);

}  // namespace zanfo::platform
