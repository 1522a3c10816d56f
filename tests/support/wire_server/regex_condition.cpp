/*
 * Compiles a regular expression from a filter with PCRE2 and tests BSON values against it. The
 * constructor turns the option letters into flags and compiles once, so a bad option or pattern
 * surfaces there, and later matches reuse the compiled code. Strings and symbols are run through
 * the matcher, while a regular expression value is compared by its source text.
 */
#include "regex_condition.h"

#include <cstdint>
#include <utility>

#include "query_matcher.h"

namespace zanfo::testsupport {
namespace {

// Frees the match data on each way out of matchesText, the throwing one included.
struct MatchDataFree {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

std::uint32_t compileOptions(std::string_view options) {
  // PCRE2_MATCH_INVALID_UTF lets text with broken UTF-8 be searched around the bad bytes; without
  // it PCRE2 would report an error, which matchesText turns into an exception.
  std::uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
  for (const char option : options) {
    switch (option) {
      case 'i':
        flags |= PCRE2_CASELESS;
        break;
      case 'm':
        flags |= PCRE2_MULTILINE;
        break;
      case 's':
        flags |= PCRE2_DOTALL;
        break;
      case 'x':
        flags |= PCRE2_EXTENDED;
        break;
      // Accepted without effect, as UTF mode is already set above.
      case 'u':
        break;
      default:
        throw FilterError(std::string("unsupported regular expression option \"") + option +
                          "\": this server matches with the options i, m, s, x and u only");
    }
  }
  return flags;
}

}  // namespace

RegexCondition::RegexCondition(std::string pattern, std::string options)
    : pattern_(std::move(pattern)), options_(std::move(options)) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  code_.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern_.data()), pattern_.size(),
                            compileOptions(options_), &error, &offset, nullptr));
  if (!code_) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(error, message, sizeof message);
    throw FilterError("invalid regular expression at offset " + std::to_string(offset) + ": " +
                      reinterpret_cast<const char*>(message));
  }
}

RegexCondition RegexCondition::of(const bson_iter_t& regex) {
  const char* options = nullptr;
  const char* pattern = bson_iter_regex(&regex, &options);
  return RegexCondition(pattern, options != nullptr ? options : "");
}

bool RegexCondition::matches(const bson_iter_t& value) const {
  std::uint32_t length = 0;
  switch (bson_iter_type(&value)) {
    case BSON_TYPE_UTF8: {
      const char* text = bson_iter_utf8(&value, &length);
      return matchesText({text, length});
    }
    case BSON_TYPE_SYMBOL: {
      const char* text = bson_iter_symbol(&value, &length);
      return matchesText({text, length});
    }
    // Compares pattern and options as text and runs no match: /a/ and /a/i are different.
    case BSON_TYPE_REGEX: {
      const char* options = nullptr;
      const char* pattern = bson_iter_regex(&value, &options);
      return pattern_ == pattern && options_ == (options != nullptr ? options : "");
    }
    default:
      return false;
  }
}

bool RegexCondition::matchesText(std::string_view text) const {
  const std::unique_ptr<pcre2_match_data, MatchDataFree> data(
      pcre2_match_data_create_from_pattern(code_.get(), nullptr));
  const int result = pcre2_match(code_.get(), reinterpret_cast<PCRE2_SPTR>(text.data()),
                                 text.size(), 0, 0, data.get(), nullptr);
  // PCRE2 answers a match with a positive number, or with 0 if the match data had too little room
  // for the groups; both count as a match.
  if (result >= 0) return true;
  if (result == PCRE2_ERROR_NOMATCH) return false;
  // A limit hit says nothing about a match: it is answered, never taken for "no".
  throw FilterError("the regular expression " + pattern_ + " could not be matched (PCRE2 error " +
                    std::to_string(result) + ")");
}

}  // namespace zanfo::testsupport
