#pragma once

#include <cstdint>
#include <string>

namespace zanfo::bench {

// A pretty-printed JSON text of about the given size and line count, the same on every call.
std::string makeJsonText(std::int64_t bytes, std::int64_t lines);

// About the given number of megabytes in lines of 40 bytes on average, built once per size.
const std::string& jsonTextOfMegabytes(std::int64_t megabytes);

// 10 MB in 250,000 lines, built once.
const std::string& largeJsonText();

}  // namespace zanfo::bench
