#include "editor/view_model/editor_view_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "editor/core/tokenizer/keyword_syntax_engine.h"
#include "editor/view_model/no_op_syntax_engine.h"
#include "editor/view_model/theme.h"
#include "tests/editor/support/view_model_fixture.h"

namespace zanfo::editor::testing {
namespace {

// An engine that knows one language, folds lines 1 to 3 and answers tokens coloured by the
// theme's foreground; it counts its parses.
class FakeEngine final : public SyntaxEngine {
 public:
  void setLanguage(std::string_view id) override { language = id; }
  bool parse(const TextBuffer&) override {
    ++parses;
    return true;
  }
  std::vector<LineToken> getLineTokens(const TextBuffer&, std::int64_t,
                                       const EditorTheme& theme) override {
    return {LineToken{0, 1, theme.foreground, FontStyle::Normal}};
  }
  std::vector<FoldRange> getFoldRanges(const TextBuffer&) const override {
    ++foldSearches;
    return ranges;
  }
  bool startsFoldRange(const TextBuffer&, std::int64_t line) const override {
    ++startLineQuestions;
    return std::any_of(ranges.begin(), ranges.end(),
                       [line](const FoldRange& range) { return range.startLine == line; });
  }
  std::optional<std::int64_t> findMatchingBracket(const TextBuffer&, std::int64_t) const override {
    return std::nullopt;
  }
  const std::vector<std::string>& getSupportedLanguages() const override { return languages; }
  bool hasLanguage(std::string_view id) const override { return id == "json"; }

