#include "screens/workspace/workspace_operations.h"

#include "app/operations.h"
#include "screens/workspace/explorer_data.h"
#include "screens/workspace/explorer_tree.h"
#include "screens/workspace/query_runner.h"

namespace zanfo::workspace {

void installWorkspaceOperations() {
  app::Operations& operations = app::operations();
  operations.loadDatabases = [] { loadDatabases(); };
  operations.runQuery = [](const std::string& db, const std::string& coll,
                           const std::string& filter) { runQuery(db, coll, filter); };
  operations.renderExplorer = [] { renderExplorer(); };
}

}  // namespace zanfo::workspace
