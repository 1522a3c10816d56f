#pragma once

#include <cstdint>
#include <string>

namespace zanfo::workspace {

// The count at the right of the results' header row: "1 document", "25 documents" (no full
// stop).
std::string documentCountText(std::int64_t count);

// The line under the header row of an answer cut at its bound (see platform::AnswerBound):
// "Showing the first 100,000 documents; narrow the filter to see the rest", with the number of
// documents it holds.
std::string cutAnswerText(std::int64_t count);

// A whole number with its digits in groups of three: 73512 gives "73,512".
std::string groupedDigits(std::int64_t number);

}  // namespace zanfo::workspace
