#include "app/status_lines.h"

#include "app/shell_text.h"
#include "app/shell_widgets.h"
#include "screens/connections/connection_widgets.h"
#include "screens/connections/status_line.h"
#include "services/server_link.h"
#include "services/server_status.h"
#include "shell_state/module_state.h"
#include "ui/text.h"

namespace zanfo::app {

void buildStatusLines() {
  ShellWidgets& shell = shellWidgets();
  // The connection screens make the status line together with the two boxes they refill.
  connections::buildConnectionWidgets();
  shell.statusLabel = connections::connectionWidgets().statusLabel;
  shell.workspaceStatusLabel = connections::statusLineLabel();
  // The last thing on the About screen: nothing below it moves when it shows.
  shell.aboutStatusLabel = connections::statusLineLabel(connections::StatusLineRoom::kAsNeeded);
  connections::installStatusLine();

  shell.serverStatusLabel = {};
  shell.serverStatusCallback = nullptr;
  const shell_state::ModuleState& state = shell_state::moduleState();
  if (!state.isWeb) return;

  shell.serverStatusLabel = shellLabel(services::kServerUnavailableText, 12, std::nullopt,
                                       withAlpha(shell_state::kError));
  const ui::Widget label = shell.serverStatusLabel;
  const shell_state::Rgb error = state.palette.errorColor;
  const shell_state::Rgb success = state.palette.successColor;
  shell.serverStatusCallback = services::makeOnServerStatus(
      error.r, error.g, error.b, success.r, success.g, success.b,
      services::StatusLabelWriter{
          [label](const std::string& text) { ui::setText(label, text); },
          [label](const services::StatusColor& color) {
            ui::setTextColor(label, {color.red, color.green, color.blue, color.alpha});
          }});
  // The callback is kept before the link opens, so the link's first open reports to it.
  services::startServerLink(shell.serverStatusCallback);
}

}  // namespace zanfo::app
