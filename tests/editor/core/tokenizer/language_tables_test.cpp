/*
 * Pins the tables behind the keyword engine: each language's word list, line comment mark and
 * markdown mode, the order of the supported ids, and which lists are one shared object. Most tests
 * set a language on an engine and read the result through its accessors, while the locale test
 * looks up the table row itself. Several checks compare addresses instead of contents, because
 * sharing or not sharing an object is the rule under test.
 */
#include "editor/core/tokenizer/language_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "editor/core/tokenizer/keyword_syntax_engine.h"
#include "support/turkish_locale.h"

namespace zanfo::editor {
namespace {

// Keywords are ASCII: "insert" is also "INSERT", whatever the locale uppers "i" to. The tables are
// built once, on first use, so they are built here in a process of their own, under the locale.
TEST(LanguageTablesDeathTest, UpperCaseKeywordsAreTheSameUnderEveryLocale) {
  {
    // Tried here first, where a missing locale can be explained by missing(); from the child
    // process only an exit code comes back.
    const testsupport::TurkishLocale turkish;
    ASSERT_TRUE(turkish.entered()) << turkish.missing();
  }
  // In this style the child starts the test program afresh and runs this test from its top,
  // instead of inheriting tables this process may have built. Nothing above the statement may
  // therefore touch the tables.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Turkish uppers "i" to a dotted capital, which would break the three words that contain an I;
  // "SELECT" has none and serves as a control. The child exits with 0 only if the locale was
  // really entered too, so a failed switch cannot pass.
  EXPECT_EXIT(
      {
        const testsupport::TurkishLocale turkish;
        const KeywordList& sql = *findLanguageRow("sql")->keywords;
        const bool upper = sql.contains("INSERT") && sql.contains("LIMIT") &&
                           sql.contains("DISTINCT") && sql.contains("SELECT");
        std::_Exit(turkish.entered() && upper ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(LanguageTables, EveryLanguageHasItsListAndLineComment) {
  struct Row {
    std::string id;
    // Entries in words(), where the lower and upper case forms of an SQL word count separately.
    std::size_t keywords;
    std::string lineComment;
  };
  // The rows stand in the engine's own order, since the loop compares ids index by index. A new
  // language needs its row at the same position.
  const Row rows[] = {
      {"typescript", 56, "//"}, {"javascript", 56, "//"}, {"python", 37, "#"}, {"rust", 38, "//"},
      {"html", 10, ""},         {"css", 6, ""},           {"json", 3, ""},     {"markdown", 0, ""},
      {"c", 38, "//"},          {"cpp", 38, "//"},        {"go", 37, "//"},    {"java", 50, "//"},
      {"swift", 57, "//"},      {"shell", 36, "#"},       {"ruby", 39, "#"},   {"php", 45, "//"},
      {"yaml", 7, "#"},         {"toml", 2, "#"},         {"sql", 124, "--"},  {"xml", 5, ""},
  };
  KeywordSyntaxEngine engine;
  // Must stop the test on a mismatch: the loop indexes the engine's list by row number and could
  // run past a shorter one.
  ASSERT_EQ(engine.getSupportedLanguages().size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.id);
    EXPECT_EQ(engine.getSupportedLanguages()[i], row.id);
    EXPECT_TRUE(engine.hasLanguage(row.id));
    engine.setLanguage(row.id);
    EXPECT_EQ(engine.languageId(), row.id);
    EXPECT_EQ(engine.keywords()->words().size(), row.keywords);
    EXPECT_EQ(engine.lineComment(), row.lineComment);
    EXPECT_EQ(engine.isMarkdown(), row.id == "markdown");
    // No list repeats a word, and the lookup answers for every word of the list.
    for (const std::string& word : engine.keywords()->words())
      EXPECT_TRUE(engine.keywords()->contains(word)) << word;
  }
}

// Equal pointers are required, so a copy with the same words would fail.
TEST(LanguageTables, LanguagesThatShareAListShareTheOneObject) {
  KeywordSyntaxEngine a;
  KeywordSyntaxEngine b;
  a.setLanguage("typescript");
  b.setLanguage("javascript");
  EXPECT_EQ(a.keywords(), b.keywords());
  a.setLanguage("rust");
  b.setLanguage("cpp");
  EXPECT_EQ(a.keywords(), b.keywords());
  b.setLanguage("c");
  EXPECT_EQ(a.keywords(), b.keywords());
  // Rust, C and C++ use one list, so Rust words count as keywords in C too, and a word added for
  // one of them reaches all three.
  EXPECT_TRUE(b.keywords()->contains("fn"));
  EXPECT_TRUE(b.keywords()->contains("impl"));
  EXPECT_TRUE(b.keywords()->contains("match"));
  EXPECT_FALSE(b.keywords()->contains("int"));
  EXPECT_FALSE(b.keywords()->contains("char"));
}

TEST(LanguageTables, UnsupportedIdsGetANewEmptyListAndSlashes) {
  KeywordSyntaxEngine engine;
  EXPECT_EQ(engine.languageId(), "");
  EXPECT_TRUE(engine.keywords()->words().empty());
  EXPECT_EQ(engine.lineComment(), "//");
  EXPECT_FALSE(engine.isMarkdown());

  // Ids are matched with their case, so this is not "typescript" and takes the fallback.
  engine.setLanguage("TypeScript");
  const auto first = engine.keywords();
  EXPECT_TRUE(first->words().empty());
  EXPECT_EQ(engine.lineComment(), "//");
  engine.setLanguage("TypeScript");
  // Each call with an unsupported id makes a new list, even when the id has not changed.
  EXPECT_NE(engine.keywords(), first);
  EXPECT_FALSE(engine.hasLanguage("TypeScript"));
  EXPECT_FALSE(engine.hasLanguage(""));
  EXPECT_FALSE(engine.hasLanguage("plaintext"));
}

TEST(LanguageTables, MarkdownModeEndsWithTheNextLanguage) {
  KeywordSyntaxEngine engine;
  engine.setLanguage("markdown");
  EXPECT_TRUE(engine.isMarkdown());
  EXPECT_EQ(engine.lineComment(), "");
  EXPECT_TRUE(engine.keywords()->words().empty());
  // The mode must be reset here, or Python lines would go on to the markdown tokenizer.
  engine.setLanguage("python");
  EXPECT_FALSE(engine.isMarkdown());
  EXPECT_EQ(engine.lineComment(), "#");
}

TEST(LanguageTables, SupportedLanguagesIsOneListForEveryCaller) {
  KeywordSyntaxEngine a;
  KeywordSyntaxEngine b;
  EXPECT_EQ(&a.getSupportedLanguages(), &b.getSupportedLanguages());
  EXPECT_EQ(a.getSupportedLanguages().front(), "typescript");
  EXPECT_EQ(a.getSupportedLanguages().back(), "xml");
}

TEST(LanguageTables, SqlKeywordsComeInLowerAndUpperCaseOnly) {
  KeywordSyntaxEngine engine;
  engine.setLanguage("sql");
  const auto& words = engine.keywords()->words();
  // The two forms of a word sit side by side: indices 0 and 1 hold the first pair, 122 and 123 the
  // last of the 124 entries.
  EXPECT_EQ(words[0], "select");
  EXPECT_EQ(words[1], "SELECT");
  EXPECT_EQ(words[122], "false");
  EXPECT_EQ(words[123], "FALSE");
  EXPECT_TRUE(engine.keywords()->contains("TRANSACTION"));
  EXPECT_FALSE(engine.keywords()->contains("Select"));
}

// A second call must neither move the list, to which callers may hold a reference, nor append to
// it, which would make 40 ids out of 20.
TEST(LanguageTables, SetUpTwiceChangesNothing) {
  initCoreTokenizerKeywordSyntaxEngine();
  const auto* list = &supportedLanguages();
  initCoreTokenizerKeywordSyntaxEngine();
  EXPECT_EQ(&supportedLanguages(), list);
  EXPECT_EQ(list->size(), 20u);
}

}  // namespace
}  // namespace zanfo::editor
