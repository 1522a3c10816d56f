#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The plain reading of which bytes of a text patterns cover, for tests and fuzz targets to hold
// the one-pass marker to: every pattern tried at every place of the text, byte by byte. It shares
// nothing with the marker, not even the case rules.

namespace zanfo::testsupport {

struct NaivePattern {
  std::string text;
  bool asAWord = false;
};

inline char naiveLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

inline bool naiveLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool naiveOccursAt(std::string_view text, std::size_t at, const NaivePattern& pattern) {
  if (pattern.text.empty() || at + pattern.text.size() > text.size()) return false;
  for (std::size_t i = 0; i < pattern.text.size(); ++i) {
    if (naiveLower(text[at + i]) != naiveLower(pattern.text[i])) return false;
  }
  if (!pattern.asAWord) return true;
  const std::size_t end = at + pattern.text.size();
  const bool wordBefore = at > 0 && naiveLetterOrDigit(text[at - 1]);
  const bool wordAfter = end < text.size() && naiveLetterOrDigit(text[end]);
  return !wordBefore && !wordAfter;
}

inline std::vector<bool> naivePatternMarks(std::string_view text,
                                           const std::vector<NaivePattern>& patterns) {
  std::vector<bool> marks(text.size(), false);
  for (const NaivePattern& pattern : patterns) {
    for (std::size_t at = 0; at < text.size(); ++at) {
      if (!naiveOccursAt(text, at, pattern)) continue;
      for (std::size_t i = 0; i < pattern.text.size(); ++i)
        marks[at + i] = true;
    }
  }
  return marks;
}

}  // namespace zanfo::testsupport
