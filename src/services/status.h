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
// screens install what does so. A message belongs to what the user did, and stays while they are
// on what it talks about: each move on (opening a document, going back from one to the results,
// running a query with "Run Query", moving to another screen, opening the new-connection form)
// calls this first. What the move
// itself writes afterwards shows as usual.
void hideStatus();
void setStatusHideHandler(std::function<void()> handler);

struct StatusLine {
  std::string text;
  bool isError = false;
  bool shown = false;  // false until the first setStatus
};
const StatusLine& lastStatus();

// Tests: forgets the handlers and the last status.
void resetStatus();

}  // namespace zanfo::services
