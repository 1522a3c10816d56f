/*
 * Fills the module state's explorer lists from the server's listings and redraws the tree from
 * them. Loading the databases resets everything that is keyed by database index; loading one
 * database's collections swaps only that database's entries in the two parallel lists. The two
 * lookups at the end read those lists by index, which is how the tree gets its rows and decides
 * whether a listing is needed.
 */
#include "screens/workspace/explorer_data.h"

#include <nlohmann/json.hpp>

#include "screens/connections/widget_factories.h"
#include "screens/workspace/explorer_tree.h"
#include "screens/workspace/workspace_widgets.h"
#include "services/mongo_service.h"
#include "services/service_state.h"
#include "shell_state/module_state.h"
#include "ui/ui.h"

namespace zanfo::workspace {
namespace {

// The listings answer arrays of texts; anything else in them is not a name.
std::vector<std::string> namesOf(const nlohmann::ordered_json& answer) {
  // An answer that is not an array gives an empty list, which the callers treat as a listing
  // without names.
  std::vector<std::string> names;
  if (!answer.is_array()) return names;
  names.reserve(answer.size());
  for (const auto& name : answer) {
    if (name.is_string()) names.push_back(name.get<std::string>());
  }
  return names;
}

}  // namespace

void loadDatabases() {
  // "Refresh" keeps the keys through the wait, while the tree holds only the loading text.
  const std::optional<ExplorerStop> keys = explorerStopWithKeys();
  const ui::Widget tree = workspaceWidgets().explorerTree;
  ui::removeAllChildren(tree);
  ui::Widget loading = connections::dimText("Loading databases...", 12);
  ui::setInsets(loading, {8, 12, 8, 12});
  ui::addChild(tree, loading);

  std::vector<std::string> names = namesOf(services::mongoListDatabases());

  shell_state::ModuleState& state = shell_state::moduleState();
  state.databases = std::move(names);
  // Indexes are positions in the old list, so expansion, names and notes all go before the tree is
  // drawn; -1 matches no row.
  state.expandedDatabaseIndex = -1;
  state.collectionDbIndexes = {};
  state.collectionNames = {};
  state.emptyCollectionListings = {};
  renderExplorer(keys);
}

void loadCollections(std::int64_t dbIndex) {
  const shell_state::ModuleState& before = shell_state::moduleState();
  if (dbIndex < 0 || dbIndex >= static_cast<std::int64_t>(before.databases.size())) return;
  // A copy, so the name stays usable if the database list is replaced during the wait.
  const std::string name = before.databases[static_cast<std::size_t>(dbIndex)];

  const std::vector<std::string> names = namesOf(services::mongoListCollections(name));
  const std::string failure = services::serviceState().lastListingError;

  // The lists are read after the wait, as they stand now.
  shell_state::ModuleState& state = shell_state::moduleState();
  std::vector<std::int64_t> indexes;
  std::vector<std::string> collections;
  for (std::size_t k = 0; k < state.collectionDbIndexes.size(); ++k) {
    // Drops this database's old run, then appends the new one at the end. With indexes {0, 0, 2}
    // and names {a, b, c}, reloading 0 with {d} gives {2, 0} and {c, d}.
    if (state.collectionDbIndexes[k] == dbIndex) continue;
    indexes.push_back(state.collectionDbIndexes[k]);
    collections.push_back(state.collectionNames[k]);
  }
  for (const std::string& collection : names) {
    indexes.push_back(dbIndex);
    collections.push_back(collection);
  }
  state.collectionDbIndexes = std::move(indexes);
  state.collectionNames = std::move(collections);
  // Without names the tree says why, instead of "Loading..." for as long as it stays expanded.
  if (names.empty()) {
    // An empty note means the listing succeeded with no collections; a missing entry is what the
    // tree shows as "Loading...".
    state.emptyCollectionListings[dbIndex] =
        failure.empty() ? std::string() : "Failed to list collections: " + failure;
  } else {
    state.emptyCollectionListings.erase(dbIndex);
  }
  renderExplorer();
}

bool hasCollections(std::int64_t dbIndex) {
  for (const std::int64_t index : shell_state::moduleState().collectionDbIndexes) {
    if (index == dbIndex) return true;
  }
  return false;
}

std::vector<std::string> collectionsOf(std::int64_t dbIndex) {
  const shell_state::ModuleState& state = shell_state::moduleState();
  std::vector<std::string> names;
  for (std::size_t k = 0; k < state.collectionDbIndexes.size(); ++k) {
    if (state.collectionDbIndexes[k] == dbIndex) names.push_back(state.collectionNames[k]);
  }
  return names;
}

}  // namespace zanfo::workspace
