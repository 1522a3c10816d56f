#include "screens/workspace/explorer_tree.h"

#include "data/connection_store/app_state.h"
#include "screens/connections/widget_factories.h"
#include "screens/workspace/colors.h"
#include "screens/workspace/explorer_data.h"
#include "screens/workspace/query_runner.h"
#include "screens/workspace/workspace_widgets.h"
#include "services/status.h"
#include "shell_state/module_state.h"
#include "shell_state/operations.h"
#include "ui/focus_handover.h"
#include "ui/ui.h"

namespace zanfo::workspace {
namespace {

constexpr const char* kExpandedChevron = "\xE2\x8C\x84";   // U+2304 down arrowhead
constexpr const char* kCollapsedChevron = "\xE2\x80\xBA";  // U+203A single right angle quote
constexpr const char* kCollectionBullet = "\xE2\x97\xA6";  // U+25E6 white bullet

// The buttons of the tree built last, each with the place it stands for, in reading order.
std::vector<std::pair<ExplorerStop, ui::Widget>>& renderedStops() {
  static std::vector<std::pair<ExplorerStop, ui::Widget>> stops;
  return stops;
}

void addStop(const ui::Widget& row, ExplorerStop stop, const ui::Widget& button) {
  renderedStops().emplace_back(std::move(stop), button);
  ui::addChild(row, button);
}

ui::Widget rowButton(const std::string& title, ui::Action onPress) {
  ui::Widget button = ui::button(title, std::move(onPress));
  ui::setBorderless(button);
  ui::setTitleColor(button, opaque(shell_state::moduleState().palette.textColor));
  return button;
}

ui::Widget databaseRow(std::int64_t index, const std::string& name, bool expanded) {
  ui::Widget row = ui::horizontalStack(6);
  ui::setInsets(row, {5, 12, 5, 12});
  ui::Widget chevron = ui::label(expanded ? kExpandedChevron : kCollapsedChevron);
  ui::setFontSize(chevron, 14);
  ui::setFontWeight(chevron, 0.3, 14);
  ui::setTextColor(chevron, opaque(shell_state::moduleState().palette.dimColor));
  // Both chevrons take the same room, so every database name starts at one left edge.
  ui::reserveWidthFor(chevron, {kExpandedChevron, kCollapsedChevron});
  ui::addChild(row, chevron);
  addStop(row, {ExplorerStop::Kind::kDatabase, index, {}},
          rowButton(name, [index] { onDatabaseRowPressed(index); }));
  ui::addChild(row, ui::spacer());
  return row;
}

ui::Widget collectionRow(std::int64_t dbIndex, CollectionRow target) {
  ui::Widget row = ui::horizontalStack(6);
  ui::setInsets(row, {3, 36, 3, 36});
  ui::Widget bullet = ui::label(kCollectionBullet);
  ui::setFontSize(bullet, 10);
  ui::setTextColor(bullet, opaque(shell_state::moduleState().palette.mutedColor));
  ui::addChild(row, bullet);
  const std::string title = target.coll;
  addStop(row, {ExplorerStop::Kind::kCollection, dbIndex, title},
          rowButton(title, [target = std::move(target)] { onCollectionRowPressed(target); }));
  ui::addChild(row, ui::spacer());
  return row;
}

// What stands under an expanded database without names: "Loading..." until its listing has
// answered, then why it gave none.
ui::Widget emptyListingNote(std::int64_t dbIndex) {
  const auto& listings = shell_state::moduleState().emptyCollectionListings;
  const auto listed = listings.find(dbIndex);
  if (listed == listings.end()) return connections::dimText("Loading...", 11);
  if (listed->second.empty()) return connections::dimText("No collections", 11);
  ui::Widget failure = ui::label(listed->second);
  ui::setFontSize(failure, 11);
  ui::setFontFamily(failure, shell_state::moduleState().uiFont);
  ui::setTextColor(failure, opaque(shell_state::kError));
  ui::setTextFit(failure, ui::TextFit::kWrapped);  // a driver's message can be long
  return failure;
}

// Builds the tree anew from the explorer data, and the record of its buttons with it.
void buildTree() {
  const ui::Widget tree = workspaceWidgets().explorerTree;
  ui::removeAllChildren(tree);
  renderedStops().clear();

  ui::Widget heading = connections::headingText("Explorer", 13, true);
  ui::setInsets(heading, {6, 12, 10, 12});
  ui::addChild(tree, heading);

  const shell_state::ModuleState& state = shell_state::moduleState();
  if (state.databases.empty()) {
    ui::Widget empty = connections::dimText("No databases", 12);
    ui::setInsets(empty, {4, 12, 4, 12});
    ui::addChild(tree, empty);
    return;
  }

  const WorkspaceWidgets& widgets = workspaceWidgets();
  for (std::size_t i = 0; i < state.databases.size(); ++i) {
    const auto index = static_cast<std::int64_t>(i);
    const bool expanded = index == state.expandedDatabaseIndex;
    ui::addChild(tree, databaseRow(index, state.databases[i], expanded));
    if (!expanded) continue;

    const std::vector<std::string> names = collectionsOf(index);
    if (names.empty()) {
      ui::Widget note = emptyListingNote(index);
      ui::setInsets(note, {3, 36, 3, 36});
      ui::addChild(tree, note);
      continue;
    }
    for (const std::string& name : names) {
      ui::addChild(tree, collectionRow(index, {state.databases[i], name, state.isHandset,
                                               widgets.databaseField, widgets.collectionField}));
    }
  }

  ui::Widget refresh = connections::mutedButton("Refresh", [] { onRefreshExplorerPressed(); });
  ui::setInsets(refresh, {8, 12, 8, 12});
  addStop(tree, {ExplorerStop::Kind::kRefresh, -1, {}}, refresh);
}

}  // namespace

std::optional<ExplorerStop> explorerStopWithKeys() {
  for (const auto& [stop, button] : renderedStops()) {
    if (ui::holdsFocus(button)) return stop;
  }
  return std::nullopt;
}

void renderExplorer() {
  renderExplorer(explorerStopWithKeys());
}

void renderExplorer(const std::optional<ExplorerStop>& keys) {
  buildTree();
  if (!keys) return;
  for (const auto& [stop, button] : renderedStops()) {
    if (stop == *keys && ui::focusFirstInView({button})) return;
  }
  ui::focusFirstStopInView(workspaceWidgets().explorerTree);
}

void onDatabaseRowPressed(std::int64_t dbIndex) {
  shell_state::ModuleState& state = shell_state::moduleState();
  if (state.expandedDatabaseIndex == dbIndex) {
    // Collapsing keeps the loaded names for the next expansion.
    state.expandedDatabaseIndex = -1;
    renderExplorer();
    return;
  }
  state.expandedDatabaseIndex = dbIndex;
  // A database without names is listed again: "Loading..." stands under it until the answer.
  const bool listAgain = !hasCollections(dbIndex);
  if (listAgain) state.emptyCollectionListings.erase(dbIndex);
  renderExplorer();
  if (listAgain) loadCollections(dbIndex);
}

void onCollectionRowPressed(const CollectionRow& row) {
  // The query's results take the open document's place; its edits go only when the user says so.
  if (!shell_state::confirmDiscardChanges()) return;
  shell_state::ModuleState& state = shell_state::moduleState();
  state.currentDatabase = row.db;
  state.currentCollection = row.coll;
  // The shell's copies of the field texts follow the fields, which a program write does not
  // report to their edit actions.
  state.queryDatabaseText = row.db;
  state.queryCollectionText = row.coll;
  state.queryFilterText = "{}";
  data::saveState("lastDb", row.db);
  data::saveState("lastColl", row.coll);
  ui::setText(row.databaseField, row.db);
  ui::setText(row.collectionField, row.coll);
  // The query runs with the empty filter; the field says so, so that field and results agree.
  ui::setText(workspaceWidgets().filterField, "{}");
  if (row.isHandset) shell_state::hideExplorer();
  services::setStatus("Loading " + row.db + "." + row.coll + "...", false);
  runQuery(row.db, row.coll, "{}");
  services::hideStatus();
}

void onRefreshExplorerPressed() {
  loadDatabases();
}

}  // namespace zanfo::workspace
