/*
 * Drives the shell's navigation through direct calls and button presses, then checks which widgets
 * are shown and what state is stored. Each test calls start() first, since the widgets it reads
 * come from the started shell. Screen tests compare the set of visible screens as one string, so a
 * second screen left showing fails as clearly as a missing one. The About tests join the two
 * halves of a round trip through the stored "previousScreen" value. The explorer tests check the
 * visibility flag in the module state alongside the panes themselves.
 */
#include <gtest/gtest.h>

#include "app/about_navigation.h"
#include "app/explorer_visibility.h"
#include "app/screen_switching.h"
#include "data/connection_store/app_state.h"
#include "shell_fixture.h"
#include "shell_state/module_state.h"
#include "support/ui_input.h"
#include "ui/sizing.h"

namespace zanfo::app {
namespace {

class NavigationTest : public ShellFixture {
 protected:
  // Which of the three screens are shown, as "c", "w", "a" letters.
  std::string shownScreens() {
    std::string letters;
    if (shown(shell().connectionsScreen)) letters += "c";
    if (shown(shell().workspaceScreen)) letters += "w";
    if (shown(shell().aboutScreen)) letters += "a";
    return letters;
  }
};

TEST_F(NavigationTest, ShowScreenShowsExactlyTheNamedScreen) {
  start();
  EXPECT_EQ(shownScreens(), "c");
  // Covers a repeated index, then indexes past both ends: 3 and -1 leave no screen shown, and the
  // closing 2 proves a valid index still works after that.
  const std::pair<int, const char*> cases[] = {{1, "w"}, {1, "w"}, {2, "a"}, {0, "c"},
                                               {3, ""},  {-1, ""}, {2, "a"}};
  for (const auto& [index, expected] : cases) {
    showScreenNumber(index);
    EXPECT_EQ(shownScreens(), expected) << "index " << index;
  }
  // The slot the other screens call reaches the same operation.
  shell_state::showScreen(shell_state::ScreenIndex::Workspace);
  EXPECT_EQ(shownScreens(), "w");
}

TEST_F(NavigationTest, AboutButtonsRememberWhereTheyWerePressed) {
  start();
  test_support::pressButton(shell().connectionsAboutButton);
  EXPECT_EQ(shownScreens(), "a");
  EXPECT_EQ(data::getState("previousScreen"), "0");
  test_support::pressButton(shell().aboutBackButton);
  EXPECT_EQ(shownScreens(), "c");

  showScreenNumber(1);
  test_support::pressButton(shell().workspaceAboutButton);
  EXPECT_EQ(data::getState("previousScreen"), "1");
  test_support::pressButton(shell().aboutBackButton);
  EXPECT_EQ(shownScreens(), "w");
}

TEST_F(NavigationTest, BackGoesToTheWorkspaceOnlyForExactlyOne) {
  start();
  // The match is on the exact text, not a parsed number: "01" and "1 " would both read as 1, yet
  // they lead to the connections screen, as does an empty value.
  const std::pair<const char*, const char*> cases[] = {
      {"1", "w"}, {"0", "c"}, {"", "c"}, {"1 ", "c"}, {"01", "c"}, {"one", "c"}, {" 1", "c"}};
  for (const auto& [stored, expected] : cases) {
    data::saveState("previousScreen", stored);
    // Must leave the value stored just above alone; the first case would otherwise come back to
    // "c" instead of "w".
    showScreenNumber(2);
    onAboutBackPressed();
    EXPECT_EQ(shownScreens(), expected) << "previousScreen \"" << stored << "\"";
  }
}

TEST_F(NavigationTest, OutsideHandsetsTheExplorerAloneShowsAndHides) {
  start(4);
  EXPECT_TRUE(shell_state::moduleState().explorerVisible);
  EXPECT_FALSE(shown(shell().explorerToggleButton));
  hideExplorerPane();
  EXPECT_FALSE(shell_state::moduleState().explorerVisible);
  EXPECT_FALSE(shown(shell().explorerPane));
  EXPECT_TRUE(shown(shell().contentPane));
  showExplorerPane();
  EXPECT_TRUE(shown(shell().explorerPane));
  EXPECT_TRUE(shown(shell().contentPane));
}

TEST_F(NavigationTest, OnAHandsetTheExplorerTakesTheBodyInTurnWithTheContent) {
  start(2);
  EXPECT_FALSE(shell_state::moduleState().explorerVisible);
  EXPECT_FALSE(shown(shell().explorerPane));
  EXPECT_TRUE(shown(shell().contentPane));

  // A document open in the editor panel: showing the explorer hides it too, and hiding the
  // explorer brings back the content pane, not the panel.
  ui::setHidden(shell().contentPane, true);
  ui::setHidden(shell().documentEditorPanel, false);
  // Even presses show the explorer and odd ones hide it, so press 1 is the first to bring the
  // content pane back.
  for (int press = 0; press < 4; ++press) {
    test_support::pressButton(shell().explorerToggleButton);
    const bool explorer = press % 2 == 0;
    EXPECT_EQ(shell_state::moduleState().explorerVisible, explorer) << "press " << press;
    EXPECT_EQ(shown(shell().explorerPane), explorer);
    EXPECT_EQ(shown(shell().contentPane), !explorer);
    EXPECT_FALSE(shown(shell().documentEditorPanel));
  }
  // Another path changes the state; the next press still does the opposite.
  showExplorerPane();
  // Four presses left the explorer hidden and the direct call showed it, so a button that merely
  // counted its presses would show it again here instead of hiding it.
  test_support::pressButton(shell().explorerToggleButton);
  EXPECT_FALSE(shell_state::moduleState().explorerVisible);
}

}  // namespace
}  // namespace zanfo::app
