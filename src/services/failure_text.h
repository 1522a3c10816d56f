#pragma once

#include <string>
#include <string_view>

namespace zanfo::services {

// A failure's message, or `fallback` when it has none.
inline std::string messageOr(const std::string& message, const char* fallback) {
  return message.empty() ? std::string(fallback) : message;
}

// Whether `filterText` is a JSON object with at least one member: update and delete send no
// other filter, so that no write can reach whichever document the server finds first.
bool isSelectiveFilter(const std::string& filterText);

// Whether a filter text holds nothing but spaces, tabs and line breaks: a find reads it as the
// empty filter.
bool isBlankFilter(std::string_view filterText);

}  // namespace zanfo::services
