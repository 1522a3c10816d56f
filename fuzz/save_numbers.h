#pragma once

// What a save stores for a number the user typed, by the rules of the document editor, read by
// this target on its own: the save path's reader of numbers is what it checks, and sharing one
// would let a fault in it agree with itself.

#include <bson/bson.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zanfo::fuzzing {

// A number's exact value: digits × 10^exponent, without leading or trailing zeros (none for
// zero), and its sign, zero's too.
struct Decimal {
  bool negative = false;
  std::string digits;
  std::int64_t exponent = 0;

  bool operator==(const Decimal&) const = default;
};

// Reads a JSON number or a Decimal128's text ("1.10", "-1.2E+6000"); none for "NaN" and others.
std::optional<Decimal> decimalOf(std::string_view text);

// The value a stored Decimal128 holds (a significand beyond 34 digits is zero); none for NaN
// and infinities.
std::optional<Decimal> decimalOf(const bson_decimal128_t& value);

// Where a number is typed: the numeric type of the stored value at its place, or none (a new
// value, or one over a value that is no number).
enum class NumberPlace { kNone, kInt32, kInt64, kDouble, kDecimal128 };

NumberPlace numberPlaceOf(bson_type_t storedType);

// What a save may store for a number typed at a place, and whether it may refuse it.
struct NumberOutcomes {
  std::vector<std::string> values;         // each a type byte and the value's bytes
  std::optional<Decimal> anyDecimal128Of;  // any Decimal128 that holds this value is right too
  bool refusable = false;

  bool allows(const bson_iter_t& stored) const;
};

// The rules: a Decimal128 place keeps every digit and the exponent; an integer place takes a whole
// number (also one written with a fraction of zeros that a double holds exactly), an Int32 place
// an Int64 beyond 32 bits; a Double place takes a whole number beyond 2^53 as an Int64; with no
// numeric type a whole number is an Int32, or an Int64 beyond 32 bits. A typed negative zero is a
// double -0.0 wherever no Decimal128 stood, an integer place included: no integer keeps the sign.
// Anything else is a double when the shortest text of that double has the typed value, sign of
// zero included; else it is refused.
NumberOutcomes outcomesOf(std::string_view typed, NumberPlace place);

}  // namespace zanfo::fuzzing
