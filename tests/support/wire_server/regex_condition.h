#pragma once

#include <bson/bson.h>
#include <pcre2.h>

#include <memory>
#include <string>
#include <string_view>

namespace zanfo::testsupport {

// A regular expression of a filter, matched as a server matches one: PCRE2 in UTF mode, with the
// options i (case), m (lines), s (dot matches newline) and x (extended), and u (UTF, always on).
class RegexCondition {
 public:
  // Throws FilterError for an option it does not know or a pattern that does not compile.
  RegexCondition(std::string pattern, std::string options);

  // The expression of a BSON regular expression value.
  static RegexCondition of(const bson_iter_t& regex);

  // Whether a string (or symbol) value matches; a regular expression value matches when it is
  // the same expression. Throws FilterError when matching hits PCRE2's limits.
  bool matches(const bson_iter_t& value) const;

 private:
  struct CodeFree {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
  };

  bool matchesText(std::string_view text) const;

  std::string pattern_;
  std::string options_;
  std::unique_ptr<pcre2_code, CodeFree> code_;
};

}  // namespace zanfo::testsupport
