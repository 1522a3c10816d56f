#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/core/tokenizer/keyword_syntax_engine.h"
#include "editor/view_model/editor_view_model.h"
#include "editor/view_model/theme.h"
#include "tests/editor/support/direct_token_text.h"
#include "tests/editor/support/view_model_fixture.h"

namespace zanfo::editor::testing {
namespace {

class ViewModelVisibleLines : public ::testing::Test {
 protected:
  void SetUp() override { resetViewModelDirectTokenizer(); }
  void TearDown() override { resetViewModelDirectTokenizer(); }
};

// Lines of the form «"k7": 7», with «/* open» as line openAt and the cursor mark at the start of
// line cursorAt. Appended piece by piece: GCC 12's optimiser warns falsely about a literal plus a
// string.
std::string markedLines(int count, int openAt, int cursorAt = 0) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i == cursorAt) text += '|';
    if (i == openAt) {
      text += "/* open\n";
      continue;
    }
    text += "\"k";
    text += std::to_string(i);
    text += "\": ";
    text += std::to_string(i);
    text += '\n';
  }
  return text;
}

TEST_F(ViewModelVisibleLines, AnEmptyDocumentGivesOneBareLine) {
  ViewModelFixture fixture("|");
  fixture.viewModel.setDirectTokens(1);
  const auto lines = fixture.viewModel.visibleLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].content, "");
  EXPECT_TRUE(lines[0].tokens.empty());
  ASSERT_EQ(lines[0].gutterItems.size(), 1u);
  EXPECT_EQ(lines[0].gutterItems[0].text, "1");
}

TEST_F(ViewModelVisibleLines, DirectTokensColourTheRangeAndSwitchEveryViewModel) {
  ViewModelFixture fixture("|{\n  \"a\": true\n}");
  ViewModelFixture other("|x");
  setZorvaLanguageState("json");
  other.viewModel.setDirectTokens(1);
  EXPECT_EQ(directTokenizerState().directTokensEnabled, 1);
  const auto lines = fixture.viewModel.visibleLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(describeDirectTokens(lines[1].tokens),
            "[0,2) #d4d4d4, [2,5) #ce9178, [5,6) #d4d4d4, "
            "[6,7) #d4d4d4, [7,11) #569cd6");
  // Off again: the engine's provider (none here) gives plain lines.
  fixture.viewModel.setDirectTokens(0);
  EXPECT_EQ(fixture.viewModel.visibleLines()[1].tokens,
            (std::vector<LineToken>{{0, 11, darkTheme().foreground, FontStyle::Normal}}));
}

TEST_F(ViewModelVisibleLines, ADeepViewStartsInsideACommentOpenedFarAbove) {
  ViewModelFixture fixture(markedLines(500, 3));
  EditorViewModel& vm = fixture.viewModel;
  vm.setDirectTokens(1);
  setZorvaLanguageState("javascript");
  vm.onResize(800, 210);
  vm.onScroll({0, 21 * 400});
  auto lines = vm.visibleLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_GT(lines.front().lineNumber, 300);
  EXPECT_EQ(roleOf(lines.front().tokens.front().color), "#6a9955");

  // Closing the comment above the view through a command recolours the view.
  vm.cursorManager.reset(3, 7);
  ASSERT_TRUE(fixture.type(" */"));
  vm.onScroll({0, 21 * 400});
  lines = vm.visibleLines();
  EXPECT_GT(lines.front().lineNumber, 300);
  EXPECT_EQ(lines.front().tokens.front().color, "#ce9178");
}

TEST_F(ViewModelVisibleLines, FoldedLinesAreLeftOutWithoutFoldMarks) {
  ViewModelFixture fixture("a\nb\nc\n|d\ne\nf\ng\nh\ni");
  EditorViewModel& vm = fixture.viewModel;
  vm.setDirectTokens(1);
  vm.foldState.setAvailableRanges({{3, 7}});
  ASSERT_TRUE(vm.executeCommand("editor.action.fold"));
  const auto lines = vm.visibleLines();
  std::vector<std::int64_t> numbers;
  for (const RenderedLine& line : lines) {
    numbers.push_back(line.lineNumber);
    EXPECT_EQ(line.foldState, LineFoldState::none);
    EXPECT_EQ(line.gutterItems.size(), 1u);
  }
  EXPECT_EQ(numbers, (std::vector<std::int64_t>{0, 1, 2, 3, 8}));
}

// Rows count shown lines only: scrolled below a large fold, the view starts at the line of its
// row, not at the line of the same number, and a comment opened inside the fold still colours
// the lines after it.
TEST_F(ViewModelVisibleLines, AScrolledViewBelowAFoldStartsAtTheLineOfItsRow) {
  // The cursor on line 10, where the fold starts.
  ViewModelFixture fixture(markedLines(400, 50, 10));
  EditorViewModel& vm = fixture.viewModel;
  vm.onResize(800, 600);
  vm.setDirectTokens(1);
  vm.foldState.setAvailableRanges({{10, 109}});
  ASSERT_TRUE(vm.executeCommand("editor.action.fold"));
  ASSERT_EQ(vm.visualRowOf(110), 11);
  vm.onScroll({0, 50 * vm.viewport.lineHeightCache.baseLineHeight()});
  const auto lines = vm.visibleLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().lineNumber, vm.lineAtVisualRow(40));
  EXPECT_EQ(lines.front().lineNumber, 139);
  for (std::size_t i = 1; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].lineNumber, lines[i - 1].lineNumber + 1);
  EXPECT_EQ(lines.front().tokens.front().color, "#6a9955");
}

TEST_F(ViewModelVisibleLines, WithoutDirectTokensTheEngineColours) {
  auto engine = std::make_shared<KeywordSyntaxEngine>();
  EditorDocument document("a.json", "{\"a\": null}");
  EditorViewModel vm(document, std::nullopt, engine);
  const auto lines = vm.visibleLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].tokens, engine->getLineTokens(document.buffer, 0, darkTheme()));
}

}  // namespace
}  // namespace zanfo::editor::testing
