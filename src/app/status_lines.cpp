#include "app/status_lines.h"

#include "app/module_state.h"
#include "app/shell_text.h"
#include "app/shell_widgets.h"
#include "screens/connections/connection_widgets.h"
#include "screens/connections/status_line.h"
#include "ui/text.h"

namespace zanfo::app {
namespace {

constexpr const char* kServerUnavailable = "Server unavailable \xE2\x80\x94 run zanfo-serve";
constexpr const char* kServerConnected = "Connected to Zanfo Server";

}  // namespace

std::function<void(bool)> makeServerStatusAction(ui::Color errorColor, ui::Color successColor,
                                                 ui::Widget label) {
  return [errorColor, successColor, label](bool connected) {
    ui::setText(label, connected ? kServerConnected : kServerUnavailable);
    ui::setTextColor(label, connected ? successColor : errorColor);
  };
}

void buildStatusLines() {
  ShellWidgets& shell = shellWidgets();
  // The connection screens make the status line together with the two boxes they refill.
  connections::buildConnectionWidgets();
  shell.statusLabel = connections::connectionWidgets().statusLabel;
  connections::installStatusLine();

  shell.serverStatusLabel = {};
  shell.serverStatusCallback = nullptr;
  const ModuleState& state = moduleState();
  if (!state.isWeb) return;

  shell.serverStatusLabel = shellLabel(kServerUnavailable, 12, std::nullopt, withAlpha(kError));
  shell.serverStatusCallback =
      makeServerStatusAction(withAlpha(state.palette.errorColor),
                             withAlpha(state.palette.successColor), shell.serverStatusLabel);
  // The companion server's link, which reports through serverStatusCallback, is opened here
  // once the web build's link is part of the program.
}

}  // namespace zanfo::app
