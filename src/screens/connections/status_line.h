#pragma once

#include <string>

namespace zanfo::connections {

// Writes the status line: the text, in the error colour (0.91, 0.341, 0.165) when `isError`,
// else in the success colour (0.18, 0.769, 0.714), and shows it. The connections screen's line
// always takes the text; while the workspace or the About screen is shown, that screen's own
// line takes it too, so that the user sees it where they are. Nothing scrolls for it: the
// connections screen's line stands where it shows whole (ui::layOverTopInset). It never hides a
// line and never changes the screen; before the lines are built it changes nothing.
void setStatus(const std::string& text, bool isError);

// Hides the status line on every screen (a successful connect, the end of a collection's query,
// and every move of the user that services::hideStatus names).
void hideStatus();

// Makes the services' status messages write, and their hiding hide, these status lines.
void installStatusLine();

}  // namespace zanfo::connections
