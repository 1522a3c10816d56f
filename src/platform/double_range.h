#pragma once

#include <string>
#include <string_view>

// The one reading of a JSON number as a double, the one rule for a number that no double holds,
// and the texts that say a number is beyond what its type holds, for every reader of typed texts
// (filters, edited documents) and the extended JSON reader alike.

namespace zanfo::platform {

// The double that `number`, a JSON number, reads as, with "." as the decimal point whatever the
// process's locale (strtod follows LC_NUMERIC, under which "1.5" may read as 1): the nearest
// double, or an infinity beyond a double's range.
double readDouble(std::string_view number);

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
