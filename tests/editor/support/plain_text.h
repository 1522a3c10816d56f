#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zanfo::editor::testing {

// A pretty-printed JSON document of about `bytes`: one member a line, the same value on each.
inline std::string prettyJsonOfBytes(std::size_t bytes) {
  std::string text = "{\n";
  for (int i = 0; text.size() < bytes; ++i)
    text += "  \"key" + std::to_string(i) + "\": \"a value of some length\",\n";
  text += "  \"last\": 0\n}";
  return text;
}

// The offsets at which the lines of a plain string start.
inline std::vector<std::int64_t> lineStartsOf(const std::string& text) {
  std::vector<std::int64_t> starts{0};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') starts.push_back(static_cast<std::int64_t>(i) + 1);
  }
  return starts;
}

}  // namespace zanfo::editor::testing
