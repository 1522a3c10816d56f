/*
 * Builds the count texts of the results heading; only the cut-answer line groups its digits.
 */
#include "screens/workspace/results_heading.h"

namespace zanfo::workspace {

std::string groupedDigits(std::int64_t number) {
  const std::string digits = std::to_string(number);
  const std::size_t sign = number < 0 ? 1 : 0;
  std::string grouped = digits.substr(0, sign);
  for (std::size_t i = sign; i < digits.size(); ++i) {
    // Counts the digits still to come: in -73512 the comma falls before the 5, and the sign never
    // gets one after it.
    if (i > sign && (digits.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  return grouped;
}

std::string documentCountText(std::int64_t count) {
  return std::to_string(count) + " document" + (count == 1 ? "" : "s");
}

std::string cutAnswerText(std::int64_t count) {
  return "Showing the first " + groupedDigits(count) +
         " documents; narrow the filter to see the rest";
}

}  // namespace zanfo::workspace
