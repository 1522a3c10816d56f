/*
 * Checks how a replacement text is filled from a match and how it is put into a buffer.
 * expandReplacement turns references such as $1 into the captures of a match; replaceAll does this
 * for all matches and applies them as one change, while replaceNext replaces one match found
 * earlier and returns the following one. Because the caller holds that match while the text may
 * change, replaceNext has to compare it with the buffer before writing.
 */
#include "editor/core/search/replace.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/core/search/search_engine.h"

namespace zanfo::editor {
namespace {

constexpr SearchOptions regexOptions{.isRegex = true};

// Position fields are left alone, as these tests look at the captures. The text "whole" would show
// up in a result if a reference gave the entire match.
SearchMatch matchWithCaptures(CaptureTexts captures) {
  SearchMatch match;
  match.text = "whole";
  match.captures = std::move(captures);
  return match;
}

TEST(ExpandReplacement, FillsDollarDigitReferences) {
  const SearchMatch twoGroups = matchWithCaptures({"one", "two"});
  const SearchMatch secondAbsent = matchWithCaptures({"one", std::nullopt});
  struct Case {
    const char* replacement;
    // A reference, so the matches above must outlive the table.
    const SearchMatch& match;
    const char* expected;
  };
  // A dollar sign takes the whole run of digits behind it: "$10" means group 10, which is absent
  // and gives nothing, not group 1 and a "0". Leading zeros do not count, and "$0" is empty. A
  // number too large for 32 bits must not wrap: 4294967297 would become 1. A dollar without a
  // digit stays, so "$$1" gives "$one".
  const Case cases[] = {
      {"$2-$1", twoGroups, "two-one"},
      {"[$1]", twoGroups, "[one]"},
      {"$0", twoGroups, ""},
      {"$3", twoGroups, ""},
      {"$10", twoGroups, ""},
      {"$01", twoGroups, "one"},
      {"$0000000000000000000000000001", twoGroups, "one"},
      {"$99999999999999999999999999999", twoGroups, ""},
      {"$4294967297", twoGroups, ""},
      {"$$1", twoGroups, "$one"},
      {"$", twoGroups, "$"},
      {"a$b$", twoGroups, "a$b$"},
      {"$2", secondAbsent, ""},
      {"<$1$2>", secondAbsent, "<one>"},
      {"", twoGroups, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replacement);
    EXPECT_EQ(expandReplacement(c.replacement, c.match), c.expected);
  }
}

TEST(ExpandReplacement, LeavesTheReplacementAloneWithoutCaptures) {
  SearchMatch literal;
  literal.text = "x";
  EXPECT_EQ(expandReplacement("$1 and $0", literal), "$1 and $0");
  // An empty capture list, as a pattern without groups gives, is treated like no list at all.
  EXPECT_EQ(expandReplacement("$1", matchWithCaptures({})), "$1");
}

TEST(ReplaceAll, ReplacesEveryMatchInOneChange) {
  struct Case {
    const char* text;
    const char* query;
    const char* replacement;
    SearchOptions options;
    const char* expected;
    std::int64_t count;
  };
  // For "x1 y" the optional group takes part in the first match and not in the second, which gives
  // "[1]" and "[]". A literal query has no captures, so its "$1" is inserted as written. A pattern
  // that does not compile counts as no match and leaves the text alone.
  const Case cases[] = {
      {"a1 b2 c3", "(\\w)(\\d)", "$2$1", regexOptions, "1a 2b 3c", 3},
      {"key: val", "(\\w+): (\\w+)", "\"$1\": \"$2\"", regexOptions, "\"key\": \"val\"", 1},
      {"x1 y", "(\\w)(\\d)?", "[$2]", regexOptions, "[1] []", 2},
      {"a.b.c", ".", "$1", {}, "a$1b$1c", 2},
      {"aXbxc", "x", "-", {.caseSensitive = false}, "a-b-c", 2},
      {"foo food", "foo", "bar", {.wholeWord = true}, "bar food", 1},
      {"abcabc", "b", "", {}, "acac", 2},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9", "e", {}, "ete", 2},
      {"abc", "x", "y", {}, "abc", 0},
      {"abc", "(", "y", regexOptions, "abc", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.query);
    TextBuffer buffer(c.text);
    const ReplaceAllResult result = replaceAll(buffer, c.query, c.replacement, c.options);
    EXPECT_EQ(buffer.getText(), c.expected);
    EXPECT_EQ(result.count, c.count);
    // Edits and deleted texts both have one entry per match, also when the count is 0.
    EXPECT_EQ(result.edits.size(), static_cast<std::size_t>(c.count));
    EXPECT_EQ(result.deletedTexts.size(), static_cast<std::size_t>(c.count));
  }
}

TEST(ReplaceAll, ReportsEditsInTheCoordinatesOfTheTextBefore) {
  TextBuffer buffer("xAxaxA");
  const ReplaceAllResult result = replaceAll(buffer, "a", "long", {.caseSensitive = false});
  EXPECT_EQ(buffer.getText(), "xlongxlongxlong");
  // The offsets ignore the growth from earlier edits: in the new text the inserted words start at
  // 1, 6 and 11.
  EXPECT_EQ(result.edits, (std::vector<TextEdit>{{1, 1, "long"}, {3, 1, "long"}, {5, 1, "long"}}));
  // Caseless matches differ in their letters, so the deleted text comes from the buffer and not
  // from the query.
  EXPECT_EQ(result.deletedTexts, (std::vector<std::string>{"A", "a", "A"}));
}

TEST(ReplaceNext, ReplacesTheMatchAndFindsTheOneBehindTheInsertedText) {
  TextBuffer buffer("cat cat cat");
  const auto first = searchNext(buffer, "cat", 0);
  ASSERT_TRUE(first);
  const auto result = replaceNext(buffer, "cat", "cats", *first);
  ASSERT_TRUE(result);
  EXPECT_EQ(buffer.getText(), "cats cat cat");
  EXPECT_EQ(result->edit, (TextEdit{0, 3, "cats"}));
  EXPECT_EQ(result->deletedText, "cat");
  ASSERT_TRUE(result->nextMatch);
  // The search goes on at 4, behind the four inserted bytes, and finds the second word at 5.
  EXPECT_EQ(result->nextMatch->offset, 5);

  // The last match wraps to the first, here inside the inserted text.
  const auto last = searchNext(buffer, "cat", 9);
  // The match at 9 is the last one; nothing follows the inserted text, so the search wraps to the
  // "cat" in the "cats" at 0.
  const auto wrapped = replaceNext(buffer, "cat", "cats", *last);
  ASSERT_TRUE(wrapped && wrapped->nextMatch);
  EXPECT_EQ(wrapped->nextMatch->offset, 0);

  TextBuffer single("one x");
  const auto only = replaceNext(single, "x", "y", *searchNext(single, "x", 0));
  ASSERT_TRUE(only);
  // A successful replacement that leaves no match returns a result with an empty nextMatch.
  EXPECT_FALSE(only->nextMatch);
  EXPECT_EQ(single.getText(), "one y");
}

TEST(ReplaceNext, ExpandsCapturesAndKeepsTheMatchedLetters) {
  TextBuffer buffer("Id: 7");
  const auto match = searchNext(buffer, "(\\w+): (\\d)", 0, regexOptions);
  // The query and options are passed again because the next match has to be searched for with
  // them.
  const auto result = replaceNext(buffer, "(\\w+): (\\d)", "$2=$1", *match, regexOptions);
  ASSERT_TRUE(result);
  EXPECT_EQ(buffer.getText(), "7=Id");

  TextBuffer mixed("HeLLo");
  const auto caseless = searchNext(mixed, "hello", 0, {.caseSensitive = false});
  EXPECT_EQ(replaceNext(mixed, "hello", "hi", *caseless, {.caseSensitive = false})->deletedText,
            "HeLLo");
}

TEST(ReplaceNext, SearchesAgainInsteadOfOverwritingAStaleMatch) {
  TextBuffer buffer("say foo");
  const auto match = searchNext(buffer, "foo", 0);
  ASSERT_TRUE(match);
  // The text moved under the match: its offset now holds other text.
  buffer.applyEdits({{0, 0, "I "}});
  // The match says 4, but the word is now at 6; the returned edit carries the offset that was
  // really changed.
  const auto result = replaceNext(buffer, "foo", "bar", *match);
  ASSERT_TRUE(result);
  EXPECT_EQ(buffer.getText(), "I say bar");
  EXPECT_EQ(result->edit, (TextEdit{6, 3, "bar"}));
  EXPECT_EQ(result->deletedText, "foo");

  // Gone altogether: nothing changes.
  buffer.applyEdits({{6, 3, "baz"}});
  // This match comes from a separate text that still has the word at 6, where the buffer now holds
  // "baz".
  const auto stale = searchNext(TextBuffer("I say foo"), "foo", 0);
  EXPECT_FALSE(replaceNext(buffer, "foo", "bar", *stale));
  EXPECT_EQ(buffer.getText(), "I say baz");

  // A match beyond the end of a shortened text is stale too.
  SearchMatch beyond = *stale;
  // The buffer has nine bytes, so the offset must be checked against its length before the text
  // there is compared.
  beyond.offset = 100;
  EXPECT_FALSE(replaceNext(buffer, "foo", "bar", beyond));
  EXPECT_EQ(buffer.getText(), "I say baz");
}

}  // namespace
}  // namespace zanfo::editor
