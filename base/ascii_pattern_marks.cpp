#include "base/ascii_pattern_marks.h"

#include <algorithm>
#include <cstdint>

#include "base/ascii_case.h"
#include "base/ascii_pattern_automaton.h"

namespace zanfo {
namespace {

bool endsAWord(std::string_view text, std::size_t end) {
  return end == text.size() || !isAsciiAlphanumeric(text[end]);
}

bool startsAWord(std::string_view text, std::size_t start) {
  return start == 0 || !isAsciiAlphanumeric(text[start - 1]);
}

}  // namespace

std::vector<bool> asciiPatternMarks(std::string_view text, std::span<const AsciiPattern> patterns) {
  return asciiPatternMarks(text, AsciiPatternAutomaton(patterns));
}

std::vector<bool> asciiPatternMarks(std::string_view text, const AsciiPatternAutomaton& automaton) {
  // Occurrences that end at one place nest, so the longest that counts there stands for all.
  std::vector<std::uint32_t> longestEndingAfter(text.size(), 0);
  AsciiPatternAutomaton::State state = AsciiPatternAutomaton::kStart;
  for (std::size_t at = 0; at < text.size(); ++at) {
    state = automaton.next(state, text[at]);
    std::size_t longest = automaton.longestAnywhere(state);
    const std::size_t end = at + 1;
    if (endsAWord(text, end)) {
      const std::size_t suffixStart = end - automaton.depth(state);
      longest = std::max(longest, automaton.longestAsAWord(state, startsAWord(text, suffixStart)));
    }
    longestEndingAfter[at] = static_cast<std::uint32_t>(longest);
  }
  // From the back, the leftmost start of an occurrence that ends behind a byte says whether one
  // covers it.
  std::vector<bool> marks(text.size(), false);
  std::size_t coveredFrom = text.size();
  for (std::size_t at = text.size(); at-- > 0;) {
    if (longestEndingAfter[at] > 0)
      coveredFrom = std::min(coveredFrom, at + 1 - longestEndingAfter[at]);
    marks[at] = coveredFrom <= at;
  }
  return marks;
}

}  // namespace zanfo
