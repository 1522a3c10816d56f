/*
 * Moves between the connections screen (0), the workspace (1) and About (2), keeping the way back
 * in the stored app state.
 */
#include "app/about_navigation.h"

#include "app/screen_switching.h"
#include "data/connection_store/app_state.h"

namespace zanfo::app {

void onConnectionsAboutPressed() {
  data::saveState("previousScreen", "0");
  showScreenNumber(2);
}

void onWorkspaceAboutPressed() {
  data::saveState("previousScreen", "1");
  showScreenNumber(2);
}

void onAboutBackPressed() {
  showScreenNumber(data::getState("previousScreen") == "1" ? 1 : 0);
}

}  // namespace zanfo::app
