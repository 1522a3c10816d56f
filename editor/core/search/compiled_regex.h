#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "editor/core/search/search_match.h"

namespace zanfo::editor {

// How the pattern text is read.
enum class PatternSyntax { regex, literal };
enum class LetterCase { sensitive, ignored };

// What one search answers.
enum class RegexOutcome {
  found,
  notFound,
  // The engine gave up (a match, depth or heap limit, or a refused subject): the caller ends its
  // scan with what it has.
  stopped,
};

struct RegexHit {
  RegexOutcome outcome = RegexOutcome::notFound;
  std::int64_t start = 0;
  std::int64_t end = 0;

  bool found() const { return outcome == RegexOutcome::found; }
};

// A pattern compiled by PCRE2 in UTF mode that accepts invalid UTF-8 subjects, with limits on the
// work, the depth and the memory of every search, so that no pattern can hold up the editor. A
// pattern that does not compile gives an expression that matches nothing. Caseless matching
// follows Unicode's simple case folding for every character, so offsets and lengths are always
// those of the subject's own bytes.
class CompiledRegex {
 public:
  CompiledRegex(std::string_view pattern, PatternSyntax syntax, LetterCase letterCase);
  ~CompiledRegex();
  CompiledRegex(const CompiledRegex&) = delete;
  CompiledRegex& operator=(const CompiledRegex&) = delete;

  bool compiled() const;

  // The first match that starts at or after `from` in the first `subjectEnd` bytes of the text
  // (the whole text when absent or beyond it). Lookarounds see only those bytes.
  RegexHit find(std::string_view text, std::int64_t from, std::int64_t subjectEnd = -1);

  // The capturing groups of the last match that `find` found in this same text.
  CaptureTexts captures(std::string_view text) const;
  // How many capturing groups the pattern has; 0 when it did not compile.
  std::uint32_t groupCount() const;

 private:
  struct Engine;
  std::unique_ptr<Engine> _engine;
};

}  // namespace zanfo::editor
