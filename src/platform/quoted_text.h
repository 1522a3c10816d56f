#pragma once

#include <string>
#include <string_view>

namespace zanfo::platform {

// A name or a value in double quotes, as a message quotes it: a NUL character is written \u0000,
// as JSON writes it, since a raw one would cut the message where it is shown.
std::string inQuotes(std::string_view text);

}  // namespace zanfo::platform
