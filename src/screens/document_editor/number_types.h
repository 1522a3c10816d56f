#pragma once

#include <nlohmann/json.hpp>

namespace zanfo::document_editor {

// Gives each plain number of `edited` the numeric type that the value at the same place of
// `opened` had (the same member name in objects and in a code's scope, the same index in
// arrays), where that type holds the new value exactly: Int64 as {"$numberLong": "6"}, Double as
// a number with a fraction (3.0), Int32 as a plain integer, Decimal128 as {"$numberDecimal":
// text}. A number that type cannot hold (2.5 for an Int32, 2^53 + 1 for a Double), a value that
// was no number, and the numbers inside other typed values ($timestamp, $date, ...) keep the type
// their text gives. Answers whether it changed anything.
bool keepNumberTypes(nlohmann::ordered_json& edited, const nlohmann::ordered_json& opened);

}  // namespace zanfo::document_editor
