#pragma once

#include <functional>
#include <string>

namespace zanfo::services {

// The shared status line as the services see it: setStatus writes the text in the error or the
// success colour and shows it. The connection screens install the handler that does so; every
// call is also kept, so the last text and flag can be read back.
void setStatus(const std::string& text, bool isError = false);

using StatusHandler = std::function<void(const std::string& text, bool isError)>;
void setStatusHandler(StatusHandler handler);

// Hides the status line wherever it shows (its last text is kept for lastStatus). The connection
// screens install what does so.
void hideStatus();
void setStatusHideHandler(std::function<void()> handler);

// A message belongs to what the user did, and stays while they are on what it talks about. When
// they move on (open a document, go back from one to the results, move to another screen, open
// the new-connection form) it no longer does: each of those moves calls this first, and it hides
// the line as hideStatus does. What the move itself writes afterwards shows as usual.
void clearStatus();

struct StatusLine {
  std::string text;
  bool isError = false;
  bool shown = false;  // false until the first setStatus
};
const StatusLine& lastStatus();

// Tests: forgets the handlers and the last status.
void resetStatus();

}  // namespace zanfo::services
