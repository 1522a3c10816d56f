#pragma once

namespace zanfo::app {

// The two "About" buttons remember, under "previousScreen", the screen they were pressed on
// ("0" connections, "1" workspace) before they show the About screen; "< Back" returns to the
// workspace only when that value is exactly "1".
void onConnectionsAboutPressed();
void onWorkspaceAboutPressed();
void onAboutBackPressed();

}  // namespace zanfo::app
