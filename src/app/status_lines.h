#pragma once

#include <functional>

#include "ui/widget.h"

namespace zanfo::app {

// Builds the status line (empty, size 12, hidden until the first message) and hands it to the
// connection and workspace screens, whose messages it then shows. In the web build it also
// builds the server status line, which starts in the unavailable state, and keeps its action in
// serverStatusCallback for the companion server's link.
void buildStatusLines();

// The web build's server status action, made with the colours it shows and its label: on true
// "Connected to Zanfo Server" in the success colour, else "Server unavailable — run
// zanfo-serve" in the error colour.
std::function<void(bool)> makeServerStatusAction(ui::Color errorColor, ui::Color successColor,
                                                 ui::Widget label);

}  // namespace zanfo::app
