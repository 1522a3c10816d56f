// Which bytes of a text many patterns cover, held to the plain reading that tries every pattern
// at every place. The input's first line is the text; each further line is a pattern, one that
// counts only as a word where it starts with "w" (which is not part of it).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii_pattern_marks.h"
#include "fuzz_check.h"
#include "naive_pattern_marks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The plain reading costs the text's length times the patterns'; beyond this it only slows
  // the search down.
  constexpr std::size_t kMostBytes = 4096;
  if (size > kMostBytes) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t firstBreak = input.find('\n');
  const std::string_view text = input.substr(0, firstBreak);

  std::vector<zanfo::testsupport::NaivePattern> naive;
  for (std::size_t at = firstBreak; at != std::string_view::npos && at < input.size();) {
    const std::size_t start = at + 1;
    at = input.find('\n', start);
    std::string_view line = input.substr(start, at == std::string_view::npos ? at : at - start);
    const bool asAWord = !line.empty() && line.front() == 'w';
    if (asAWord) line.remove_prefix(1);
    naive.push_back({std::string(line), asAWord});
  }
  std::vector<zanfo::AsciiPattern> patterns;
  for (const auto& pattern : naive) {
    patterns.push_back({pattern.text, pattern.asAWord ? zanfo::PatternStands::kAsAWord
                                                      : zanfo::PatternStands::kAnywhere});
  }
  zanfo::fuzzing::check(zanfo::asciiPatternMarks(text, patterns) ==
                            zanfo::testsupport::naivePatternMarks(text, naive),
                        "the marks are the plain reading's");
  return 0;
}
