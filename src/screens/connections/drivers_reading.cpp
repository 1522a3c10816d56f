/*
 * Cuts a connection string into byte positions at the driver's separators, copying no text. Each
 * scan is bounded by an earlier result, so their order counts: the slash limits the search for
 * "@", and that "@" the search for ":".
 */
#include "screens/connections/drivers_reading.h"

#include <algorithm>

#include "screens/connections/connection_string_layout.h"

namespace zanfo::connections {

DriversReading driversReading(std::string_view uri) {
  constexpr std::size_t kNone = std::string_view::npos;
  DriversReading parts;
  parts.afterScheme = uri.find("://") + 3;
  parts.slash = std::min(findUnescaped(uri, parts.afterScheme, uri.size(), "/"), uri.size());
  parts.userInfoEnd = findUnescaped(uri, parts.afterScheme, parts.slash, "@");
  if (parts.userInfoEnd != kNone) {
    parts.passwordColon = findUnescaped(uri, parts.afterScheme, parts.userInfoEnd, ":");
  }
  parts.hostsBegin = parts.userInfoEnd == kNone ? parts.afterScheme : parts.userInfoEnd + 1;
  parts.optionsBegin =
      parts.slash == uri.size()
          ? uri.size()
          : std::min(findUnescaped(uri, parts.slash + 1, uri.size(), "?"), uri.size());
  if (parts.optionsBegin == uri.size()) return parts;
  // An "&" at the very end adds no option, while "a&&b" gives three, the middle one empty with
  // begin, keyEnd and end equal.
  for (std::size_t begin = parts.optionsBegin + 1; begin < uri.size();) {
    const std::size_t end = std::min(findUnescaped(uri, begin, uri.size(), "&"), uri.size());
    parts.options.push_back({begin, std::min(findUnescaped(uri, begin, end, "="), end), end});
    begin = end + 1;
  }
  return parts;
}

}  // namespace zanfo::connections