  std::string language;
  int parses = 0;
  mutable int foldSearches = 0;
  mutable int startLineQuestions = 0;
  std::vector<FoldRange> ranges{{1, 3}};
  std::vector<std::string> languages{"json"};
};

TEST(EditorViewModel, StartsWithTheDarkThemeAndAnEngineThatKnowsNoLanguage) {
  EditorDocument document("a.json", "{\n}");
  EditorViewModel vm(document);
  EXPECT_EQ(vm.theme().background, darkTheme().background);
  EXPECT_EQ(vm.syntaxEngine, noOpSyntaxEngine());
  EXPECT_EQ(vm.viewport.lineHeightCache.baseLineHeight(), 21);
  EXPECT_EQ(vm.cursorManager.pageSize(), 27);
  EXPECT_EQ(vm.foldState.availableCount(), 0);
  EXPECT_TRUE(vm.viewport.hiddenLines().empty());
  EXPECT_EQ(vm.commandRegistry.getAll().size(), 44u);
  EXPECT_EQ(vm.scrollState(), (ScrollState{0, 0, 42, 0, 600, 800}));
  EXPECT_EQ(vm.getCharWidth(), 8);
  EXPECT_EQ(vm.getClipboardText(), "");
  EXPECT_FALSE(vm.zorvaMode());
}

TEST(EditorViewModel, SetsItsLanguageUpOnlyWhenTheEngineKnowsIt) {
  auto engine = std::make_shared<FakeEngine>();
  EditorDocument json("a.json", "a\nb\nc\nd\ne");
  EditorViewModel vm(json, std::nullopt, engine);
  EXPECT_EQ(engine->language, "json");
  EXPECT_EQ(engine->parses, 1);
  EXPECT_EQ(vm.foldState.availableCount(), 1);

  auto other = std::make_shared<FakeEngine>();
  EditorDocument text("a.txt", "a", "plaintext");
  EditorViewModel plain(text, std::nullopt, other);
  EXPECT_EQ(other->language, "");
  EXPECT_EQ(other->parses, 0);
  EXPECT_EQ(plain.foldState.availableCount(), 0);
}

TEST(EditorViewModel, KeywordEngineFoldsAJsonDocument) {
  EditorDocument json("a.json", "{\n  \"a\": 1,\n  \"b\": 2\n}");
  EditorViewModel vm(json, std::nullopt, std::make_shared<KeywordSyntaxEngine>());
  EXPECT_GE(vm.foldState.availableCount(), 1);
  EXPECT_FALSE(vm.tokenizeLine(1).empty());
  EditorViewModel noEngine(json);
  EXPECT_TRUE(noEngine.tokenizeLine(1).empty());
}

TEST(EditorViewModel, OneListenerAtATime) {
  ViewModelFixture fixture("a|");
  EditorViewModel& vm = fixture.viewModel;
  int a = 0;
  int b = 0;
  const auto unsubscribeA = vm.onChange([&a] { ++a; });
  vm.onChange([&b] { ++b; });
  vm.notifyChange();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  // Removes whatever listener is stored, b included.
  unsubscribeA();
  vm.touch();
  EXPECT_EQ(b, 1);
  unsubscribeA();
  vm.notifyChange();

  // destroy keeps the listener; an unsubscribe function outlives its view model safely.
  EditorViewModel::Unsubscribe late;
  {
    EditorDocument document("x.txt", "");
    EditorViewModel gone(document);
    int calls = 0;
    late = gone.onChange([&calls] { ++calls; });
    gone.destroy();
    gone.touch();
    EXPECT_EQ(calls, 1);
  }
  late();
}

TEST(EditorViewModel, SettersNotifyAsTheyShould) {
  ViewModelFixture fixture("a|");
  EditorViewModel& vm = fixture.viewModel;
  vm.setCharWidth(10);
  EXPECT_EQ(vm.getCharWidth(), 10);
  EXPECT_EQ(vm.gutterWidth(), 56);
  vm.setZorvaMode(true);
  vm.setDirectTokens(1);
  vm.setMarkdownMode(1);
  vm.setFenceCache("x");
  EXPECT_EQ(fixture.notifications, 0);
  EditorTheme big = lightTheme();
  big.fontSize = 20;
  vm.setTheme(big);
  EXPECT_EQ(fixture.notifications, 1);
  EXPECT_EQ(vm.viewport.lineHeightCache.baseLineHeight(), 30);
}

TEST(EditorViewModel, TheLiveProviderFollowsTheThemeAndARefreshedOneDoesNot) {
  EditorDocument document("a.json", "a");
  EditorViewModel vm(document, std::nullopt, std::make_shared<FakeEngine>());
  EXPECT_EQ(vm.tokenProvider()(0).front().color, darkTheme().foreground);
  vm.setTheme(lightTheme());
  EXPECT_EQ(vm.tokenProvider()(0).front().color, lightTheme().foreground);
  vm.refreshTokenProvider();
  vm.setTheme(darkTheme());
  EXPECT_EQ(vm.tokenProvider()(0).front().color, lightTheme().foreground);
  EXPECT_EQ(vm.foldStateProvider()(1), LineFoldState::expanded);
}

TEST(EditorViewModel, AfterEditParsesRefoldsScrollsAndNotifiesLast) {
  auto engine = std::make_shared<FakeEngine>();
  EditorDocument document("a.json", "a\nb\nc\nd\ne");
  EditorViewModel vm(document, std::nullopt, engine);
  vm.onResize(800, 63);
  vm.cursorManager.reset(1, 0);
  vm.executeCommand("editor.action.fold");
  EXPECT_EQ(vm.viewport.hiddenLines(), (std::set<std::int64_t>{2, 3}));
  // The fold's start line no longer starts a range: the fold goes.
  engine->ranges = {{0, 4}};
  double scrollTopSeen = -1;
  vm.onChange([&] { scrollTopSeen = vm.scrollState().scrollTop; });
  vm.cursorManager.reset(4, 1);
  vm.setZorvaMode(true);
  vm.executeCommand("editor.action.insertLineAfter");
  // Parsed again before its tokens are read, once however many edits came before.
  EXPECT_EQ(engine->parses, 1);
  vm.tokenProvider()(0);
  vm.tokenProvider()(1);
  EXPECT_EQ(engine->parses, 2);
  EXPECT_TRUE(vm.viewport.hiddenLines().empty());
  EXPECT_EQ(vm.viewport.totalLines(), 6);
  // Line 5 is shown at the bottom of a view of three rows when the listener runs.
  EXPECT_EQ(scrollTopSeen, 6 * 21 - 63);
  EXPECT_EQ(vm.directCursor(), (DirectCursorState{5, 0, -1, 0}));
}

// Edits leave the ranges to the next fold command: a whole-text pass per key would cost a long
// document a frame. The fold then folds the block as the text stands, and while it is folded an
// edit asks only whether its first line still starts a block.
TEST(EditorViewModel, EditsWithoutFoldsFindTheFoldRangesOnlyWhenAFoldAsks) {
  auto engine = std::make_shared<FakeEngine>();
  EditorDocument document("a.json", "a\nb\nc\nd\ne");
  EditorViewModel vm(document, std::nullopt, engine);
  vm.setZorvaMode(true);
  ASSERT_EQ(engine->foldSearches, 1);
  for (int key = 0; key < 3; ++key)
    vm.executeCommand("editor.action.type", CommandArgs{"x", {}, {}, {}});
  EXPECT_EQ(engine->foldSearches, 1);
  engine->ranges = {{2, 4}};
  EXPECT_EQ(vm.foldStateProvider()(2), LineFoldState::expanded);
  EXPECT_EQ(engine->foldSearches, 2);
  vm.cursorManager.reset(2, 0);
  vm.executeCommand("editor.action.fold");
  EXPECT_EQ(vm.viewport.hiddenLines(), (std::set<std::int64_t>{3, 4}));
  vm.executeCommand("editor.action.type", CommandArgs{"y", {}, {}, {}});
  EXPECT_EQ(engine->foldSearches, 2);
  EXPECT_EQ(engine->startLineQuestions, 1);
  EXPECT_EQ(vm.viewport.hiddenLines(), (std::set<std::int64_t>{3, 4}));
}

// Folded lines take no row: scrolling ends when the last row reaches the bottom, and a caret
// that a move or a fold leaves on a hidden line goes to a shown one: past the fold when it came
// from above, else to the fold's first line.
TEST(EditorViewModel, FoldedLinesTakeNoRowAndHoldNoCaret) {
  auto engine = std::make_shared<FakeEngine>();
  engine->ranges = {{1, 22}};
  std::string text;
  for (int line = 0; line < 26; ++line)
    text += "line " + std::to_string(line) + "\n";
  EditorDocument document("a.json", text);  // 27 lines, the last one empty
  EditorViewModel vm(document, std::nullopt, engine);
  vm.setZorvaMode(true);
  vm.onResize(400, 105);  // five rows of 21
  const auto caret = [&] { return vm.cursors().front()->line; };
  const auto key = [&](const char* name, bool shift = false) {
    KeyEvent event;
    event.key = name;
    event.shiftKey = shift;
    vm.onKeyDown(event);
  };

  vm.cursorManager.reset(1, 0);
  ASSERT_TRUE(vm.executeCommand("editor.action.fold"));
  ASSERT_EQ(vm.viewport.hiddenLines().size(), 21u);  // lines 2 to 22
  EXPECT_EQ(vm.scrollState().scrollHeight, 6 * 21) << "27 lines, 21 of them folded away";
  vm.onScroll({0, 1000});
  EXPECT_EQ(vm.viewport.scroll.scrollTop(), 6 * 21 - 105);

  key("ArrowDown");
  EXPECT_EQ(caret(), 23) << "down from the fold's first line: past the fold";
  key("ArrowUp");
  EXPECT_EQ(caret(), 1) << "and back up to its first line";
  key("ArrowDown", true);
  EXPECT_EQ(caret(), 23) << "a selection reaches over the fold";
  ASSERT_TRUE(vm.cursors().front()->selectionAnchor);
  EXPECT_EQ(vm.cursors().front()->selectionAnchor->line, 1);

  // Folded while the caret stood inside: it goes to the fold's first line.
  vm.cursorManager.reset(1, 0);
  vm.executeCommand("editor.action.unfold");
  EXPECT_TRUE(vm.viewport.hiddenLines().empty());
  vm.cursorManager.reset(10, 2);
  vm.afterEdit();
  vm.foldState.fold(1);
  vm.updateFoldRanges();
  vm.afterEdit();
  EXPECT_EQ(caret(), 1);
  EXPECT_EQ(vm.directCursor().line, 1);
}

TEST(EditorViewModel, TheFastPathCopyFollowsOnlyTheFirstCursor) {
  ViewModelFixture fixture("|a\nbc\ncdefgh");
  EditorViewModel& vm = fixture.viewModel;
  setZorvaCursorPos(vm, 3, 7);
  EXPECT_EQ(getZorvaCursorState(vm), (DirectCursorState{3, 7, 3, 7}));
  vm.cursorManager.setCursors(
      {std::make_shared<CursorState>(CursorState{2, 5, TextPosition{2, 1}, std::nullopt}),
       std::make_shared<CursorState>(CursorState{0, 0, std::nullopt, std::nullopt})});
  vm.afterEdit();
  EXPECT_EQ(vm.directCursor(), (DirectCursorState{2, 5, 2, 1}));
  vm.cursorManager.reset(1, 0);
  vm.afterEdit();
  EXPECT_EQ(vm.directCursor(), (DirectCursorState{1, 0, -1, 1}));
}

TEST(EditorViewModel, TheModuleFunctionsActOnTheFocusedViewModel) {
  resetViewModelEditorViewModel();
  EXPECT_EQ(getZorvaCursorState(), (DirectCursorState{0, 0, -1, 0}));
  EXPECT_EQ(getZorvaClipboard(), "");
  ViewModelFixture first("ab|");
  ViewModelFixture second("|cd");
  EXPECT_EQ(activeEditorViewModel(), &second.viewModel);
  first.viewModel.onFocus();
  first.type("x");
  EXPECT_EQ(getZorvaCursorState(), (DirectCursorState{0, 3, -1, 0}));
  setZorvaCursorPos(0, 1);
  EXPECT_EQ(first.viewModel.directCursor(), (DirectCursorState{0, 1, 0, 1}));
  EXPECT_EQ(second.viewModel.directCursor(), (DirectCursorState{0, 0, -1, 0}));
  {
    EditorDocument document("x.txt", "");
    EditorViewModel gone(document);
    gone.onFocus();
  }
  EXPECT_EQ(activeEditorViewModel(), nullptr);
  EXPECT_EQ(getZorvaCursorState(), (DirectCursorState{0, 0, -1, 0}));
}

}  // namespace
}  // namespace zanfo::editor::testing
