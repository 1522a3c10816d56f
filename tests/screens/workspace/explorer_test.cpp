// The explorer against the wire-protocol test server: listing, expanding, collapsing,
// refreshing, failed listings and opening a collection.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/connection_store/app_state.h"
#include "mongoc_helpers.h"
#include "runtime/run_loop.h"
#include "screens/workspace/explorer_data.h"
#include "screens/workspace/explorer_tree.h"
#include "screens/workspace/result_list.h"
#include "screens/workspace/workspace_widgets.h"
#include "services/status.h"
#include "shell_state/module_state.h"
#include "support/ui_input.h"
#include "ui/style_state.h"
#include "ui/ui.h"
#include "workspace_fixture.h"

namespace zanfo::workspace::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Chevrons and the collection bullet, as the tree shows them.
const std::string kOpen = "\xE2\x8C\x84";
const std::string kClosed = "\xE2\x80\xBA";
const std::string kBullet = "\xE2\x97\xA6";

// Starts from a server with two databases, alpha (a1, a2) and beta (b1), but without a connection,
// so a test that lists anything calls connect() first. The tests read the tree as text: a row
// appears as "(" + chevron or bullet + "|name|~)", and that text is also how they find the button
// to press.
class ExplorerTest : public WorkspaceFixture {
 protected:
  void SetUp() override {
    WorkspaceFixture::SetUp();
    server_.insertJson("alpha", "a1", R"({"_id":1})");
    server_.insertJson("alpha", "a2", R"({"_id":2})");
    server_.insertJson("beta", "b1", R"({"_id":"b","v":true})");
  }
  // Looked up anew on every call, so a test needs no handle that outlives a redraw of the tree.
  ui::Widget tree() const { return workspaceWidgets().explorerTree; }
  std::vector<std::string> treeTexts() const { return childTexts(tree()); }

  // The row of the tree whose texts read `text`, and the button in it.
  ui::Widget rowButton(const std::string& rowText) const {
    // The whole row text has to match, chevron included, so a database row is found only under its
    // present state: once alpha is expanded, its closed text no longer finds it. Child 0 is the
    // chevron or bullet and child 1 the name button.
    for (const ui::Widget& row : ui::childrenOf(tree())) {
      if (describe(row) == rowText) return childAt(row, 1);
    }
    // ADD_FAILURE records the failure and carries on, as the fatal assertions cannot be used in a
    // function that returns a value. The caller then gets an empty widget.
    ADD_FAILURE() << "no row " << rowText;
    return {};
  }
  // The server's own database listing includes "admin" and "local" only when they exist.
  std::vector<std::string> listed() const { return shell_state::moduleState().databases; }

  static std::optional<QColor> textColorOf(const ui::Widget& widget) {
    // A widget without a style entry and a style without a text colour both give nullopt, which
    // compares unequal to any QColor, so an expected colour fails the test instead of crashing it.
    const ui::detail::StyleState* style = ui::detail::findStyle(widget.data());
    return style != nullptr ? style->textColor : std::nullopt;
  }
};

TEST_F(ExplorerTest, EmptyTreeHoldsOnlyHeadingAndNoDatabases) {
  renderExplorer();
  EXPECT_THAT(treeTexts(), ElementsAre("Explorer", "No databases"));
}

TEST_F(ExplorerTest, LoadingListsTheDatabasesCollapsedWithRefreshLast) {
  connect();
  std::vector<std::vector<std::string>> seen;
  // The delay keeps the listing waiting long enough for the repaint hook to run, which is the one
  // chance to see the tree before the answer arrives.
  server_.setDelayMs("listDatabases", 60);
  runtime::setWaitRepaintHook([&] { seen.push_back(treeTexts()); });
  loadDatabases();
  // The hook holds a reference to the local `seen`, so it must be gone before the test returns.
  // The expectations below also read the tree without it.
  runtime::setWaitRepaintHook({});
  // Fatal, because front() on an empty vector is undefined.
  ASSERT_FALSE(seen.empty());
  EXPECT_THAT(seen.front(), ElementsAre("Loading databases..."));

  EXPECT_THAT(listed(), ElementsAre("alpha", "beta"));
  EXPECT_THAT(treeTexts(), ElementsAre("Explorer", "(" + kClosed + "|alpha|~)",
                                       "(" + kClosed + "|beta|~)", "Refresh"));
}

