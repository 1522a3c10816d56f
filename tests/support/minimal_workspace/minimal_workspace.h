#pragma once

#include <QWidget>
#include <memory>

namespace zanfo::test_support {

// The smallest workspace the workspace screens work in, for tests and benchmarks: the query
// fields (whose edits go nowhere), the target label, the result list in a scroll view, the panes,
// the explorer tree and a status line, inside one window-sized root stack. Stores the handles in
// workspace::workspaceWidgets() and answers the root, a top-level widget of the given size;
// dropping it deletes every widget of the set. Needs the module state's palette and fonts.
std::unique_ptr<QWidget> buildMinimalWorkspaceWidgets(int width = 1100, int height = 750);

}  // namespace zanfo::test_support
