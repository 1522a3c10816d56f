/*
 * Holds the one widget record, created on first call and shared by all callers.
 */
#include "screens/workspace/workspace_widgets.h"

namespace zanfo::workspace {

WorkspaceWidgets& workspaceWidgets() {
  static WorkspaceWidgets widgets;
  return widgets;
}

}  // namespace zanfo::workspace
