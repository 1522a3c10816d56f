#include "editor/core/diff/line_hash.h"

namespace zanfo::editor {
namespace {

constexpr std::int64_t offsetBasis = 2166136261;
constexpr double prime = 16777619.0;

std::int32_t low32(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

}  // namespace

std::int64_t hashLine(std::string_view line) {
  std::int64_t hash = offsetBasis;
  for (const char byte : line) {
    const std::int32_t mixed =
        low32(hash) ^ static_cast<std::int32_t>(static_cast<unsigned char>(byte));
    // Below 2^55 in magnitude, so the rounded product is an exact integer that fits.
    const double product = static_cast<double>(mixed) * prime;
    hash = low32(static_cast<std::int64_t>(product));
  }
  return hash;
}

}  // namespace zanfo::editor