TEST_F(ExplorerTest, ExpandCollapseAndSwitchDatabases) {
  connect();
  loadDatabases();
  test_support::pressButton(rowButton("(" + kClosed + "|alpha|~)"));
  EXPECT_THAT(treeTexts(),
              ElementsAre("Explorer", "(" + kOpen + "|alpha|~)", "(" + kBullet + "|a1|~)",
                          "(" + kBullet + "|a2|~)", "(" + kClosed + "|beta|~)", "Refresh"));
  EXPECT_EQ(shell_state::moduleState().expandedDatabaseIndex, 0);

  // Expanding beta closes alpha: a single index holds the expanded database, so two can't be open
  // together.
  test_support::pressButton(rowButton("(" + kClosed + "|beta|~)"));
  EXPECT_THAT(treeTexts(),
              ElementsAre("Explorer", "(" + kClosed + "|alpha|~)", "(" + kOpen + "|beta|~)",
                          "(" + kBullet + "|b1|~)", "Refresh"));
  // One listing for alpha and one for beta, both from their first expansion.
  EXPECT_EQ(server_.commandCount("listCollections"), 2);

  // Collapsing keeps the names: expanding again shows them without a new listing.
  test_support::pressButton(rowButton("(" + kOpen + "|beta|~)"));
  // -1 stands for no expanded database.
  EXPECT_EQ(shell_state::moduleState().expandedDatabaseIndex, -1);
  EXPECT_THAT(treeTexts(), ElementsAre("Explorer", "(" + kClosed + "|alpha|~)",
                                       "(" + kClosed + "|beta|~)", "Refresh"));
  // Alpha was closed by the switch to beta and not by its own button, and its names are still
  // there.
  test_support::pressButton(rowButton("(" + kClosed + "|alpha|~)"));
  EXPECT_THAT(treeTexts()[2], "(" + kBullet + "|a1|~)");
  EXPECT_EQ(server_.commandCount("listCollections"), 2);
  // The runs of both databases stay, the most recently listed last.
  EXPECT_THAT(shell_state::moduleState().collectionDbIndexes, ElementsAre(0, 0, 1));
  // The two vectors run in parallel: the name at position i belongs to the database at position i
  // of collectionDbIndexes, so a1 and a2 go with 0 (alpha) and b1 with 1 (beta). They must change
  // together.
  EXPECT_THAT(shell_state::moduleState().collectionNames, ElementsAre("a1", "a2", "b1"));
}

TEST_F(ExplorerTest, NamesStartAtOneLeftEdge) {
  connect();
  // Added before the listing, so that a wide name stands beside the short ones and would show any
  // alignment that depends on the name's width.
  server_.insertJson("a-database-with-a-long-name", "c", R"({"_id":1})");
  loadDatabases();
  test_support::pressButton(rowButton("(" + kClosed + "|alpha|~)"));
  // Widths and positions are measured below, so the layout has to be finished first.
  settle();
  // Where each name's title starts in the tree, by kind of row.
  std::vector<int> databaseStarts;
  std::vector<int> collectionStarts;
  for (const ui::Widget& row : ui::childrenOf(tree())) {
    const ui::Widget name = childAt(row, 1);
    // The heading and the Refresh button have no second child and drop out here.
    if (!name) continue;
    const int title =
        name->fontMetrics().horizontalAdvance(QString::fromStdString(ui::textOf(name)));
    EXPECT_EQ(name->width(), title + 8) << ui::textOf(name);  // the button hugs its title
    // The title is centred in its button, so half of the spare width lies to its left. With a 40
    // pixel title the button is 48 wide and the title starts 4 pixels after the button's left
    // edge, which mapTo gives in the tree's coordinates.
    const int start = name->mapTo(tree().data(), QPoint(0, 0)).x() + (name->width() - title) / 2;
    // Collection rows begin with the bullet and database rows with one of the two chevrons.
    const bool isDatabase = describe(childAt(row, 0)) != kBullet;
    (isDatabase ? databaseStarts : collectionStarts).push_back(start);
  }
  // The sizes are fatal checks because the lines below index into both vectors. They also prove
  // that no row was skipped by the loop.
  ASSERT_EQ(databaseStarts.size(), 3u);  // one expanded, two collapsed
  ASSERT_EQ(collectionStarts.size(), 2u);
  for (const int start : databaseStarts)
    EXPECT_EQ(start, databaseStarts.front());
  EXPECT_EQ(collectionStarts[0], collectionStarts[1]);
  // Collections are indented under their database.
  EXPECT_GT(collectionStarts[0], databaseStarts[0]);
}

TEST_F(ExplorerTest, ListingADatabaseAgainReplacesOnlyItsOwnRun) {
  connect();
  server_.insertJson("gamma", "g1", R"({"_id":1})");
  loadDatabases();
  // The runs are listed in the order 0, 2, 1, which leaves the indexes as 0, 0, 2, 1. Listing 0
  // again takes out its two entries and appends three, giving 2, 1, 0, 0, 0, while the entries of
  // the other databases keep their order.
  loadCollections(0);
  loadCollections(2);
  loadCollections(1);
  server_.insertJson("alpha", "a3", R"({"_id":3})");
  loadCollections(0);
  EXPECT_THAT(shell_state::moduleState().collectionDbIndexes, ElementsAre(2, 1, 0, 0, 0));
  EXPECT_THAT(shell_state::moduleState().collectionNames,
              ElementsAre("g1", "b1", "a1", "a2", "a3"));
  EXPECT_TRUE(hasCollections(1));
  // -1, the value for no expanded database, is a valid argument: it has no collections and gives
  // an empty list.
  EXPECT_FALSE(hasCollections(-1));
  EXPECT_THAT(collectionsOf(-1), IsEmpty());
  EXPECT_THAT(collectionsOf(0), ElementsAre("a1", "a2", "a3"));
}

