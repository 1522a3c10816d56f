#pragma once

namespace zanfo::app {

// Composes the workspace screen from the controls: the header band with the top bar, a
// divider, and the body with the explorer pane, the content pane (query card above the
// results) and the document editor panel side by side. The screen starts hidden.
void buildWorkspaceLayout();

}  // namespace zanfo::app
