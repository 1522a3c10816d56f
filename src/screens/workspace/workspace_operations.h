#pragma once

namespace zanfo::workspace {

// Puts loadDatabases, runQuery and renderExplorer into the application's operation slots, so
// that connecting, session restore and Disconnect reach them. Start-up calls it once.
void installWorkspaceOperations();

}  // namespace zanfo::workspace
