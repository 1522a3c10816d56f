// searchAll against a plain oracle on random texts: every match's offset, length, line, column,
// text and captures, for literal queries and regular expressions. The oracle finds its matches
// with its own loop and its lines by counting line breaks, so it shares nothing with the way
// searchAll places its matches on their lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "editor/core/search/compiled_regex.h"
#include "editor/core/search/search_engine.h"
#include "tests/support/random_seed.h"

namespace zanfo::editor {
namespace {

constexpr SearchOptions literalQuery{};
constexpr SearchOptions regexQuery{.isRegex = true};

// Short lines, empty lines and runs of line breaks, a two-byte and a three-byte character.
std::string randomText(std::mt19937& random) {
  static const std::vector<std::string> pieces = {"a", "b", "ab", "\n",       "\n\n",
                                                  " ", "c", "ba", "\xC3\xA9", "\xE2\x82\xAC"};
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 120);
  std::string text;
  for (int i = length(random); i > 0; --i)
    text += pieces[piece(random)];
  return text;
}

struct Place {
  std::int64_t start;
  std::int64_t end;
};

// The line and column of an offset, by counting the line breaks before it.
SearchMatch oracleRecord(std::string_view text, Place place) {
  const auto before = text.substr(0, static_cast<std::size_t>(place.start));
  const auto line = static_cast<std::int64_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t lineStart = before.rfind('\n');
  const auto column = static_cast<std::int64_t>(
      lineStart == std::string_view::npos ? before.size() : before.size() - lineStart - 1);
  return SearchMatch{place.start,
                     place.end - place.start,
                     line,
                     column,
                     std::string(text.substr(static_cast<std::size_t>(place.start),
                                             static_cast<std::size_t>(place.end - place.start))),
                     std::nullopt};
}

// A literal query in valid UTF-8 text: each occurrence found from the end of the one before.
std::vector<SearchMatch> oracleLiteral(std::string_view text, std::string_view query) {
  std::vector<SearchMatch> matches;
  for (std::size_t at = text.find(query); at != std::string_view::npos;
       at = text.find(query, at + query.size())) {
    const auto start = static_cast<std::int64_t>(at);
    matches.push_back(oracleRecord(text, {start, start + static_cast<std::int64_t>(query.size())}));
  }
  return matches;
}

// A pattern: each match from the end of the one before, an empty one stepping over a character.
std::vector<SearchMatch> oracleRegex(std::string_view text, std::string_view pattern) {
  CompiledRegex compiled(pattern, PatternSyntax::regex, LetterCase::sensitive);
  std::vector<SearchMatch> matches;
  std::int64_t from = 0;
  while (from <= static_cast<std::int64_t>(text.size())) {
    const RegexHit hit = compiled.find(text, from);
    if (!hit.found()) break;
    if (hit.start == hit.end) {
      from = hit.start + 1;
      while (from < static_cast<std::int64_t>(text.size()) &&
             (static_cast<unsigned char>(text[static_cast<std::size_t>(from)]) & 0xC0) == 0x80)
        ++from;
      continue;
    }
    SearchMatch match = oracleRecord(text, {hit.start, hit.end});
    match.captures = compiled.captures(text);
    matches.push_back(std::move(match));
    from = hit.end;
  }
  return matches;
}

TEST(SearchAllOracle, EveryMatchStandsOnItsLineAndColumnInRandomTexts) {
  const unsigned seed = testsupport::randomSeedForRun();
  SCOPED_TRACE("ZANFO_TEST_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  const std::vector<std::string> literals = {
      "a", "ab", "\n", "a\nb", "\xC3\xA9", "b \xE2\x82\xAC", "\n\n"};
  // Matches within a line and across line breaks, empty matches, groups that take part or not.
  const std::vector<std::string> patterns = {"a+",          "b.",   "\\n+c?",     "(a)|(b)",
                                             "a*",          "^b",   "[^\\n]{3}$", "\xC3\xA9|\\s",
                                             "(?<=\\n)ba?", "a(b)?"};
  for (int round = 0; round < 200; ++round) {
    const std::string text = randomText(random);
    const TextBuffer buffer(text);
    SCOPED_TRACE("text \"" + text + "\"");
    for (const std::string& query : literals) {
      SCOPED_TRACE("literal \"" + query + "\"");
      ASSERT_EQ(searchAll(buffer, query, literalQuery), oracleLiteral(text, query));
    }
    for (const std::string& pattern : patterns) {
      SCOPED_TRACE("pattern \"" + pattern + "\"");
      ASSERT_EQ(searchAll(buffer, pattern, regexQuery), oracleRegex(text, pattern));
    }
  }
}

// The records are made where they stand, in one list of the right size: none is moved when the
// list grows, which on a text with many matches costs more than finding them.
TEST(SearchAllOracle, TheAnswerIsOneListOfItsOwnSize) {
  const TextBuffer buffer(std::string(3000, 'a') + "\nab\nb");
  for (const auto& [query, options] :
       std::vector<std::pair<std::string, SearchOptions>>{{"a", literalQuery},
                                                          {"a", regexQuery},
                                                          {"(a)(b)?", regexQuery},
                                                          {"b", regexQuery},
                                                          {"a|b", regexQuery}}) {
    SCOPED_TRACE(query);
    const std::vector<SearchMatch> matches = searchAll(buffer, query, options);
    ASSERT_FALSE(matches.empty());
    EXPECT_EQ(matches.capacity(), matches.size());
  }
}

}  // namespace
}  // namespace zanfo::editor
