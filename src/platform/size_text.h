#pragma once

#include <cstdint>
#include <string>

namespace zanfo::platform {

// A size in megabytes (of 2^20 bytes) as messages give it: one decimal, rounded up so that a size
// just over a bound never reads as the bound itself, and no decimal when there is none to give.
// "16 MB", "16.1 MB", "256 MB".
inline std::string megabytesText(std::int64_t bytes) {
  constexpr std::int64_t kMegabyte = std::int64_t{1} << 20;
  const std::int64_t tenths = (bytes * 10 + kMegabyte - 1) / kMegabyte;
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) {
    text += '.';
    text += static_cast<char>('0' + tenths % 10);
  }
  text += " MB";
  return text;
}

}  // namespace zanfo::platform
