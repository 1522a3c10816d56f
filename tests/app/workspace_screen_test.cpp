/*
 * Builds the shell for several platform numbers and checks the workspace screen as it stands after
 * start(): insets, the order of widgets in a row, colours, texts and visibility. Some tests go
 * further, typing into the query fields or pressing the run button to see the module state or the
 * results list change. Rows are read as lists of children and compared by identity with the
 * handles in shell(), so their order is part of what is checked. Calling start() again within a
 * test gives the shell for another platform.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <vector>

#include "shell_fixture.h"
#include "shell_state/module_state.h"
#include "support/ui_input.h"
#include "ui/stacks.h"
#include "ui/text.h"
#include "widget_probe.h"

namespace zanfo::app {
namespace {

namespace probe = connections::probe;

class WorkspaceScreenTest : public ShellFixture {};

// The four numbers of each list are compared in the order probe::insets returns them.
struct LayoutCase {
  const char* platform;
  int platformId;
  int idiom;
  std::vector<int> header;
  std::vector<int> content;
};

// Platform 1 appears twice: its header starts with 52 both times, while idiom 1 changes the second
// and fourth numbers from 16 to 24 and gives the content the same insets as platform 4.
TEST_F(WorkspaceScreenTest, InsetsFollowThePlatform) {
  const LayoutCase cases[] = {
      {"linux", 4, 0, {12, 24, 12, 24}, {20, 24, 16, 24}},
      {"ios handset", 1, 0, {52, 16, 12, 16}, {12, 10, 16, 10}},
      {"android", 2, 0, {12, 16, 12, 16}, {12, 10, 16, 10}},
      {"ios tablet", 1, 1, {52, 24, 12, 24}, {20, 24, 16, 24}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.platform);
    start(c.platformId, 0, c.idiom);
    EXPECT_EQ(probe::insets(shell().workspaceHeader), c.header);
    EXPECT_EQ(probe::insets(shell().contentPane), c.content);
    EXPECT_EQ(probe::insets(shell().documentEditorPanel), c.content);
    // This list and the query card below keep the same insets in all four cases, so they have no
    // column in the table.
    EXPECT_EQ(probe::insets(shell().resultsList), (std::vector<int>{4, 4, 16, 4}));
    EXPECT_EQ(probe::insets(shell().queryCard), (std::vector<int>{16, 20, 16, 20}));
  }
}

TEST_F(WorkspaceScreenTest, TopBarOutsideHandsets) {
  start(4);
  const ShellWidgets& s = shell();
  const auto bar = ui::childrenOf(s.workspaceTopBar);
  // Asserted, not expected, because the lines below index the list up to 5.
  ASSERT_EQ(bar.size(), 6u);
  EXPECT_EQ(bar[0], s.workspaceLogoImage);
  EXPECT_EQ(bar[1], s.workspaceNameText);
  EXPECT_TRUE(probe::isSpacer(bar[2]));
  EXPECT_EQ(bar[3], s.workspaceTitle);
  EXPECT_EQ(bar[4], s.workspaceAboutButton);
  EXPECT_EQ(bar[5], s.disconnectButton);
  EXPECT_EQ(ui::textOf(s.workspaceTitle), "Connected");
  EXPECT_EQ(probe::textColor(s.workspaceTitle), probe::rgba(0.18, 0.769, 0.714));
  EXPECT_EQ(probe::textColor(s.workspaceNameText), probe::rgba(1, 0.624, 0.11));
  EXPECT_EQ(s.workspaceLogoImage->maximumWidth(), 24);
  EXPECT_EQ(s.explorerPane->maximumWidth(), 240);
  EXPECT_TRUE(shown(s.explorerPane));
  EXPECT_FALSE(shown(s.explorerToggleButton));
  // The stored flag is checked beside the pane itself, since the two must agree.
  EXPECT_TRUE(shell_state::moduleState().explorerVisible);
}

TEST_F(WorkspaceScreenTest, TopBarOnAHandset) {
  start(2);
  const ShellWidgets& s = shell();
  const auto bar = ui::childrenOf(s.workspaceTopBar);
  // One child fewer than on platform 4, and the toggle button now comes first. The last two
  // children are counted but not identified.
  ASSERT_EQ(bar.size(), 5u);
  EXPECT_EQ(bar[0], s.explorerToggleButton);
  EXPECT_TRUE(probe::isSpacer(bar[1]));
  EXPECT_EQ(bar[2], s.workspaceTitle);
  EXPECT_EQ(ui::textOf(s.explorerToggleButton), "Explorer");
  EXPECT_TRUE(shown(s.explorerToggleButton));
  EXPECT_FALSE(shown(s.explorerPane));
  EXPECT_FALSE(shell_state::moduleState().explorerVisible);
}

TEST_F(WorkspaceScreenTest, QueryCardByPlatform) {
  start(4);
  ShellWidgets& s = shell();
  const auto card = ui::childrenOf(s.queryCard);
  ASSERT_EQ(card.size(), 6u);
  EXPECT_EQ(card[0], s.queryHeadingText);
  EXPECT_EQ(ui::textOf(card[1]), "Database . Collection");
  // Four children on platform 4, but on platform 2 below just the two fields, compared as a whole
  // list.
  EXPECT_EQ(ui::childrenOf(card[2]).size(), 4u);
  EXPECT_TRUE(probe::isHorizontal(card[2]));
  EXPECT_EQ(ui::textOf(card[3]), "Filter");
  EXPECT_EQ(card[4], s.filterField);
  const auto runRow = ui::childrenOf(card[5]);
  ASSERT_EQ(runRow.size(), 3u);
  EXPECT_EQ(runRow[0], s.queryTargetLabel);
  EXPECT_EQ(runRow[2], s.runQueryButton);
  EXPECT_EQ(s.databaseField->maximumWidth(), 250);
  EXPECT_EQ(probe::cornerRadius(s.queryCard), 12);

  start(2);
  // Taken through shell() again because start() has run since the card above was read.
  const auto handsetRow = ui::childrenOf(ui::childrenOf(shell().queryCard)[2]);
  EXPECT_EQ(handsetRow, (std::vector<ui::Widget>{shell().databaseField, shell().collectionField}));
}

TEST_F(WorkspaceScreenTest, FieldsKeepTheirTextsInTheModuleState) {
  start();
  const ShellWidgets& s = shell();
  EXPECT_EQ(qobject_cast<QLineEdit*>(s.filterField.data())->placeholderText(), "filter: {}");
  test_support::typeInto(s.databaseField, "shop");
  test_support::typeInto(s.collectionField, "orders");
  test_support::typeInto(s.filterField, "{\"a\":1}");
  // No button is pressed, so typing alone must carry the texts into the state.
  EXPECT_EQ(shell_state::moduleState().queryDatabaseText, "shop");
  EXPECT_EQ(shell_state::moduleState().queryCollectionText, "orders");
  EXPECT_EQ(shell_state::moduleState().queryFilterText, "{\"a\":1}");
}

TEST_F(WorkspaceScreenTest, StartsHiddenWithTheHintAndAnEmptyEditorPanel) {
  start();
  const ShellWidgets& s = shell();
  EXPECT_FALSE(shown(s.workspaceScreen));
  // The editor panel has its place in the body from the start, hidden and without children.
  EXPECT_FALSE(shown(s.documentEditorPanel));
  EXPECT_TRUE(ui::childrenOf(s.documentEditorPanel).empty());
  EXPECT_EQ(ui::childrenOf(s.resultsList), (std::vector<ui::Widget>{s.resultsPlaceholderText}));
  EXPECT_EQ(ui::textOf(s.resultsPlaceholderText),
            "Enter a database and collection, then run a query.");
  EXPECT_FALSE(shown(s.queryTargetLabel));
  EXPECT_EQ(ui::childrenOf(s.workspaceBody),
            (std::vector<ui::Widget>{s.explorerPane, s.contentPane, s.documentEditorPanel}));
  const auto screen = ui::childrenOf(s.workspaceScreen);
  ASSERT_EQ(screen.size(), 4u);
  EXPECT_EQ(screen[0], s.workspaceHeader);
  EXPECT_EQ(screen[2], s.workspaceBody);
  // The workspace's own status line, at the bottom, hidden until a text is written there.
  EXPECT_EQ(screen[3], s.workspaceStatusLabel);
  EXPECT_FALSE(shown(s.workspaceStatusLabel));
}

TEST_F(WorkspaceScreenTest, RunQueryWithoutAClientSaysSo) {
  start();
  // Both names are filled in, so an empty name cannot be what stops the query.
  test_support::typeInto(shell().databaseField, "shop");
  test_support::typeInto(shell().collectionField, "orders");
  test_support::pressButton(shell().runQueryButton);
  // Exactly one match also rules out a message shown twice.
  EXPECT_EQ(probe::allWithText(shell().resultsList, "Not connected to MongoDB.").size(), 1u);
}

}  // namespace
}  // namespace zanfo::app
