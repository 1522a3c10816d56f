#pragma once

#include "ui/widget.h"

namespace zanfo::workspace {

// The widgets of the workspace that start-up builds once and never replaces. The shell stores
// their handles here as it builds them; the workspace operations and handlers read them when
// they run, so a handler always names the live widget.
struct WorkspaceWidgets {
  ui::Widget statusLabel;          // the shared status line
  ui::Widget databaseField;        // query bar: placeholder "database"
  ui::Widget collectionField;      // query bar: placeholder "collection"
  ui::Widget filterField;          // query bar: placeholder "filter: {}"
  ui::Widget queryTargetLabel;     // "db.coll" of the last query that passed the checks
  ui::Widget resultsList;          // vertical stack (10) of the result area
  ui::Widget contentPane;          // query bar and result list
  ui::Widget documentEditorPanel;  // the document editor, hidden unless a document is open
  ui::Widget explorerPane;         // scroll view of the explorer
  ui::Widget explorerTree;         // vertical stack (2, insets 8) inside explorerPane
};

WorkspaceWidgets& workspaceWidgets();

}  // namespace zanfo::workspace
