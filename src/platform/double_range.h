#pragma once

#include <string>
#include <string_view>

// The one rule for a JSON number that no double holds, and the one text that says so, for every
// reader of typed texts (filters, edited documents) and the extended JSON reader alike.

namespace zanfo::platform {

// Whether `number` is a number as JSON writes it, and beyond what a double holds in magnitude
// (1e400, -1e400), read with "." as the decimal point whatever the process's locale. A number too
// small for a double (1e-400) is not: it reads as zero. Nor is a text that is no JSON number
// ("1.e400", "1e400x", "inf").
bool isBeyondDouble(std::string_view number);

// "the number 1e400 is beyond what a double holds"
std::string beyondDoubleReason(std::string_view number);

// "9223372036854775808 is beyond the range of a 64-bit integer", for a whole number that an
// integer would have to hold.
std::string beyondInt64Reason(std::string_view number);

}  // namespace zanfo::platform
