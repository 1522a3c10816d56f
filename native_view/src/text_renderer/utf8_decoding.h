#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/text_cells.h"

namespace zanfo::native_view::text_renderer {

// Characters are decoded by zanfo::decodeUtf8At (base/text_cells.h): a byte that does not begin a
// well-formed sequence is one character of its own, U+FFFD.

bool is_valid_utf8(std::string_view text);

// Appends the UTF-8 bytes of a scalar value (below 0x110000, not a surrogate).
void append_utf8(std::string& out, std::uint32_t code_point);

}  // namespace zanfo::native_view::text_renderer
