/*
 * Switches between the three screens by hiding all but one, and hands that switch and the
 * explorer's to the other screens as callbacks.
 */
#include "app/screen_switching.h"

#include "app/explorer_visibility.h"
#include "app/shell_widgets.h"
#include "services/status.h"
#include "ui/sizing.h"

namespace zanfo::app {

void showScreenNumber(int index) {
  const ShellWidgets& shell = shellWidgets();
  const ui::Widget screens[] = {shell.connectionsScreen, shell.workspaceScreen, shell.aboutScreen};
  // Read before the hiding below changes the answer. The range test comes first, so 3 never
  // indexes the array and counts as another screen.
  const bool sameScreen = index >= 0 && index < 3 && !ui::isHidden(screens[index]);
  // A message belongs to the screen it was written on; another screen starts without it.
  if (!sameScreen) services::hideStatus();
  ui::setHidden(shell.connectionsScreen, index != 0);
  ui::setHidden(shell.workspaceScreen, index != 1);
  ui::setHidden(shell.aboutScreen, index != 2);
}

void installShellOperations() {
  shell_state::Operations& table = shell_state::operations();
  table.showScreen = [](shell_state::ScreenIndex index) {
    showScreenNumber(static_cast<int>(index));
  };
  table.showExplorer = [] { showExplorerPane(); };
  table.hideExplorer = [] { hideExplorerPane(); };
}

}  // namespace zanfo::app
