#pragma once

#include <cstdint>
#include <string_view>

namespace zanfo::editor {

// The hash that lets the diff compare two lines' texts only when it agrees. FNV-1a over the
// line's bytes, each step's product taken in double precision and cut to a signed 32-bit value;
// the empty line keeps the offset basis 2166136261 itself. The exact values are part of the
// interface: any other implementation of these rules gives the same ones.
std::int64_t hashLine(std::string_view line);

}  // namespace zanfo::editor
