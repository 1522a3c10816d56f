/*
 * Checks that a search kept beside a text buffer gives the same matches after edits as a search
 * made from nothing. A query and its options go in through setQuery or setOptions, then next, prev
 * and goToNearest move an index through the resulting list, and replaceCurrent edits the buffer
 * itself. The search does not watch the buffer, so an edit is applied to the buffer first and then
 * reported with onBufferEdit. Expected results are written out by hand or come from searchAll, and
 * the last test compares the kept list with searchAll over long runs of random edits.
 */
#include "editor/core/search/incremental.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/utf8.h"
#include "editor/core/search/search_engine.h"
#include "tests/editor/support/match_text.h"

namespace zanfo::editor {
namespace {

using testing::printMatches;

std::vector<std::int64_t> offsetsOf(const std::vector<SearchMatch>& matches) {
  std::vector<std::int64_t> offsets;
  for (const SearchMatch& match : matches)
    offsets.push_back(match.offset);
  return offsets;
}

// Applies one edit to the buffer and passes it on, as the find widget does.
void edit(TextBuffer& buffer, IncrementalSearch& search, std::int64_t offset,
          std::int64_t deleteCount, const std::string& insertText) {
  // The buffer has to change before the report, because onBufferEdit reads the text as it is after
  // the edit.
  buffer.applyEdits({{offset, deleteCount, insertText}});
  // The inserted length is counted in bytes, like the offsets: "\xC3\xA9" is reported as 2, not as
  // one character.
  search.onBufferEdit(buffer, offset, deleteCount, static_cast<std::int64_t>(insertText.size()));
}

TEST(IncrementalSearch, StartsEmptyAndAnswersNothing) {
  IncrementalSearch search;
  EXPECT_EQ(search.matchCount(), 0);
  EXPECT_EQ(search.currentIndex(), -1);
  EXPECT_FALSE(search.currentMatch());
  EXPECT_FALSE(search.next());
  EXPECT_FALSE(search.prev());
  // With no matches there is nothing to wrap to, so all three moves return nothing and the index
  // stays at -1.
  EXPECT_FALSE(search.goToNearest(0));

  const TextBuffer buffer("abc");
  search.setQuery(buffer, "", SearchOptionsChange{.isRegex = true});
  EXPECT_EQ(search.matchCount(), 0);
  EXPECT_EQ(search.currentIndex(), -1);
  // A pattern that does not compile is kept as the query but finds nothing, the same state as a
  // query without matches.
  search.setQuery(buffer, "(", SearchOptionsChange{.isRegex = true});
  EXPECT_EQ(search.query(), "(");
  EXPECT_EQ(search.currentIndex(), -1);
}

// The "a" matches are at 0, 2 and 4, the "b" matches at 6, 8, 10, 12 and 14. Index 1 exists in
// both lists and is carried over.
TEST(IncrementalSearch, ANewQueryKeepsTheIndexWhenTheListIsLongEnough) {
  const TextBuffer buffer("a a a b b b b b");
  IncrementalSearch search;
  search.setQuery(buffer, "a");
  search.next();
  EXPECT_EQ(search.currentIndex(), 1);
  search.setQuery(buffer, "b");
  EXPECT_EQ(search.currentIndex(), 1);
  search.goToNearest(14);
  EXPECT_EQ(search.currentIndex(), 4);
  // Index 4 does not exist among the three "a" matches, so a new query starts again at 0. After an
  // edit the index falls back to the last match instead.
  search.setQuery(buffer, "a");
  EXPECT_EQ(search.currentIndex(), 0);
}

TEST(IncrementalSearch, StepsWrapAndNearestFindsTheFirstMatchAtOrAfter) {
  const TextBuffer buffer("x.x.x");
  IncrementalSearch search;
  search.setQuery(buffer, "x");
  // A fresh query stands on the first match, at 0, so one step back wraps to the last, at 4.
  EXPECT_EQ(search.prev()->offset, 4);
  EXPECT_EQ(search.next()->offset, 0);
  EXPECT_EQ(search.next()->offset, 2);
  EXPECT_EQ(search.goToNearest(2)->offset, 2);
  EXPECT_EQ(search.goToNearest(3)->offset, 4);
  // No match starts at or after 5, so the nearest one is the first of the text.
  EXPECT_EQ(search.goToNearest(5)->offset, 0);

  // Without isRegex the dot is a plain character: it matches at 1 and 3, not at all five
  // positions.
  search.setQuery(buffer, ".");
  EXPECT_EQ(search.currentMatch()->offset, 1);
  EXPECT_EQ(search.next()->offset, 3);
  EXPECT_EQ(search.next()->offset, 1);

  const TextBuffer one("x");
  search.setQuery(one, "x");
  // A single match is its own neighbour in both directions, so stepping returns it again instead
  // of nothing.
  EXPECT_EQ(search.next()->offset, 0);
  EXPECT_EQ(search.prev()->offset, 0);
  EXPECT_EQ(search.currentIndex(), 0);
}

TEST(IncrementalSearch, OptionsMergeOverTheOnesInForceAndSurviveClear) {
  const TextBuffer buffer("Foo foo");
  IncrementalSearch search;
  // Options can be set before there is a query; the setQuery below then changes caseSensitive
  // alone and leaves the other two as they are.
  search.setOptions(buffer, {.isRegex = true, .wholeWord = true});
  search.setQuery(buffer, "f.o", SearchOptionsChange{.caseSensitive = false});
  // The fields are in the order isRegex, caseSensitive, wholeWord.
  EXPECT_EQ(search.options(), (SearchOptions{true, false, true}));
  EXPECT_EQ(search.matchCount(), 2);
  search.setQuery(buffer, "foo");
  EXPECT_EQ(search.options(), (SearchOptions{true, false, true}));
  search.clear();
  EXPECT_EQ(search.query(), "");
  EXPECT_EQ(search.matchCount(), 0);
  EXPECT_EQ(search.currentIndex(), -1);
  // Finding both words shows that clear dropped the query but not the caseless setting.
  search.setQuery(buffer, "FOO");
  EXPECT_EQ(search.matchCount(), 2);
  // Changing the options searches again with the query already held: "FOO" in capitals is not in
  // "Foo foo", so both matches go.
  search.setOptions(buffer, {.caseSensitive = true});
  EXPECT_EQ(search.matchCount(), 0);
  EXPECT_EQ(search.options(), (SearchOptions{true, true, true}));
}

TEST(IncrementalSearch, EditsMoveKeepDropAndFindMatches) {
  // The offset and deleteCount are bytes in the text before the edit. The expected string is the
  // text after it, with each match written as <match>|.
  struct Case {
    const char* text;
    const char* query;
    SearchOptions options;
    std::int64_t offset;
    std::int64_t deleteCount;
    const char* insertText;
    const char* expected;
  };
  // Moving old matches by the change in length is not enough when a query overlaps itself. With
  // "aaa" in ten letters the matches start at 0, 3 and 6; two more letters in front would move
  // them to 2, 5 and 8, but a full search of the twelve finds 0, 3, 6 and 9.
  const Case cases[] = {
      // The match overlapping the edit goes, the one behind moves.
      {"abc abc", "abc", {}, 1, 0, "x", "axbc <abc>|"},
      // Typing the missing letter makes a match.
      {"ab abc", "abc", {}, 2, 0, "c", "<abc>| <abc>|"},
      // A match that ends at the edit stays; one that starts at the deletion's end moves.
      {"abcXYabc", "abc", {}, 3, 2, "", "<abc>|<abc>|"},
      {"abc..abc", "abc", {}, 3, 2, "Z", "<abc>|Z<abc>|"},
      // A word byte next to the candidate rejects it, inside or outside the edit.
      {"xfo", "foo", {.wholeWord = true}, 3, 0, "o", "xfoo"},
      {"fo bar", "foo", {.wholeWord = true}, 2, 0, "o", "<foo>| bar"},
      {"foo bar", "foo", {.wholeWord = true}, 3, 0, "d", "food bar"},
      {"x foo", "foo", {.wholeWord = true}, 0, 2, "", "<foo>|"},
      // The last match shifts out of step: "aa" now starts at 1, and every later one moves.
      {"aaaa aa", "aa", {}, 0, 0, "a", "<aa>|<aa>|a <aa>|"},
      {"baaaa", "aa", {}, 0, 1, "", "<aa>|<aa>|"},
      {"aaaaaaaaaa", "aa", {}, 0, 0, "a", "<aa>|<aa>|<aa>|<aa>|<aa>|a"},
      {"aaaaaaaaaa b", "aaa", {}, 0, 0, "aa", "<aaa>|<aaa>|<aaa>|<aaa>| b"},
      {"abababa", "aba", {}, 0, 1, "", "b<aba>|ba"},
      {"Foo", "foo", {.caseSensitive = false}, 0, 1, "\xC3\xA9", "\xC3\xA9oo"},
      {"x\xC3\x89t\xC3\xA9",
       "\xC3\xA9t",
       {.caseSensitive = false},
       0,
       1,
       "",
       "<\xC3\x89t>|\xC3\xA9"},
      // Non-ASCII capitals whose small form is longer keep their own offsets.
      {"\xC8\xBA ab", "b", {.caseSensitive = false}, 0, 0, "\xC8\xBA", "\xC8\xBA\xC8\xBA a<b>|"},
      // A match is whole clusters: an accent typed on it takes it away, one deleted gives it.
      {"e e", "e", {}, 1, 0, "\u0301", "e\u0301 <e>|"},
      {"e\u0301 e", "e", {}, 1, 2, "", "<e>| <e>|"},
      // A regional indicator pairs with the one after it: one typed before a run of flags
      // pairs the whole run anew, far behind the edit.
      {"\U0001F1F9\U0001F1F7\U0001F1F9\U0001F1F7\U0001F1F9\U0001F1F7",
       "\U0001F1F7\U0001F1F9",
       {},
       0,
       0,
       "\U0001F1F9",
       "\U0001F1F9\U0001F1F9<\U0001F1F7\U0001F1F9>|<\U0001F1F7\U0001F1F9>|\U0001F1F7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.query);
    TextBuffer buffer(c.text);
    IncrementalSearch search;
    // The query is set on the text before the edit, so the result below comes from updating a list
    // and not from a first search.
    search.setQuery(buffer, c.query, SearchOptionsChange::to(c.options));
    edit(buffer, search, c.offset, c.deleteCount, c.insertText);
    EXPECT_EQ(printMatches(buffer, search.matches()), c.expected);
    // The marked text shows where matches stand; comparing the records also covers their lines and
    // columns.
    EXPECT_EQ(search.matches(), searchAll(buffer, c.query, c.options));
  }
}

TEST(IncrementalSearch, MovedMatchesKeepTheirRecordsWithNewPositions) {
  TextBuffer buffer("abc abc");
  IncrementalSearch search;
  search.setQuery(buffer, "abc");
  edit(buffer, search, 1, 0, "x\n");
  // Stops here if the count is wrong, since the next line reads the first element.
  ASSERT_EQ(search.matchCount(), 1);
  EXPECT_EQ(search.matches()[0], (SearchMatch{6, 3, 1, 3, "abc", std::nullopt}));
}

TEST(IncrementalSearch, TheCurrentIndexKeepsItsNumberWithinTheNewCount) {
  TextBuffer buffer("a a a");
  IncrementalSearch search;
  search.setQuery(buffer, "a");
  search.goToNearest(4);
  EXPECT_EQ(search.currentIndex(), 2);
  // Index 2 was the last match; with two left it is lowered to 1, the new last one.
  edit(buffer, search, 4, 1, "");
  EXPECT_EQ(search.currentIndex(), 1);
  // The index keeps its number, not its match: the text is now "aa a " with matches at 0, 1 and 3,
  // so index 1 means offset 1, while the match it stood on has moved to 3.
  edit(buffer, search, 0, 0, "a");
  EXPECT_EQ(search.currentIndex(), 1);
  edit(buffer, search, 0, buffer.getLength(), "");
  EXPECT_EQ(search.currentIndex(), -1);
  EXPECT_EQ(search.matchCount(), 0);
}

TEST(IncrementalSearch, RegularExpressionsAndEmptyQueriesAfterAnEdit) {
  TextBuffer buffer("a1 b2");
  IncrementalSearch search;
  // An edit reported before there is a query must be accepted and leave the list empty.
  edit(buffer, search, 0, 0, "x");
  EXPECT_EQ(search.matchCount(), 0);
  search.setQuery(buffer, "[a-z]\\d", SearchOptionsChange{.isRegex = true});
  // The text goes from "xa1 b2" to "xc3 a1 b2", which adds a match at 1 and moves the old ones
  // from 1 and 4 to 4 and 7.
  edit(buffer, search, 1, 0, "c3 ");
  EXPECT_EQ(offsetsOf(search.matches()), (std::vector<std::int64_t>{1, 4, 7}));
  EXPECT_EQ(search.matches(), searchAll(buffer, "[a-z]\\d", {.isRegex = true}));
}

TEST(IncrementalSearch, EditsThatDoNotFitTheBufferFallBackToAFullSearch) {
  TextBuffer buffer("ab ab");
  IncrementalSearch search;
  search.setQuery(buffer, "ab");
  buffer.applyEdits({{0, 5, "ab"}});
  // The buffer is now two bytes long, so offset 10 and 40 inserted bytes cannot describe it.
  // Moving matches by such numbers would put them outside the text.
  search.onBufferEdit(buffer, 10, 0, 40);
  EXPECT_EQ(offsetsOf(search.matches()), std::vector<std::int64_t>{0});
}

TEST(IncrementalSearch, ReplaceCurrentReplacesAndMovesToTheNextMatch) {
  TextBuffer buffer("one two one two");
  IncrementalSearch search;
  search.setQuery(buffer, "one");
  const auto result = search.replaceCurrent(buffer, "three");
  ASSERT_TRUE(result);
  EXPECT_EQ(buffer.getText(), "three two one two");
  EXPECT_EQ(result->edit, (TextEdit{0, 3, "three"}));
  // The second "one" was at 8 and moves by two bytes, as "three" is two longer than "one".
  EXPECT_EQ(search.currentMatch()->offset, 10);
  EXPECT_EQ(search.matchCount(), 1);
  search.replaceCurrent(buffer, "three");
  EXPECT_EQ(buffer.getText(), "three two three two");
  EXPECT_EQ(search.matchCount(), 0);
  EXPECT_FALSE(search.replaceCurrent(buffer, "x"));
}

TEST(IncrementalSearch, ReplaceCurrentNeverOverwritesTextItDidNotFind) {
  TextBuffer buffer("say foo, foo");
  IncrementalSearch search;
  search.setQuery(buffer, "foo");
  // An edit that never reached the search: the current match's offset now holds "y f".
  buffer.applyEdits({{0, 0, "I "}});
  // The word is searched for again and found at 6, so the replacement goes there and not to the
  // remembered offset 4.
  const auto result = search.replaceCurrent(buffer, "bar");
  ASSERT_TRUE(result);
  EXPECT_EQ(buffer.getText(), "I say bar, foo");
  EXPECT_EQ(search.matches(), searchAll(buffer, "foo"));
  EXPECT_EQ(search.currentMatch()->offset, 11);

  buffer.applyEdits({{0, buffer.getLength(), "nothing here"}});
  // With no match left in the text the call changes nothing, but it still brings the outdated list
  // up to date, as the count of 0 shows.
  EXPECT_FALSE(search.replaceCurrent(buffer, "bar"));
  EXPECT_EQ(buffer.getText(), "nothing here");
  EXPECT_EQ(search.matchCount(), 0);
}

// Random edits on random texts: after every edit the matches equal a full search.
TEST(IncrementalSearch, MatchesAfterRandomEditsEqualAFullSearch) {
  // Holds letters in both cases and characters whose other case has a different byte length, so
  // caseless matches can differ in length from the query.
  const std::vector<std::string> mixedPieces = {
      "a", "a", "b", "A", " ", "_", "\n", "\xC3\xA9", "\xC3\x89", "\xC8\xBA", "k", "\xE2\x84\xAA"};
  // Long runs of one letter make self-overlapping queries fall out of step far behind an edit.
  const std::vector<std::string> runPieces = {"a", "a", "a", "a", "a", "aaaa", "A", "b", " "};
  // Marks, joiners and regional indicators join what stands beside them into one cluster.
  const std::vector<std::string> clusterPieces = {
      "a",          "e",          " ",          "\n",     "\u0301", "\u200D",
      "\U0001F468", "\U0001F1F9", "\U0001F1F7", "\u1100", "\u1161"};
  // Queries are picked independently of the pieces, so some find nothing in a text. The literal
  // "\xC3\xA9" "a" is split because an unbroken hex escape would take the "a" as another digit.
  const std::vector<std::string> queries = {"a",
                                            "aa",
                                            "aaa",
                                            "aaaa",
                                            "aba",
                                            "ab",
                                            "a a",
                                            "\xC3\xA9",
                                            "\xC3\xA9"
                                            "a",
                                            "k",
                                            "\xE2\xB1\xA5",
                                            "e",
                                            "\U0001F1F7\U0001F1F9",
                                            "\U0001F468",
                                            "\u1100\u1161"};
  // Fixed seeds let a failure be repeated with the same standard library. The seed modulo 3 picks
  // the pieces, so each set serves 20 of the 60 seeds.
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const std::vector<std::string>& pieces =
        seed % 3 == 0 ? clusterPieces : (seed % 3 == 1 ? mixedPieces : runPieces);
    // Returns an index from 0 to count - 1. A count of 0 would wrap around, so callers pass at
    // least 1.
    const auto pick = [&random](std::size_t count) {
      return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    const auto randomText = [&](std::size_t pieceCount) {
      std::string text;
      for (std::size_t i = 0; i < pieceCount; ++i)
        text += pieces[pick(pieces.size())];
      return text;
    };
    TextBuffer buffer(randomText(20 + pick(200)));
    const std::string query = queries[pick(queries.size())];
    // Literal queries only, with case and whole words drawn at random. Braces evaluate from left
    // to right, so the order of the two draws is fixed.
    const SearchOptions options{false, pick(2) == 0, pick(2) == 0};
    IncrementalSearch search;
    search.setQuery(buffer, query, SearchOptionsChange::to(options));
    for (int step = 0; step < 150; ++step) {
      const std::string& text = buffer.getText();
      const auto length = static_cast<std::int64_t>(text.size());
      // The extra value allows an offset at the very end, which also keeps the count above 0 when
      // the text has become empty.
      std::int64_t offset = static_cast<std::int64_t>(pick(text.size() + 1));
      // Deletes up to five bytes, cut off at the end of the text.
      std::int64_t deleteEnd = std::min(length, offset + static_cast<std::int64_t>(pick(6)));
      // Mostly whole characters, as the editor edits; now and then any bytes.
      if (pick(10) != 0) {
        // Both ends are moved back by the same rule, so deleteEnd cannot fall before offset and
        // the count below stays at 0 or more.
        offset = characterStart(text, offset);
        deleteEnd = characterStart(text, deleteEnd);
      }
      edit(buffer, search, offset, deleteEnd - offset, randomText(pick(4)));
      const std::vector<SearchMatch> expected = searchAll(buffer, query, options);
      // The same search object lives through all 150 edits, so an error would carry over into
      // later steps. The assertion ends the test at the first difference, with the query and both
      // lists printed.
      ASSERT_EQ(search.matches(), expected) << "query " << query << " step " << step << "\n"
                                            << printMatches(buffer, search.matches()) << "\n"
                                            << printMatches(buffer, expected);
    }
  }
}

}  // namespace
}  // namespace zanfo::editor
