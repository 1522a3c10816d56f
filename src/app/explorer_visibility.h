#pragma once

namespace zanfo::app {

// Shows the explorer pane; on a handset it then stands alone across the workspace body, with
// the content pane and the editor panel hidden.
void showExplorerPane();

// Hides the explorer pane; on a handset the content pane comes back (the editor panel stays
// hidden).
void hideExplorerPane();

// The "Explorer" button: the opposite of the current state at the moment of the press.
void onExplorerTogglePressed();

}  // namespace zanfo::app
