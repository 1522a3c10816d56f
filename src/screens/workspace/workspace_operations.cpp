#include "screens/workspace/workspace_operations.h"

#include "app/operations.h"
#include "screens/workspace/explorer_data.h"
#include "screens/workspace/explorer_tree.h"
#include "screens/workspace/query_runner.h"

namespace zanfo::workspace {

void installWorkspaceOperations() {
  app::Operations& slots = app::operations();
  slots.loadDatabases = [] { loadDatabases(); };
  slots.runQuery = [](const std::string& db, const std::string& coll, const std::string& filter) {
    runQuery(db, coll, filter);
  };
  slots.renderExplorer = [] { renderExplorer(); };
}

}  // namespace zanfo::workspace