TEST_F(ExplorerTest, RefreshListsAgainWithEverythingCollapsed) {
  connect();
  loadDatabases();
  test_support::pressButton(rowButton("(" + kClosed + "|beta|~)"));
  // Created after the first listing, so gamma can appear only if Refresh asks the server again.
  server_.insertJson("gamma", "g1", R"({"_id":1})");
  const std::vector<ui::Widget> rows = ui::childrenOf(tree());
  // Refresh is the last child of the tree and is itself the button, so rowButton, which takes the
  // second child of a row, does not apply.
  test_support::pressButton(rows.back());
  EXPECT_THAT(treeTexts(),
              ElementsAre("Explorer", "(" + kClosed + "|alpha|~)", "(" + kClosed + "|beta|~)",
                          "(" + kClosed + "|gamma|~)", "Refresh"));
  EXPECT_EQ(shell_state::moduleState().expandedDatabaseIndex, -1);
  // The names are kept by database index, and a new listing may give an index to another database,
  // so names from before the refresh can't be carried over.
  EXPECT_THAT(shell_state::moduleState().collectionNames, IsEmpty());
  EXPECT_EQ(server_.commandCount("listDatabases"), 3);  // connect, load, refresh
}

TEST_F(ExplorerTest, FailedDatabaseListingShowsNoDatabasesAndTheStatus) {
  connect();
  loadDatabases();
  // An expanded database with listed names gives the failure something to clear.
  test_support::pressButton(rowButton("(" + kClosed + "|alpha|~)"));
  // Set after connect() and the first load, since both of them list the databases too and would
  // fail as well.
  server_.failCommand("listDatabases", 13, "not authorized on admin");
  loadDatabases();
  EXPECT_THAT(treeTexts(), ElementsAre("Explorer", "No databases"));
  EXPECT_THAT(listed(), IsEmpty());
  EXPECT_EQ(shell_state::moduleState().expandedDatabaseIndex, -1);
  EXPECT_THAT(shell_state::moduleState().collectionDbIndexes, IsEmpty());
  EXPECT_THAT(services::lastStatus().text, StartsWith("Failed to list databases: "));
  EXPECT_THAT(services::lastStatus().text, HasSubstr("not authorized"));
  EXPECT_TRUE(services::lastStatus().isError);
}

TEST_F(ExplorerTest, FailedCollectionListingShowsTheFailureAndListsAgainOnExpansion) {
  connect();
  loadDatabases();
  // The last argument limits the failure to one command, so the second expansion below succeeds.
  server_.failCommand("listCollections", 13, "denied", 1);
  test_support::pressButton(rowButton("(" + kClosed + "|alpha|~)"));
  const std::vector<std::string> texts = treeTexts();
  // The heading, alpha, the failure line, beta and Refresh. The failure takes the place of alpha's
  // collection rows, and alpha stays expanded.
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_THAT(texts[2], StartsWith("Failed to list collections: "));
  EXPECT_THAT(texts[2], HasSubstr("denied"));
  EXPECT_EQ(textColorOf(childAt(tree(), 2)), QColor::fromRgbF(0.91, 0.341, 0.165, 1));
  // A Qt widget whose height depends on its width reports this, as a label with word wrap does.
  EXPECT_TRUE(childAt(tree(), 2)->hasHeightForWidth())
      << "a driver's long message wraps within the explorer";
  EXPECT_THAT(services::lastStatus().text, StartsWith("Failed to list collections: "));

  // Closing and opening again is the way to retry: a failed listing is not kept as an answer, so
  // the expansion asks the server once more.
  test_support::pressButton(rowButton("(" + kOpen + "|alpha|~)"));
  test_support::pressButton(rowButton("(" + kClosed + "|alpha|~)"));
  EXPECT_THAT(treeTexts()[2], "(" + kBullet + "|a1|~)");
}

