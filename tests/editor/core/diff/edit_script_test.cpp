/*
 * Checks the search for a shortest edit script on short strings, where each character plays the
 * part of a line. scriptOf hands the search two lengths and a comparison by index, then writes the
 * steps as symbols.
 */
#include "editor/core/diff/edit_script.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zanfo::editor {
namespace {

// The script as "=" (equal), "-" (remove) and "+" (insert), or "none".
std::string scriptOf(std::string_view original, std::string_view modified,
                     EditSearchBounds bounds) {
  const auto same = [&](std::int64_t x, std::int64_t y) {
    return original[static_cast<std::size_t>(x)] == modified[static_cast<std::size_t>(y)];
  };
  const auto script = shortestEditScript(static_cast<std::int64_t>(original.size()),
                                         static_cast<std::int64_t>(modified.size()), same, bounds);
  // No script and an empty script are different answers: two empty texts give "", while a search
  // stopped by its bounds gives "none".
  if (!script) return "none";
  std::string text;
  for (const EditStep& step : *script) {
    text += step.type == EditStepType::equal ? '=' : step.type == EditStepType::remove ? '-' : '+';
  }
  return text;
}

TEST(ShortestEditScript, FindsALongestCommonRunWithinItsBoundsAndNoneBeyond) {
  struct Case {
    const char* original;
    const char* modified;
    EditSearchBounds bounds;
    const char* script;
  };
  // A replaced character costs two differences, a removal and an insertion, so abc to axc succeeds
  // with a limit of 2 and fails with 1. For abcabba to cbabac four characters are kept, which
  // leaves 3 removals and 2 insertions, exactly the limit of 5.
  const Case cases[] = {
      {"", "", {.mostDifferences = 0}, ""},
      {"abc", "abc", {.mostDifferences = 0}, "==="},
      {"abc", "axc", {.mostDifferences = 2}, "=-+="},
      {"abc", "axc", {.mostDifferences = 1}, "none"},
      {"ab", "ba", {.mostDifferences = 2}, "-=+"},
      {"abcabba", "cbabac", {.mostDifferences = 5}, "--=+==-=+"},
      {"abcd", "dcba", {.mostDifferences = 6}, "---=+++"},
      {"abcd", "dcba", {.mostDifferences = 5}, "none"},
      // Each round compares at least once on each of its diagonals.
      {"abcd", "wxyz", {.mostDifferences = 8, .mostSteps = 3}, "none"},
      {"abcd", "wxyz", {.mostDifferences = 8}, "----++++"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scriptOf(c.original, c.modified, c.bounds), c.script)
        << c.original << " to " << c.modified;
  }
}

}  // namespace
}  // namespace zanfo::editor
