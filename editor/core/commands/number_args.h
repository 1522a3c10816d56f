#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace zanfo::editor::editing {

// A line or column number from a command's arguments, held to [low, high] and rounded down;
// nothing for a missing or non-finite number, which the command then ignores.
inline std::optional<std::int64_t> heldNumber(const std::optional<double>& number, std::int64_t low,
                                              std::int64_t high) {
  if (!number || !std::isfinite(*number)) return std::nullopt;
  // Held while still a double, so that no huge number overflows the conversion.
  const double held =
      std::clamp(std::floor(*number), static_cast<double>(low), static_cast<double>(high));
  return static_cast<std::int64_t>(held);
}

}  // namespace zanfo::editor::editing
