/*
 * Asks the engine every kind of question and expects an empty answer, even after a language has
 * been set and a buffer parsed.
 */
#include "editor/view_model/no_op_syntax_engine.h"

#include <gtest/gtest.h>

#include "editor/view_model/theme.h"

namespace zanfo::editor {
namespace {

TEST(NoOpSyntaxEngine, KnowsNoLanguageAndAnswersNothing) {
  SyntaxEngine& engine = *noOpSyntaxEngine();
  EXPECT_EQ(noOpSyntaxEngine().get(), noOpSyntaxEngine().get());
  const TextBuffer buffer("{\n  [1]\n}");
  EXPECT_FALSE(engine.hasLanguage("json"));
  EXPECT_FALSE(engine.hasLanguage(""));
  EXPECT_TRUE(engine.getSupportedLanguages().empty());
  engine.setLanguage("json");
  EXPECT_FALSE(engine.hasLanguage("json"));
  EXPECT_FALSE(engine.parse(buffer));
  for (const std::int64_t line : {-1, 0, 1, 99})
    EXPECT_TRUE(engine.getLineTokens(buffer, line, darkTheme()).empty()) << line;
  // Offset 0 is the brace and 4 the square bracket; both have partners in the text.
  EXPECT_EQ(engine.findMatchingBracket(buffer, 0), std::nullopt);
  EXPECT_EQ(engine.findMatchingBracket(buffer, 4), std::nullopt);
  // Each answer is a list of its own.
  auto ranges = engine.getFoldRanges(buffer);
  EXPECT_TRUE(ranges.empty());
  ranges.push_back({0, 2});
  EXPECT_TRUE(engine.getFoldRanges(buffer).empty());
}

}  // namespace
}  // namespace zanfo::editor
