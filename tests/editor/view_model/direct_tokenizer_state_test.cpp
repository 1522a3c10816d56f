/*
 * Checks the tokenizer settings that the whole process shares: a test changes them through the
 * free setter functions and reads the result back from directTokenizerState(). Since there is one
 * state for all tests, the fixture resets it around each of them, which keeps their order from
 * mattering. The two palettes are written out in full as expected values, so a changed colour
 * shows up here. The last test looks at the character sets alone and changes no setting.
 */
#include "editor/view_model/direct_tokenizer_state.h"

#include <gtest/gtest.h>

namespace zanfo::editor {
namespace {

// The reset in SetUp clears what an earlier test in the same process left; the one in TearDown
// keeps these settings from the tests that follow.
class DirectTokenizerStateTest : public ::testing::Test {
 protected:
  void SetUp() override { resetViewModelDirectTokenizer(); }
  void TearDown() override { resetViewModelDirectTokenizer(); }
};

// The order of the entries matters: codeBlockBackground must read the eleventh, which is #F0F0F0
// in the light palette.
const DirectPalette darkColours = {"#569cd6", "#ce9178", "#6a9955", "#9cdcfe", "#4ec9b0",
                                   "#dcdcaa", "#b5cea8", "#d4d4d4", "#d4d4d4", "#569cd6",
                                   "#282830", "#4fc1ff", "#d7ba7d", "#569cd6"};
const DirectPalette lightColours = {"#0000FF", "#A31515", "#008000", "#001080", "#267F99",
                                    "#795E26", "#098658", "#000000", "#333333", "#0000FF",
                                    "#F0F0F0", "#0070C1", "#795E26", "#0000FF"};

TEST_F(DirectTokenizerStateTest, StartsOffDarkAndWithoutLanguage) {
  initViewModelDirectTokenizer();
  const DirectTokenizerState& state = directTokenizerState();
  EXPECT_EQ(state.directTokensEnabled, 0);
  EXPECT_EQ(state.directMarkdownEnabled, 0);
  EXPECT_EQ(state.directFenceCache, "");
  EXPECT_EQ(state.directTokenColors, darkColours);
  EXPECT_EQ(state.directLanguage, "");
  EXPECT_EQ(state.directKeywords, "");
  EXPECT_EQ(state.directLineComment, "//");
  EXPECT_FALSE(state.tokensOn());
  EXPECT_FALSE(state.markdownOn());
}

TEST_F(DirectTokenizerStateTest, OnlyTheNumberOneSelectsTheLightPalette) {
  setZorvaTokenTheme(1);
  EXPECT_EQ(directTokenizerState().directTokenColors, lightColours);
  EXPECT_EQ(directTokenizerState().color(DirectColor::codeBlockBackground), "#F0F0F0");
  setZorvaTokenTheme(0);
  EXPECT_EQ(directTokenizerState().directTokenColors, darkColours);
  // Back to light first, so that the 2 has something to change: if it were ignored, the light
  // palette would still be in place and the last check would fail.
  setZorvaTokenTheme(1);
  setZorvaTokenTheme(2);
  EXPECT_EQ(directTokenizerState().directTokenColors, darkColours);
}

TEST_F(DirectTokenizerStateTest, FlagsAreStoredAsGivenAndOnOnlyAtOne) {
  setZorvaDirectTokens(1);
  setZorvaMarkdownState(1, "0101");
  EXPECT_TRUE(directTokenizerState().tokensOn());
  EXPECT_TRUE(directTokenizerState().markdownOn());
  EXPECT_EQ(directTokenizerState().directFenceCache, "0101");
  // The flag is a number and is kept unrounded: 0.5 reads back as 0.5 but does not count as on,
  // and neither does the 2 below.
  setZorvaDirectTokens(0.5);
  setZorvaMarkdownState(2, std::nullopt);
  EXPECT_EQ(directTokenizerState().directTokensEnabled, 0.5);
  EXPECT_FALSE(directTokenizerState().tokensOn());
  EXPECT_FALSE(directTokenizerState().markdownOn());
  EXPECT_EQ(directTokenizerState().directFenceCache, std::nullopt);
}

TEST_F(DirectTokenizerStateTest, LanguageSetsKeywordsAndLineCommentTogether) {
  setZorvaLanguageState("cpp");
  EXPECT_EQ(directTokenizerState().directLanguage, "cpp");
  // cpp takes the keywords of the rust row, hence Self in its set.
  EXPECT_EQ(directTokenizerState().directKeywords, directLanguageRow("rust").keywords);
  EXPECT_EQ(directTokenizerState().directLineComment, "//");
  EXPECT_TRUE(directTokenizerState().directKeywordSet->contains("Self"));
  // The name is kept in the case it was given, and in capitals it finds no keywords.
  setZorvaLanguageState("SQL");
  EXPECT_EQ(directTokenizerState().directLanguage, "SQL");
  EXPECT_EQ(directTokenizerState().directKeywords, "");
  EXPECT_FALSE(directTokenizerState().directKeywordSet->contains("select"));
  setZorvaLanguageState("json");
  EXPECT_EQ(directTokenizerState().directLineComment, "");
  EXPECT_TRUE(directTokenizerState().carriesBlockComments());
  setZorvaLanguageState(std::nullopt);
  EXPECT_EQ(directTokenizerState().directLanguage, std::nullopt);
  EXPECT_EQ(directTokenizerState().directLineComment, "//");
  EXPECT_TRUE(directTokenizerState().carriesBlockComments());
  setZorvaLanguageState("python");
  EXPECT_FALSE(directTokenizerState().carriesBlockComments());
}

TEST_F(DirectTokenizerStateTest, CharacterSets) {
  EXPECT_TRUE(directOperatorChars.contains('|'));
  EXPECT_FALSE(directOperatorChars.contains('.'));
  EXPECT_FALSE(directOperatorChars.contains(','));
  EXPECT_TRUE(directIdentifierChars.contains('_'));
  EXPECT_TRUE(directIdentifierChars.contains('$'));
  EXPECT_FALSE(directIdentifierChars.contains('-'));
  // 26 lower-case and 26 upper-case letters, 10 digits, _ and $ make 64.
  EXPECT_EQ(directIdentifierChars.text().size(), 64u);
  EXPECT_EQ(directOperatorChars.text().size(), 15u);
  EXPECT_EQ(directHexDigitChars.text(), "0123456789abcdefABCDEF");
  EXPECT_EQ(directUpperChars.text().size(), 26u);
  EXPECT_EQ(directDigitChars.text(), "0123456789");
}

}  // namespace
}  // namespace zanfo::editor
