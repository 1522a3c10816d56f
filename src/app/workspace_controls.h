#pragma once

namespace zanfo::app {

// The result list in its scroll view and the empty, hidden document editor panel: built before
// the rest of the workspace, which places them.
void buildResultsArea();

// The workspace's hint text, top bar (logo and name or, on a handset, the "Explorer" button;
// the connection title; "About"; "Disconnect"), query fields, query target label, "Run Query"
// and the explorer pane, each wired to its action. The workspace screens get the handles they
// work with.
void buildWorkspaceControls();

}  // namespace zanfo::app
