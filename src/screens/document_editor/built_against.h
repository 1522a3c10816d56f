#pragma once

#include <bson/bson.h>

#include <string>

#include "platform/json_tree.h"

namespace zanfo::document_editor {

// What the bytes of a changed value depend on in the stored value it is built against
// (value_merge.h), so that a reading can tell which of the stored values it could stand for
// would store it alike without building it over each:
enum class BuiltAgainst {
  kNothing,      // a string, a boolean, null: stored as typed anywhere
  kNumericType,  // a number: the numeric type at its place
  kLookAlike,    // a typed value: refused over an embedded document that JSON shows as one
  kCode,         // code with its scope: merged with stored code, refused over a look-alike
  kDocument,     // an object: merged member by member with a stored embedded document
  kArray,        // an array: read element by element against a stored array
};
BuiltAgainst builtAgainstOf(const platform::JsonNode& edited);

// A key of the stored value (null: none, a new element) for what `against` depends on: two
// stored values with the same key store a changed value alike. `newNumberType` is the numeric
// type a number new in the array takes (see numberTypeOfNewElements).
std::string builtAgainstKey(BuiltAgainst against, const bson_iter_t* stored,
                            bson_type_t newNumberType);

// A stored value's type byte and value bytes: what tells whether two values are stored alike.
std::string storedValueBytes(const bson_iter_t& stored);

}  // namespace zanfo::document_editor