TEST_F(ExplorerTest, ADatabaseWithoutCollectionsSaysSoUntilItIsListedAgain) {
  connect();
  loadDatabases();
  // Its only collection goes after the databases were listed.
  auto client = testsupport::testing::connectTo(server_.uri());
  // The drop goes through a second client, so the explorer's own state knows nothing of it and
  // still shows beta.
  ASSERT_TRUE(testsupport::testing::runCommand(client.get(), "beta", R"({"drop":"b1"})").ok);
  test_support::pressButton(rowButton("(" + kClosed + "|beta|~)"));
  EXPECT_THAT(treeTexts(), ElementsAre("Explorer", "(" + kClosed + "|alpha|~)",
                                       "(" + kOpen + "|beta|~)", "No collections", "Refresh"));
  const shell_state::Rgb dim = shell_state::moduleState().palette.dimColor;
  EXPECT_EQ(textColorOf(childAt(tree(), 3)), QColor::fromRgbF(dim.r, dim.g, dim.b, 1))
      << "dim, as the loading text";

  // While a listing is under way the database shows "Loading..." as before.
  server_.insertJson("beta", "b2", R"({"_id":1})");
  server_.setDelayMs("listCollections", 40);
  std::vector<std::string> whileListing;
  runtime::setWaitRepaintHook([&] {
    // Keeps the first repaint only, which comes while the answer is still held back.
    if (whileListing.empty()) whileListing = treeTexts();
  });
  test_support::pressButton(rowButton("(" + kOpen + "|beta|~)"));
  // An empty listing is not remembered the way names are, so expanding beta again sends a new one,
  // which finds b2.
  test_support::pressButton(rowButton("(" + kClosed + "|beta|~)"));
  runtime::setWaitRepaintHook({});
  // Guards the index 3 below: the heading, alpha and beta come before the loading line.
  ASSERT_GE(whileListing.size(), 4u);
  EXPECT_EQ(whileListing[3], "Loading...");
  EXPECT_THAT(treeTexts()[3], "(" + kBullet + "|b2|~)");
}

TEST_F(ExplorerTest, CollectionRowOpensTheCollectionWithTheEmptyFilter) {
  connect();
  loadDatabases();
  test_support::pressButton(rowButton("(" + kClosed + "|beta|~)"));
  const WorkspaceWidgets& w = workspaceWidgets();
  // The one document in b1 has v true, so this filter would find nothing. The single card expected
  // at the end shows that the row ran "{}" and not the typed text.
  test_support::typeInto(w.filterField, R"({"v":false})");

  std::vector<std::string> statusWhileQuerying;
  runtime::setWaitRepaintHook([&] {
    // The label is read only while visible, so leftover text in a hidden label can't pass for a
    // status.
    if (!ui::isHidden(w.statusLabel)) statusWhileQuerying.push_back(ui::textOf(w.statusLabel));
  });
  server_.setDelayMs("find", 40);
  test_support::pressButton(rowButton("(" + kBullet + "|b1|~)"));
  runtime::setWaitRepaintHook({});

  ASSERT_FALSE(statusWhileQuerying.empty());
  EXPECT_EQ(statusWhileQuerying.front(), "Loading beta.b1...");
  EXPECT_TRUE(ui::isHidden(w.statusLabel));
  EXPECT_EQ(ui::textOf(w.databaseField), "beta");
  EXPECT_EQ(ui::textOf(w.collectionField), "b1");
  // The field shows the filter the results were found with.
  EXPECT_EQ(ui::textOf(w.filterField), "{}");
  EXPECT_EQ(shell_state::moduleState().queryFilterText, "{}");
  // The opened names are also written to the stored application state.
  EXPECT_EQ(data::getState("lastDb"), "beta");
  EXPECT_EQ(data::getState("lastColl"), "b1");
  EXPECT_EQ(shell_state::moduleState().currentFilter, "{}");
  EXPECT_EQ(renderedDocumentCount(), 1);
  // Off a handset the explorer stays open beside the results.
  EXPECT_EQ(hideExplorerCalls_, 0);
}

TEST_F(ExplorerTest, OnAHandsetTheCollectionRowHidesTheExplorerFirst) {
  setPlatform(2);  // Android: a handset
  ASSERT_TRUE(shell_state::moduleState().isHandset);
  connect();
  loadDatabases();
  test_support::pressButton(rowButton("(" + kClosed + "|alpha|~)"));
  // -1 means that no repaint was seen. Hiding the explorer after the find would leave 0 here, and
  // hiding it before gives 1, so the value tells the order of the two steps.
  int hiddenBeforeQuery = -1;
  runtime::setWaitRepaintHook([&] {
    if (hiddenBeforeQuery < 0) hiddenBeforeQuery = hideExplorerCalls_;
  });
  server_.setDelayMs("find", 40);
  test_support::pressButton(rowButton("(" + kBullet + "|a2|~)"));
  runtime::setWaitRepaintHook({});
  EXPECT_EQ(hiddenBeforeQuery, 1);
  // Still one after the query: the end of the find does not hide the explorer a second time.
  EXPECT_EQ(hideExplorerCalls_, 1);
  EXPECT_EQ(renderedDocumentCount(), 1);
}

}  // namespace
}  // namespace zanfo::workspace::testing
