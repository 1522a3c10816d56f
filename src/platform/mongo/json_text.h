#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zanfo::platform {

// Appends `text` as a JSON string literal, quotes included. Quotes, backslashes and control
// characters are escaped; a byte that does not belong to a well-formed UTF-8 sequence is written
// as the escape \ufffd (U+FFFD), so the output is always valid JSON and valid UTF-8 whatever the
// input holds. A real U+FFFD is written as its own bytes, so "\ufffd" in the output always marks
// a replaced byte.
void appendJsonString(std::string& out, std::string_view text);

// The bytes appendJsonString appends for `text`, counted without writing them.
std::size_t jsonStringLength(std::string_view text);

}  // namespace zanfo::platform
