#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace zanfo::platform {

// What is wrong with an extended JSON object that names a BSON type, where libbson's reader
// would take it but store another value than the text says: a timestamp's "t" or "i" beyond 32
// bits (kept modulo 2^32), a binary subtype of more than two hexadecimal digits (cut to two), a
// regular expression option that is none of "ilmsux" (dropped), a date whose day, hour, minute
// or second does not exist (2024-02-30 taken for 2024-03-01) or whose count of milliseconds is
// beyond 64 bits (kept modulo 2^64), code or a DBPointer's collection with a NUL character (cut
// there), a double's text that is no number (its first digits kept, or 0) or that a double holds
// only as 0 ("1e-400"), and a Decimal128's text that is no number (stored as NaN). Nothing for
// any other object, which libbson reads as the text says or refuses itself.
std::optional<std::string> typedValueProblem(const nlohmann::ordered_json& object);

}  // namespace zanfo::platform
