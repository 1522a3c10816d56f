/*
 * Makes the workspace's results area and controls and keeps their handles in the shared
 * ShellWidgets, from which the layout later places them. buildResultsArea has to run first,
 * because buildWorkspaceControls puts its hint text into the result list made there. Once the
 * controls exist, buildTopBar arranges some of them in a row and handOver passes handles to the
 * screens whose actions use them. Sizes, colours and the explorer's first state depend on the
 * module state, which must be set up before either call.
 */
#include "app/workspace_controls.h"

#include "app/about_navigation.h"
#include "app/disconnect.h"
#include "app/explorer_visibility.h"
#include "app/shell_text.h"
#include "app/shell_widgets.h"
#include "screens/connections/connection_widgets.h"
#include "screens/connections/widget_factories.h"
#include "screens/workspace/query_runner.h"
#include "screens/workspace/workspace_widgets.h"
#include "shell_state/module_state.h"
#include "ui/ui.h"
#include "ui/wait_guard.h"

namespace zanfo::app {
namespace {

// The spacer takes the free width, so the title and the two buttons after it end up at the right.
// A widget left out of the bar still exists: on a handset the logo and name, elsewhere the
// "Explorer" button.
void buildTopBar(ShellWidgets& shell, bool isHandset) {
  shell.workspaceTopBar = ui::horizontalStack(10);
  const ui::Widget& bar = shell.workspaceTopBar;
  if (isHandset) {
    ui::addChild(bar, shell.explorerToggleButton);
  } else {
    ui::addChild(bar, shell.workspaceLogoImage);
    ui::addChild(bar, shell.workspaceNameText);
  }
  ui::addChild(bar, ui::spacer());
  ui::addChild(bar, shell.workspaceTitle);
  ui::addChild(bar, shell.workspaceAboutButton);
  ui::addChild(bar, shell.disconnectButton);
}

// The connection and workspace screens read these handles when their actions run.
void handOver(const ShellWidgets& shell) {
  // The handles are taken as they stand now, so each widget named here must already be built, the
  // status label by buildStatusLines. contentPane is not among them because buildWorkspaceLayout
  // makes it and hands it over itself.
  connections::connectionWidgets().workspaceTitle = shell.workspaceTitle;
  workspace::WorkspaceWidgets& ws = workspace::workspaceWidgets();
  ws.statusLabel = shell.statusLabel;
  ws.databaseField = shell.databaseField;
  ws.collectionField = shell.collectionField;
  ws.filterField = shell.filterField;
  ws.queryTargetLabel = shell.queryTargetLabel;
  ws.resultsList = shell.resultsList;
  ws.documentEditorPanel = shell.documentEditorPanel;
  ws.explorerPane = shell.explorerPane;
  ws.explorerTree = shell.explorerTree;
}

}  // namespace

void buildResultsArea() {
  ShellWidgets& shell = shellWidgets();
  const bool isHandset = shell_state::moduleState().isHandset;

  shell.resultsList = ui::verticalStack(10);
  ui::setInsets(shell.resultsList, {4, 4, 16, 4});
  shell.resultsScroll = ui::scrollView();
  ui::setScrollContent(shell.resultsScroll, shell.resultsList);
  // Lowest here against high for the query card above it: spare height in the content pane goes to
  // the results, not to the card.
  ui::setHugging(shell.resultsScroll, ui::kHuggingLowest);
  // The screen's own colour: the results look as they would on the screen itself, and an
  // opaque view scrolls by moving what it shows instead of painting all of it again.
  ui::setBackgroundColor(shell.resultsScroll,
                         withAlpha(shell_state::moduleState().palette.bgColor));

  shell.documentEditorPanel = ui::verticalStack(16);
  // The same insets as the content pane gets in buildWorkspaceLayout (20, 24, 16, 24, or 12, 10,
  // 16, 10 on a handset), so a change to one needs the same change to the other to keep them
  // aligned.
  ui::setInsets(shell.documentEditorPanel,
                {isHandset ? 12.0 : 20.0, isHandset ? 10.0 : 24.0, 16, isHandset ? 10.0 : 24.0});
  ui::setStackDistribution(shell.documentEditorPanel, ui::distribution::kFill);
  ui::setHidden(shell.documentEditorPanel, true);
}

void buildWorkspaceControls() {
  ShellWidgets& shell = shellWidgets();
  shell_state::ModuleState& state = shell_state::moduleState();
  const bool isHandset = state.isHandset;
  const shell_state::Palette& palette = state.palette;

  shell.resultsPlaceholderText =
      connections::dimText("Enter a database and collection, then run a query.", 13);
  ui::addChild(shell.resultsList, shell.resultsPlaceholderText);

  shell.workspaceTitle = shellLabel("Connected", 11, 0.5, withAlpha(shell_state::kSuccess));
  // Names of any length: they give way rather than push the top bar's buttons off the window.
  ui::setTextFit(shell.workspaceTitle, ui::TextFit::kElided);
  shell.disconnectButton = connections::dangerButton("Disconnect", [] { onDisconnectPressed(); });
  // A server that takes its time never holds the user on it: Disconnect ends the wait.
  ui::letEndWaits(shell.disconnectButton);
  shell.workspaceLogoImage = ui::image(kLogoPath);
  ui::setWidth(shell.workspaceLogoImage, 24);
  ui::setHeight(shell.workspaceLogoImage, 24);
  shell.workspaceNameText = shellLabel("Zanfo", 18, 0.7, withAlpha(shell_state::kAccent));

  // The field actions keep the module state's copies of the texts; "Run Query" reads the
  // fields themselves when pressed.
  shell.databaseField = ui::textField("database", [](const std::string& text) {
    shell_state::moduleState().queryDatabaseText = text;
  });
  shell.collectionField = ui::textField("collection", [](const std::string& text) {
    shell_state::moduleState().queryCollectionText = text;
  });
  shell.filterField = ui::textField("filter: {}", [](const std::string& text) {
    shell_state::moduleState().queryFilterText = text;
  });

  shell.queryTargetLabel = shellLabel("", 12, 0.5, withAlpha(shell_state::kAccent));
  ui::setTextFit(shell.queryTargetLabel, ui::TextFit::kElided);
  ui::setHidden(shell.queryTargetLabel, true);
  // The action is given the three field handles at this point, so the fields have to be created
  // before the button.
  shell.runQueryButton =
      ui::button("Run Query", workspace::makeRunQueryPressedAction(
                                  shell.databaseField, shell.collectionField, shell.filterField));

  shell.explorerTree = ui::verticalStack(2);
  ui::setInsets(shell.explorerTree, {8, 8, 8, 8});
  shell.explorerPane = ui::scrollView();
  ui::setScrollContent(shell.explorerPane, shell.explorerTree);
  ui::setBackgroundColor(shell.explorerPane, withAlpha(palette.sidebarColor));
  // A handset starts without the explorer and sets no width for it; elsewhere the pane is shown at
  // a fixed 240.
  if (isHandset) {
    ui::setHidden(shell.explorerPane, true);
  } else {
    ui::setWidth(shell.explorerPane, 240);
  }
  // Must agree with the hidden flag set just above: false on a handset, true elsewhere.
  state.explorerVisible = !isHandset;

  shell.explorerToggleButton = plainButton(
      "Explorer", [] { onExplorerTogglePressed(); }, withAlpha(shell_state::kAccent));
  // Built on every platform so that the handle exists, but only a handset's top bar takes it in.
  if (!isHandset) ui::setHidden(shell.explorerToggleButton, true);
  shell.workspaceAboutButton = plainButton(
      "About", [] { onWorkspaceAboutPressed(); }, withAlpha(palette.dimColor));

  buildTopBar(shell, isHandset);
  handOver(shell);
}

}  // namespace zanfo::app
