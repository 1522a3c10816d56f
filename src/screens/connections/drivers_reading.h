#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// Where libmongoc 1.23 puts the parts of a connection string, read with its own separators and
// escapes: a raw "\" escapes the byte after it, and every scan starts where the driver starts
// the same scan, so both agree on which bytes are escaped. Pure text work in one pass;
// positions count bytes. A string the driver refuses still has these parts.
//
// After "://": the user information up to the first "@" before the first "/" (U), its user name
// up to its first ":", the host list from there (or from "://") up to that "/", the database
// name up to the first "?" after it, and the options behind that "?", split at "&" alone, each
// option's name up to its first "=". Without a "/" the driver reads no options.

namespace zanfo::connections {

// One option as the driver splits them: [begin, end), its name [begin, keyEnd).
struct DriversOption {
  std::size_t begin = 0;
  std::size_t keyEnd = 0;  // its first "=", or `end` where it has none
  std::size_t end = 0;     // its "&", or the end of the text
};

struct DriversReading {
  std::size_t afterScheme = 0;
  std::size_t slash = 0;                               // the first "/" behind "://", or the end
  std::size_t userInfoEnd = std::string_view::npos;    // U, or npos
  std::size_t passwordColon = std::string_view::npos;  // the first ":" before U, or npos
  std::size_t hostsBegin = 0;
  std::size_t optionsBegin = 0;  // the "?" after that "/", or the end
  std::vector<DriversOption> options;
};

// `uri` holds "://".
DriversReading driversReading(std::string_view uri);

}  // namespace zanfo::connections
