#pragma once

#include <string>
#include <vector>

namespace zanfo::testsupport {

// Splits a dotted field path ("a.b.0.c") into its parts; empty parts stay, for callers to refuse.
inline std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = path.find('.', start);
    parts.push_back(path.substr(start, dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

}  // namespace zanfo::testsupport
