#include "native_view/src/text_renderer/number_fields.h"

#include <limits>

namespace zanfo::native_view::text_renderer {
namespace {

// Reads a run of decimal digits that makes up the whole field, refusing values above limit.
std::optional<std::uint64_t> read_digits(std::string_view digits, std::uint64_t limit) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (limit - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

std::optional<std::int32_t> read_line_number(std::string_view field) {
  bool negative = false;
  if (!field.empty() && (field.front() == '+' || field.front() == '-')) {
    negative = field.front() == '-';
    field.remove_prefix(1);
  }
  // The negative range reaches one further than the positive one.
  const std::uint64_t limit =
      static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) + (negative ? 1 : 0);
  const auto magnitude = read_digits(field, limit);
  if (!magnitude) return std::nullopt;
  const auto wide = static_cast<std::int64_t>(*magnitude);
  return static_cast<std::int32_t>(negative ? -wide : wide);
}

std::uint64_t read_column(std::string_view field) {
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  return read_digits(field, std::numeric_limits<std::uint64_t>::max()).value_or(0);
}

}  // namespace zanfo::native_view::text_renderer
