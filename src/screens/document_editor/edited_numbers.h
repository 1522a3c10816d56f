#pragma once

#include <bson/bson.h>

#include <optional>
#include <string>
#include <string_view>

namespace zanfo::document_editor {

// Appends a number the user typed (its text as typed, see platform::JsonNode) under `key`, as the
// value it says, in the numeric type that the value at the same place of the opened document had
// (`openedType`, or BSON_TYPE_EOD where there was no number) wherever that type holds it:
//
// - Decimal128: the text as libbson's Decimal128 reader takes it, every digit and the exponent
//   kept (1.10 stays 1.10);
// - Int32 and Int64: a whole number, also one written with a fraction of zeros (9.0) when a
//   double holds it exactly; an Int32 place takes an Int64 for a number beyond 32 bits;
// - Double: any number, a whole one up to 2^53 as a double; beyond 2^53 a whole number that an
//   Int64 holds keeps its digits as an Int64, and one beyond 64 bits is the double nearest to it.
//
// Elsewhere a whole number is an Int32, or an Int64 beyond 32 bits, and a number with a fraction
// or an exponent a double. Nothing is rounded quietly: a number that its type would hold only as
// another value (a whole number beyond 64 bits, 12345678901234567.5 as a double, 1e-400, a
// Decimal128 beyond 34 digits) is refused, and the answer says what is wrong with it, in words
// that follow the member's name; nothing is appended then.
std::optional<std::string> appendEditedNumber(bson_t& out, std::string_view key,
                                              std::string_view typed, bson_type_t openedType);

}  // namespace zanfo::document_editor
