#include "screens/connections/status_line.h"

#include "app/palette.h"
#include "screens/connections/connection_widgets.h"
#include "screens/connections/widget_factories.h"
#include "services/status.h"
#include "ui/sizing.h"
#include "ui/text.h"

namespace zanfo::connections {

void setStatus(const std::string& text, bool isError) {
  const ui::Widget& label = connectionWidgets().statusLabel;
  ui::setText(label, text);
  ui::setTextColor(label, colorOf(isError ? app::kError : app::kSuccess));
  ui::setHidden(label, false);
}

void hideStatus() {
  ui::setHidden(connectionWidgets().statusLabel, true);
}

void installStatusLine() {
  services::setStatusHandler(
      [](const std::string& text, bool isError) { setStatus(text, isError); });
}

}  // namespace zanfo::connections
