#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zanfo::workspace {

// The explorer's data lives in the module state: `databases`, `expandedDatabaseIndex` and the
// two parallel lists `collectionDbIndexes` / `collectionNames`, which always have the same
// length, hold each database's names as one unbroken run in listing order, and are replaced
// together. Every new `databases` list comes with empty collection lists and no expansion, so
// no index outlives the list it points into.

// Shows "Loading databases..." alone in the tree, waits for the server's database names, stores
// them with no database expanded and no collections loaded, and redraws the tree. A failed
// listing leaves the list empty (the service has already shown why in the status line).
void loadDatabases();

// Lists the collections of database `dbIndex`, replaces that database's run of names (other
// databases keep theirs, in order) and redraws the tree. A listing without names is noted in
// `emptyCollectionListings` (its failure, or that there are none), so the tree can say so. An
// index outside `databases` changes nothing.
void loadCollections(std::int64_t dbIndex);

// Whether at least one collection name is loaded for the database.
bool hasCollections(std::int64_t dbIndex);

// A new list of the collection names loaded for the database, in listing order.
std::vector<std::string> collectionsOf(std::int64_t dbIndex);

}  // namespace zanfo::workspace
