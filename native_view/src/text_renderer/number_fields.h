#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zanfo::native_view::text_renderer {

// The two ways the plain-text formats write a number. Both are strict and never overflow.

// A line number or severity: an optional "+" or "-", then one or more decimal digits and nothing
// else (no blanks, no "\r"), within the signed 32-bit range. Anything else is unreadable.
std::optional<std::int32_t> read_line_number(std::string_view field);

// A column: an optional "+", then one or more decimal digits and nothing else, within 64 bits.
// Anything else, "-" included, reads as 0.
std::uint64_t read_column(std::string_view field);

}  // namespace zanfo::native_view::text_renderer
