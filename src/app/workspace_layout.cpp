/*
 * Arranges widgets that already exist into the workspace screen, so buildStatusLines,
 * buildResultsArea and buildWorkspaceControls must all have run. It works from the inside out: the
 * header around the top bar, the query card with its field row, the content pane, the body, and
 * last the screen that stacks them. Hugging priorities decide which parts keep their own size and
 * which take the spare room. At the end it hands over the content pane and registers the status
 * line with its screen.
 */
#include "app/workspace_layout.h"

#include "app/shell_text.h"
#include "app/shell_widgets.h"
#include "screens/connections/connection_widgets.h"
#include "screens/connections/widget_factories.h"
#include "screens/workspace/workspace_widgets.h"
#include "shell_state/module_state.h"
#include "ui/ui.h"

namespace zanfo::app {
namespace {

// A handset puts the fields one above the other and leaves out the separator. Elsewhere they share
// a row at 250 each, and the spacer takes the remaining width so that the fields stay together at
// the left.
ui::Widget buildQueryFieldRow(const ShellWidgets& shell, bool isHandset) {
  if (isHandset) {
    ui::Widget row = ui::verticalStack(6);
    ui::addChild(row, shell.databaseField);
    ui::addChild(row, shell.collectionField);
    return row;
  }
  ui::Widget row = ui::horizontalStack(4);
  ui::addChild(row, shell.databaseField);
  ui::addChild(row, shell.querySeparatorText);
  ui::addChild(row, shell.collectionField);
  ui::addChild(row, ui::spacer());
  ui::setWidth(shell.databaseField, 250);
  ui::setWidth(shell.collectionField, 250);
  return row;
}

void buildQueryCard(ShellWidgets& shell, bool isHandset) {
  shell.queryCard = ui::verticalStack(8);
  ui::setBackgroundColor(shell.queryCard,
                         withAlpha(shell_state::moduleState().palette.surfaceColor));
  ui::setCornerRadius(shell.queryCard, 12);
  ui::setInsets(shell.queryCard, {16, 20, 16, 20});
  shell.queryHeadingText = connections::headingText("Query", 14, true);
  // Has to exist before buildQueryFieldRow is called, which takes it from the shell widgets. It is
  // made on a handset too, though not placed there.
  shell.querySeparatorText = connections::mutedText(".", 13);
  const ui::Widget fieldRow = buildQueryFieldRow(shell, isHandset);

  ui::addChild(shell.queryCard, shell.queryHeadingText);
  ui::addChild(shell.queryCard, connections::mutedText("Database . Collection", 10));
  ui::addChild(shell.queryCard, fieldRow);
  ui::addChild(shell.queryCard, connections::mutedText("Filter", 10));
  ui::addChild(shell.queryCard, shell.filterField);

  ui::Widget runRow = ui::horizontalStack(8);
  ui::addChild(runRow, shell.queryTargetLabel);
  ui::addChild(runRow, ui::spacer());
  ui::addChild(runRow, shell.runQueryButton);
  ui::addChild(shell.queryCard, runRow);
  // The rows span the card so that their spacers push what follows them to the right end.
  ui::matchParentWidth(fieldRow);
  ui::matchParentWidth(runRow);
}

}  // namespace

void buildWorkspaceLayout() {
  ShellWidgets& shell = shellWidgets();
  const shell_state::ModuleState& state = shell_state::moduleState();
  const bool isHandset = state.isHandset;
  const double paneTop = isHandset ? 12 : 20;
  const double paneSide = isHandset ? 10 : 24;

  shell.workspaceHeader = ui::verticalStack(0);
  ui::addChild(shell.workspaceHeader, shell.workspaceTopBar);
  ui::matchParentWidth(shell.workspaceTopBar);  // so its spacer pushes the buttons right
  // The top inset depends on isIOS and the sides on isHandset, independently: an iOS device that
  // is no handset gets 52, 24, 12, 24, and a handset that is not iOS gets 12, 16, 12, 16.
  ui::setInsets(shell.workspaceHeader,
                {state.isIOS ? 52.0 : 12.0, isHandset ? 16.0 : 24.0, 12, isHandset ? 16.0 : 24.0});
  ui::setBackgroundColor(shell.workspaceHeader, withAlpha(state.palette.surfaceColor));

  buildQueryCard(shell, isHandset);

  shell.contentPane = ui::verticalStack(16);
  ui::addChild(shell.contentPane, shell.queryCard);
  ui::addChild(shell.contentPane, shell.resultsScroll);
  ui::setInsets(shell.contentPane, {paneTop, paneSide, 16, paneSide});
  ui::setStackDistribution(shell.contentPane, ui::distribution::kFill);
  // The card keeps the height its rows need; the results scroll view, set to the lowest hugging in
  // buildResultsArea, takes the rest.
  ui::setHugging(shell.queryCard, ui::kHuggingHigh);

  shell.workspaceBody = ui::horizontalStack(0);
  ui::addChild(shell.workspaceBody, shell.explorerPane);
  ui::addChild(shell.workspaceBody, shell.contentPane);
  ui::addChild(shell.workspaceBody, shell.documentEditorPanel);
  ui::setStackDistribution(shell.workspaceBody, ui::distribution::kFill);
  ui::setStackAlignment(shell.workspaceBody, ui::alignment::kNotAnAttribute);
  // The explorer keeps its own width while the content pane and the document editor panel take
  // what is left. Those two have equal priority, but the panel starts hidden, so at first the
  // content pane has that room to itself.
  ui::setHugging(shell.explorerPane, ui::kHuggingHigh);
  ui::setHugging(shell.contentPane, ui::kHuggingLowest);
  ui::setHugging(shell.documentEditorPanel, ui::kHuggingLowest);

  // The workspace's own status line runs along the bottom, under the results and under the
  // document editor's buttons alike, on the band colour of the header. It keeps its room while
  // hidden, so a message of a few lines never moves those buttons; a longer one takes what the
  // body above can spare.
  ui::setInsets(shell.workspaceStatusLabel, {8, paneSide, 8, paneSide});
  ui::setBackgroundColor(shell.workspaceStatusLabel, withAlpha(state.palette.surfaceColor));

  // The children go in from top to bottom, so the status line added last is the bottom band.
  shell.workspaceScreen = ui::verticalStack(0);
  ui::addChild(shell.workspaceScreen, shell.workspaceHeader);
  ui::addChild(shell.workspaceScreen, ui::divider());
  ui::addChild(shell.workspaceScreen, shell.workspaceBody);
  ui::addChild(shell.workspaceScreen, shell.workspaceStatusLabel);
  ui::setBackgroundColor(shell.workspaceScreen, withAlpha(state.palette.bgColor));
  // Hidden from the moment it is built, so it does not appear until something shows it.
  ui::setHidden(shell.workspaceScreen, true);
  ui::setStackDistribution(shell.workspaceScreen, ui::distribution::kFill);
  // Header and status line keep their own heights, and the body between them absorbs changes in
  // the window's height.
  ui::setHugging(shell.workspaceHeader, ui::kHuggingHigh);
  ui::setHugging(shell.workspaceBody, ui::kHuggingLowest);
  ui::setHugging(shell.workspaceStatusLabel, ui::kHuggingHigh);

  // Missing from handOver because the pane did not exist when that ran.
  workspace::workspaceWidgets().contentPane = shell.contentPane;
  // Pairs the line with the screen it belongs to. The entry is appended, so a second run of this
  // function would register a second pair.
  connections::connectionWidgets().screenStatusLines.push_back(
      {shell.workspaceScreen, shell.workspaceStatusLabel});
}

}  // namespace zanfo::app
