/*
 * Fills three shared operation slots with this screen's functions, so code that knows only the
 * slots can call them.
 */
#include "screens/workspace/workspace_operations.h"

#include "screens/workspace/explorer_data.h"
#include "screens/workspace/explorer_tree.h"
#include "screens/workspace/query_runner.h"
#include "shell_state/operations.h"

namespace zanfo::workspace {

void installWorkspaceOperations() {
  // Must stay a reference: assigning to a copy would leave the shared slots as they were.
  shell_state::Operations& operations = shell_state::operations();
  operations.loadDatabases = [] { loadDatabases(); };
  operations.runQuery = [](const std::string& db, const std::string& coll,
                           const std::string& filter) { runQuery(db, coll, filter); };
  operations.renderExplorer = [] { renderExplorer(); };
}

}  // namespace zanfo::workspace
