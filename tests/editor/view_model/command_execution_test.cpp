/*
 * Runs commands by id through the view model and checks the text, the carets, the widgets and the
 * number of notifications they leave. Several tests repeat the same steps in fast and registry
 * mode to show that the outcome does not depend on which path handles the id. The notification
 * counts are exact, so a command that notifies twice, or not at all, fails as surely as one with a
 * wrong result.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/editor/support/view_model_fixture.h"

namespace zanfo::editor::testing {
namespace {

using Mode = ViewModelFixture::Mode;

TEST(CommandExecution, OwnCommandsDriveTheFindWidgetAndOverlaysInEitherMode) {
  for (const Mode mode : {Mode::fast, Mode::registry}) {
    ViewModelFixture fixture("ab ab|", mode);
    EditorViewModel& vm = fixture.viewModel;
    EXPECT_TRUE(vm.executeCommand("editor.action.find"));
    vm.findWidget.setQuery(vm.document.buffer, "ab");
    // Finding again while the widget is open keeps it open and keeps its two matches.
    EXPECT_TRUE(vm.executeCommand("editor.action.find"));
    EXPECT_TRUE(vm.findWidget.state().isOpen);
    EXPECT_EQ(vm.findWidget.matchCount(), 2);
    EXPECT_TRUE(vm.executeCommand("editor.action.replace"));
    EXPECT_TRUE(vm.findWidget.state().replaceVisible);
    // The second call hides the replace row again, so the command is a toggle.
    EXPECT_TRUE(vm.executeCommand("editor.action.replace"));
    EXPECT_FALSE(vm.findWidget.state().replaceVisible);
    const std::int64_t current = vm.findWidget.state().currentMatch;
    EXPECT_TRUE(vm.executeCommand("editor.action.findNext"));
    // The current match is counted from 1 and wraps: with two matches, 1 goes to 1 % 2 + 1 = 2,
    // and 2 goes to 2 % 2 + 1 = 1. The findPrev below then has to return to where this began.
    EXPECT_EQ(vm.findWidget.state().currentMatch, current % 2 + 1);
    EXPECT_TRUE(vm.executeCommand("editor.action.findPrev"));
    EXPECT_EQ(vm.findWidget.state().currentMatch, current);
    vm.overlays.showHover("doc", {0, 0});
    vm.ghostText.show(0, 5, "cd");
    // A single escape closes the widget, empties its query and removes both the hover and the
    // ghost text.
    EXPECT_TRUE(vm.executeCommand("editor.action.escape"));
    EXPECT_FALSE(vm.findWidget.state().isOpen);
    EXPECT_EQ(vm.findWidget.state().query, "");
    EXPECT_FALSE(vm.overlays.state()->hover);
    EXPECT_FALSE(vm.ghostText.state());
    // With nothing left to close, escape still counts as handled.
    EXPECT_TRUE(vm.executeCommand("editor.action.escape"));
    // Equals the eight commands run above, among them the repeated find and the second escape. The
    // direct calls to setQuery, showHover and show add nothing to it.
    EXPECT_EQ(fixture.notifications, 8);
    EXPECT_EQ(fixture.print(), "ab ab|");
  }
}

TEST(CommandExecution, FoldAndUnfoldHideTheLinesOfTheCursorsBlock) {
  ViewModelFixture fixture("a\nb\nc\n|d\ne\nf\ng\nh\ni");
  EditorViewModel& vm = fixture.viewModel;
  vm.foldState.setAvailableRanges({{3, 7}});
  EXPECT_TRUE(vm.executeCommand("editor.action.fold"));
  EXPECT_EQ(vm.viewport.hiddenLines(), (std::set<std::int64_t>{4, 5, 6, 7}));
  // A row below the fold shows the line after it.
  EXPECT_EQ(vm.pixelToPosition(52, 21 * 4 + 1).line, 8);
  vm.cursorManager.reset(0, 0);
  EXPECT_TRUE(vm.executeCommand("editor.action.unfold"));
  EXPECT_EQ(vm.viewport.hiddenLines().size(), 4u);
  vm.cursorManager.reset(3, 0);
  EXPECT_TRUE(vm.executeCommand("editor.action.unfold"));
  EXPECT_TRUE(vm.viewport.hiddenLines().empty());
  // One for the fold and one for each unfold, even the one that changed nothing.
  EXPECT_EQ(fixture.notifications, 3);
}

TEST(CommandExecution, AcceptingGhostTextTypesItOnce) {
  for (const Mode mode : {Mode::fast, Mode::registry}) {
    ViewModelFixture fixture("ab|", mode);
    EditorViewModel& vm = fixture.viewModel;
    // Without ghost text the command is handled but notifies nobody.
    EXPECT_TRUE(vm.executeCommand("editor.action.acceptGhostText"));
    EXPECT_EQ(fixture.notifications, 0);
    vm.ghostText.show(0, 2, "cde");
    EXPECT_TRUE(vm.executeCommand("editor.action.acceptGhostText"));
    EXPECT_EQ(fixture.print(), "abcde|");
    EXPECT_EQ(fixture.notifications, 1);
    EXPECT_FALSE(vm.ghostText.state());
  }
}

TEST(CommandExecution, UnknownIdsChangeNothing) {
  // Ids must match exactly: the first differs from a real one only in the case of a letter, and
  // the last lacks the prefix.
  for (const char* id : {"editor.action.Find", "editor.action.nothing", "", "find"}) {
    ViewModelFixture fixture("a|b");
    EXPECT_FALSE(fixture.run(id)) << id;
    EXPECT_EQ(fixture.notifications, 0) << id;
    EXPECT_EQ(fixture.print(), "a|b") << id;
  }
}

TEST(CommandExecution, TheRegistryRunsWhatTheFastPathDoesNotAndBookkeepingFollows) {
  const struct {
    Mode mode;
    const char* command;
    const char* before;
    const char* after;
  } cases[] = {
      {Mode::fast, "editor.action.moveCursorLeft", "ab|", "a|b"},
      {Mode::registry, "editor.action.moveCursorLeft", "ab|", "a|b"},
      {Mode::fast, "editor.action.deleteRight", "a|bc", "a|c"},
      // In registry mode the fast ids go to the registry: its typing edits at every cursor, as
      // the fast path's does with several cursors.
      {Mode::registry, "editor.action.type", "a|b|", "ax|bx|"},
      {Mode::fast, "editor.action.type", "a|b|", "ax|bx|"},
      {Mode::registry, "editor.action.type", "a<bc>|d", "ax|d"},
      {Mode::fast, "editor.action.type", "a<bc>|d", "ax|d"},
      {Mode::registry, "editor.action.deleteLeft", "a|bc|", "|b|"},
  };
  for (const auto& c : cases) {
    ViewModelFixture fixture(c.before, c.mode);
    // Compared as a string_view so that the characters count and not the pointers. Commands other
    // than typing run without arguments.
    const std::optional<CommandArgs> args = std::string_view(c.command) == "editor.action.type"
                                                ? std::optional(ViewModelFixture::typed("x"))
                                                : std::nullopt;
    EXPECT_TRUE(fixture.run(c.command, args)) << c.command;
    EXPECT_EQ(fixture.print(), c.after) << c.command;
    // Stays at one even where the command edits at two cursors.
    EXPECT_EQ(fixture.notifications, 1) << c.command;
  }
  // Registry undo in registry mode.
  ViewModelFixture registry("a|", Mode::registry);
  registry.type("b");
  EXPECT_TRUE(registry.run("editor.action.undo"));
  EXPECT_EQ(registry.print(), "a|");
  // The typing and its undo leave no step in the fast path's history.
  EXPECT_EQ(registry.viewModel.fastUndoHistory().undoCount(), 0);
}

}  // namespace
}  // namespace zanfo::editor::testing
