#pragma once

#include <cstddef>

// The one way hashes of several parts are combined, for every layer that keys a table by a
// value made of parts: standard C++ only, so the editor, the native view and the application
// share it without depending on one another.

namespace zanfo {

// Mixes `value` into `hash`, so that the parts' order counts.
inline void mixHash(std::size_t& hash, std::size_t value) {
  hash ^= value + 0x9e3779b97f4a7c15u + (hash << 6) + (hash >> 2);
}

}  // namespace zanfo
