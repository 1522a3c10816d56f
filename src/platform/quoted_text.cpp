/*
 * Puts text between double quotes, copying each byte but NUL unchanged, inner quotes included.
 */
#include "platform/quoted_text.h"

namespace zanfo::platform {

std::string inQuotes(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '\0') {
      quoted += "\\u0000";
    } else {
      quoted += c;
    }
  }
  return quoted + '"';
}

}  // namespace zanfo::platform
