/*
 * Shows and hides the explorer pane and keeps `explorerVisible` in step with it, so the toggle can
 * decide from that flag alone. On a handset the explorer and the content side take turns in the
 * body; elsewhere only the explorer's own hidden state changes.
 */
#include "app/explorer_visibility.h"

#include "app/shell_widgets.h"
#include "shell_state/module_state.h"
#include "ui/sizing.h"
#include "ui/stacks.h"

namespace zanfo::app {

void showExplorerPane() {
  shell_state::ModuleState& state = shell_state::moduleState();
  const ShellWidgets& shell = shellWidgets();
  state.explorerVisible = true;
  ui::setHidden(shell.explorerPane, false);
  if (!state.isHandset) return;
  ui::setHidden(shell.contentPane, true);
  ui::setHidden(shell.documentEditorPanel, true);
  // The lowest hugging lets the lone explorer stretch across the body; hiding it sets the high one
  // again.
  ui::setHugging(shell.explorerPane, ui::kHuggingLowest);
}

void hideExplorerPane() {
  shell_state::ModuleState& state = shell_state::moduleState();
  const ShellWidgets& shell = shellWidgets();
  state.explorerVisible = false;
  ui::setHidden(shell.explorerPane, true);
  if (!state.isHandset) return;
  // A document left open in the editor comes back as it was; otherwise the results.
  const bool editing = !ui::childrenOf(shell.documentEditorPanel).empty();
  ui::setHidden(editing ? shell.documentEditorPanel : shell.contentPane, false);
  ui::setHugging(shell.explorerPane, ui::kHuggingHigh);
}

void onExplorerTogglePressed() {
  if (shell_state::moduleState().explorerVisible) {
    hideExplorerPane();
  } else {
    showExplorerPane();
  }
}

}  // namespace zanfo::app
