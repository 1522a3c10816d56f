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
//   double holds it exactly; an Int32 place takes an Int64 for a number beyond 32 bits; a number
//   with a fraction is a double;
// - Double: any number as a double, but a whole number beyond 2^53 that an Int64 holds keeps its
//   digits as an Int64.
//
// Elsewhere a whole number is an Int32, or an Int64 beyond 32 bits, and a number with a fraction
// or an exponent a double. A negative zero (-0, -0.0, -0e5) is the double -0.0 wherever no
// Decimal128 stood: no integer holds its sign.
//
// One rule for every number stored as a double: it is stored when the double reads back as the
// number typed, that is when the shortest text that reads back as that double (the text the
// editor shows for it) has the typed number's value; -0 keeps its sign. Else it is refused with
// what the double would hold ("... cannot be stored exactly: ..., and a double holds it as
// 1.2345678901234569e+23"). So 0.1 and 1e23 are stored and 0.10000000000000001 is not. A whole
// number beyond 64 bits where no double stores it, 1e400, and a Decimal128 beyond 34 digits are
// refused too. The answer says what is wrong, in words that follow the member's name; nothing is
// appended then.
std::optional<std::string> appendEditedNumber(bson_t& out, std::string_view key,
                                              std::string_view typed, bson_type_t openedType);

// The numeric type of a stored value (Int32, Int64, Double or Decimal128), or BSON_TYPE_EOD for
// any other value and for none.
bson_type_t numericTypeAt(const bson_iter_t* stored);

// The numeric type a number new in an array is typed as: that of its stored elements when they
// are all numbers of one type, so that a number added among them is one of them, else
// BSON_TYPE_EOD (a whole number an Int32, ...). `elements` iterates the stored array's elements
// (taken by reference: GCC notes an ABI change for passing its 128-byte alignment by value).
bson_type_t numberTypeOfNewElements(const bson_iter_t& elements);

}  // namespace zanfo::document_editor
