#pragma once

#include <string>

namespace zanfo::connections {

// Writes the status line: the text, in the error colour (0.91, 0.341, 0.165) when `isError`,
// else in the success colour (0.18, 0.769, 0.714), and shows it. It never hides the line and
// never changes the screen; before the line is built it changes nothing.
void setStatus(const std::string& text, bool isError);

// Hides the status line (a successful connect, the end of a collection's query).
void hideStatus();

// Makes the services' status messages write this status line.
void installStatusLine();

}  // namespace zanfo::connections
