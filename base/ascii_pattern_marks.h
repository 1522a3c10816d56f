#pragma once

#include <span>
#include <string_view>
#include <vector>

// Which bytes of a text lie in an occurrence of one of many patterns, in one pass over the text
// whatever the patterns are (many short ones, each a suffix of the next, many alike): the time is
// linear in the text's length and the patterns' total length. ASCII letters compare without
// regard to case, every other byte (UTF-8 sequences among them) exactly. Standard C++ only.

namespace zanfo {

// Where an occurrence of a pattern counts.
enum class PatternStands {
  kAnywhere,
  // Only where no ASCII letter or digit stands right before or right after it, so that a short
  // pattern does not mark every word that holds its letters.
  kAsAWord,
};

struct AsciiPattern {
  std::string_view text;
  PatternStands where = PatternStands::kAnywhere;
};

// One flag a byte of `text`: whether some occurrence of some pattern covers it. Occurrences may
// overlap; an empty pattern marks nothing.
std::vector<bool> asciiPatternMarks(std::string_view text, std::span<const AsciiPattern> patterns);

class AsciiPatternAutomaton;

// The same with the patterns' automaton built once (ascii_pattern_automaton.h), for many texts
// marked with the same patterns: linear in the text alone.
std::vector<bool> asciiPatternMarks(std::string_view text, const AsciiPatternAutomaton& automaton);

}  // namespace zanfo
