#include "platform/double_range.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/c_locale.h"

namespace zanfo::platform {
namespace {

// Whether `text` is one number as JSON writes it: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?.
// strtod reads more ("1.e5", ".5", "+1", "inf", "0x1p9", a number with text after it).
bool isJsonNumber(std::string_view text) {
  std::size_t i = 0;
  const auto digits = [&text, &i] {
    const std::size_t first = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
      ++i;
    return i > first;
  };
  const auto skip = [&text, &i](char a, char b) {
    const bool there = i < text.size() && (text[i] == a || text[i] == b);
    if (there) ++i;
    return there;
  };
  skip('-', '-');
  if (!skip('0', '0') && !digits()) return false;
  if (skip('.', '.') && !digits()) return false;
  if (skip('e', 'E')) {
    skip('+', '-');
    if (!digits()) return false;
  }
  return i == text.size();
}

}  // namespace

// strtod follows LC_NUMERIC, which Qt sets from the user's environment: under a locale whose
// decimal point is "," it would read "1.5e400" as 1. std::from_chars is locale-free, but it
// answers overflow and underflow alike and leaves the value unset, so it cannot tell 1e400 from
// 1e-400.
double readDouble(std::string_view number) {
  return ::strtod_l(std::string(number).c_str(), nullptr, cLocale());
}

bool isBeyondDouble(std::string_view number) {
  return isJsonNumber(number) && !std::isfinite(readDouble(number));
}

std::string beyondDoubleReason(std::string_view number) {
  std::string reason = "the number ";
  reason += number;
  reason += " is beyond what a double holds";
  return reason;
}

std::string beyondInt64Reason(std::string_view number) {
  std::string reason(number);
  reason += " is beyond the range of a 64-bit integer";
  return reason;
}

}  // namespace zanfo::platform
