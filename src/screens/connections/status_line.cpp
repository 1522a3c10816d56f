#include "screens/connections/status_line.h"

#include "screens/connections/connection_widgets.h"
#include "screens/connections/secret_location.h"
#include "screens/connections/widget_factories.h"
#include "services/service_state.h"
#include "services/status.h"
#include "shell_state/palette.h"
#include "ui/sizing.h"
#include "ui/text.h"

namespace zanfo::connections {

namespace {

void writeLine(const ui::Widget& label, const std::string& text, bool isError) {
  ui::setText(label, text);
  ui::setTextColor(label, colorOf(isError ? shell_state::kError : shell_state::kSuccess));
  // A line shows every line of a message that its screen has room for; its tip holds all of it.
  ui::setToolTip(label, text);
  ui::setHidden(label, false);
}

}  // namespace

void setStatus(const std::string& text, bool isError) {
  const ConnectionWidgets& widgets = connectionWidgets();
  writeLine(widgets.statusLabel, text, isError);
  for (const ScreenStatusLine& line : widgets.screenStatusLines) {
    if (!ui::isHidden(line.screen)) writeLine(line.label, text, isError);
  }
}

void hideStatus() {
  const ConnectionWidgets& widgets = connectionWidgets();
  ui::setHidden(widgets.statusLabel, true);
  for (const ScreenStatusLine& line : widgets.screenStatusLines)
    ui::setHidden(line.label, true);
}

void installStatusLine() {
  // What the services report may quote a driver's or a server's words; none of the current
  // connection's secrets is shown.
  services::setStatusHandler([](const std::string& text, bool isError) {
    setStatus(maskedAbout(text, services::serviceState().connectedUri), isError);
  });
  services::setStatusHideHandler([] { hideStatus(); });
}

}  // namespace zanfo::connections
