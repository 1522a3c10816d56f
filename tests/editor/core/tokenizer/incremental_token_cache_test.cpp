/*
 * Checks which lines a token cache keeps, which ones it asks its engine for again, and how its
 * dirty range opens and closes. Most tests fill the cache with tokenizeRange, move or drop entries
 * with invalidate, then compare the map of stored entries, the dirty bounds and the engine's
 * request log with what the edit should leave. The log is emptied between phases, so a check sees
 * just the requests made since. The last test puts the real keyword engine underneath and compares
 * cached tokens with direct ones.
 */
#include "editor/core/tokenizer/incremental_token_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/tokenizer/keyword_syntax_engine.h"
#include "tests/editor/support/token_text.h"

namespace zanfo::editor {
namespace {

using testing::kindTheme;

// Answers one token per line whose colour tells how many times the engine was asked before,
// so a test can see whether an answer came from the store or from the engine.
class CountingEngine final : public SyntaxEngine {
 public:
  void setLanguage(std::string_view) override {}
  bool parse(const TextBuffer&) override { return false; }
  std::vector<LineToken> getLineTokens(const TextBuffer&, std::int64_t line,
                                       const EditorTheme&) override {
    // Logged before the colour is built, so the count includes this request and the first answer
    // is "#1".
    asked.push_back(line);
    std::string colour = "#";
    colour += std::to_string(asked.size());
    return {{0, 1, colour}};
  }
  std::vector<FoldRange> getFoldRanges(const TextBuffer&) const override { return {}; }
  std::optional<std::int64_t> findMatchingBracket(const TextBuffer&, std::int64_t) const override {
    return std::nullopt;
  }
  const std::vector<std::string>& getSupportedLanguages() const override { return none; }
  bool hasLanguage(std::string_view) const override { return false; }

  // Lines in the order they were asked for, repeats included. Clearing it also restarts the colour
  // numbers.
  std::vector<std::int64_t> asked;
  // A member, so that getSupportedLanguages can return a reference that outlives the call.
  std::vector<std::string> none;
};

// Which entries are stored, one character per entry: "x" stored, "." unset.
std::string entries(const IncrementalTokenCache& cache) {
  // entryCount() is the length of the list, unset entries included, while size() counts the stored
  // ones: ".....x" has six entries and size 1.
  std::string marks;
  for (std::int64_t line = 0; line < cache.entryCount(); ++line)
    marks += cache.isStored(line) ? 'x' : '.';
  return marks;
}

TextBuffer linesBuffer(int count) {
  std::string text;
  // The newline goes in front of each line but the first, so the text does not end in one and has
  // exactly count lines.
  for (int i = 0; i < count; ++i)
    text += (i ? "\nline" : "line") + std::to_string(i);
  return TextBuffer(text);
}

class TokenCacheTest : public ::testing::Test {
 protected:
  // Gives "" when the cache returns no tokens, which is how a refused line shows up in the tests.
  std::string colourOf(std::int64_t line) {
    const auto& tokens = cache.getLineTokens(buffer, line, kindTheme());
    return tokens.empty() ? "" : tokens.front().color;
  }

