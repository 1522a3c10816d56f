#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// %XX sequences decoded as libmongoc decodes user names, passwords and option values; a "%"
// that does not start one stays as it is.

namespace zanfo::connections {

std::string percentDecoded(std::string_view text);

// The text from `from` on, %-decoded, with where each decoded byte was written: origins[j] for
// byte j, and one more, the text's end.
struct DecodedText {
  std::string text;
  std::vector<std::size_t> origins;
};
DecodedText percentDecodedFrom(std::string_view text, std::size_t from);

}  // namespace zanfo::connections