  CountingEngine engine;
  // Must stay below engine: members are initialised in declaration order and the cache is built on
  // it.
  IncrementalTokenCache cache{engine};
  TextBuffer buffer = linesBuffer(20);
};

TEST_F(TokenCacheTest, ANewCacheGrowsToTheAskedLine) {
  EXPECT_EQ(cache.dirtyFrom(), 0);
  EXPECT_EQ(cache.dirtyTo(), IncrementalTokenCache::infinity);
  EXPECT_EQ(colourOf(5), "#1");
  EXPECT_EQ(entries(cache), ".....x");
  EXPECT_EQ(cache.size(), 1);
  EXPECT_EQ(engine.asked, (std::vector<std::int64_t>{5}));
}

TEST_F(TokenCacheTest, InvalidateMovesLaterEntriesWithTheirLines) {
  cache.tokenizeRange(buffer, 0, 10, kindTheme());
  ASSERT_EQ(entries(cache), "xxxxxxxxxx");
  const std::string colourOfOldLine6 = cache.getLineTokens(buffer, 6, kindTheme())[0].color;

  cache.invalidate(3, 10, 12);
  EXPECT_EQ(entries(cache), "xxx...xxxxxx");
  // Without this the moved line is still dirty, so the engine would be asked again and the colour
  // would carry a new number.
  cache.tryConverge(IncrementalTokenCache::infinity);
  EXPECT_EQ(colourOf(8), colourOfOldLine6);

  cache.invalidate(3, 12, 10);
  EXPECT_EQ(entries(cache), "xxx.xxxxxx");
  cache.tryConverge(IncrementalTokenCache::infinity);
  EXPECT_EQ(colourOf(6), colourOfOldLine6);

  cache.invalidate(2, 10, 10);
  // Entry 3 is still unset from the edit before; this one clears entry 2 only.
  EXPECT_EQ(entries(cache), "xx..xxxxxx");
  EXPECT_EQ(cache.dirtyFrom(), 2);
  EXPECT_EQ(cache.dirtyTo(), 10);
}

TEST_F(TokenCacheTest, InvalidateAtOrPastTheEndOfTheList) {
  cache.tokenizeRange(buffer, 0, 3, kindTheme());
  // The edit starts past the three entries, so the list just changes length by the difference: two
  // more here, one fewer below.
  cache.invalidate(5, 3, 5);
  EXPECT_EQ(entries(cache), "xxx..");
  cache.invalidate(9, 5, 4);
  EXPECT_EQ(entries(cache), "xxx.");
  cache.invalidateAll();
  EXPECT_EQ(cache.size(), 0);
  EXPECT_EQ(cache.entryCount(), 0);
  EXPECT_EQ(cache.dirtyFrom(), 0);
  EXPECT_EQ(cache.dirtyTo(), IncrementalTokenCache::infinity);
}

TEST_F(TokenCacheTest, StoredEntriesAreServedOnlyOutsideTheDirtyRange) {
  cache.tokenizeRange(buffer, 0, 20, kindTheme());
  // Walked to the buffer's end: the cache is clean and answers from the store.
  EXPECT_EQ(cache.dirtyFrom(), IncrementalTokenCache::infinity);
  EXPECT_EQ(cache.dirtyTo(), 0);
  engine.asked.clear();
  EXPECT_EQ(colourOf(7), "#8");
  EXPECT_TRUE(engine.asked.empty());

  cache.invalidate(5, 20, 20);
  EXPECT_EQ(colourOf(4), "#5");
  EXPECT_TRUE(engine.asked.empty());
  // Inside the range a stored entry is tokenized again, on every request until the range has
  // been walked through from its top.
  colourOf(9);
  colourOf(9);
  EXPECT_EQ(engine.asked, (std::vector<std::int64_t>{9, 9}));
  cache.tokenizeRange(buffer, 5, 20, kindTheme());
  EXPECT_EQ(cache.dirtyFrom(), IncrementalTokenCache::infinity);
  engine.asked.clear();
  colourOf(9);
  EXPECT_TRUE(engine.asked.empty());
}

TEST_F(TokenCacheTest, TryConvergeCleansOnlyAtOrPastTheRangesEnd) {
  cache.tokenizeRange(buffer, 0, 20, kindTheme());
  cache.invalidate(5, 20, 20);
  cache.tryConverge(19);
  EXPECT_EQ(cache.dirtyFrom(), 5);
  EXPECT_EQ(cache.dirtyTo(), 20);
  cache.tryConverge(20);
  EXPECT_EQ(cache.dirtyFrom(), IncrementalTokenCache::infinity);
  EXPECT_EQ(cache.dirtyTo(), 0);
}

TEST_F(TokenCacheTest, TokenizeRangeStopsAtTheBuffersEnd) {
  cache.tokenizeRange(buffer, 18, 40, kindTheme());
  EXPECT_EQ(engine.asked, (std::vector<std::int64_t>{18, 19}));
  engine.asked.clear();
  // An empty range and a reversed one both ask for nothing.
  cache.tokenizeRange(buffer, 5, 5, kindTheme());
  cache.tokenizeRange(buffer, 6, 2, kindTheme());
  EXPECT_TRUE(engine.asked.empty());
}

TEST_F(TokenCacheTest, LinesOutsideTheBufferAreRefused) {
  EXPECT_EQ(colourOf(-1), "");
  EXPECT_EQ(colourOf(20), "");
  // The refusal has to come before the list grows, or this request would try to make a trillion
  // entries.
  EXPECT_EQ(colourOf(1'000'000'000'000), "");
  EXPECT_EQ(cache.entryCount(), 0);
  EXPECT_TRUE(engine.asked.empty());
  // An edit reported before the first line counts from line 0.
  cache.invalidate(-4, 20, 22);
  EXPECT_EQ(entries(cache), "..");
  EXPECT_EQ(cache.dirtyFrom(), 0);
}

TEST_F(TokenCacheTest, NeverHoldsMoreEntriesThanTheBufferHasLines) {
  cache.tokenizeRange(buffer, 0, 20, kindTheme());
  // An edit that says the buffer shrank drops the entries past its new end.
  cache.invalidate(19, 20, 3);
  EXPECT_EQ(entries(cache), "xxx");
  cache.invalidate(0, 3, 1);
  EXPECT_EQ(entries(cache), ".");
}

TEST(TokenCacheOverKeywordEngine, StoresTheEnginesTokens) {
  KeywordSyntaxEngine engine;
  engine.setLanguage("json");
  TextBuffer buffer("{\n  \"a\": 1\n}");
  engine.parse(buffer);
  IncrementalTokenCache cache(engine);
  for (std::int64_t line = 0; line < 3; ++line)
    EXPECT_EQ(cache.getLineTokens(buffer, line, kindTheme()),
              engine.getLineTokens(buffer, line, kindTheme()));
  EXPECT_EQ(cache.size(), 3);
}

}  // namespace
}  // namespace zanfo::editor
