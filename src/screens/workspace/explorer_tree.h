#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ui/widget.h"

namespace zanfo::workspace {

// A button of the tree: a database's row, a collection's row, or "Refresh". The tree is built
// anew on every change, so the keys are kept by the place they were on, not by its button.
struct ExplorerStop {
  enum class Kind { kDatabase, kCollection, kRefresh };
  Kind kind = Kind::kRefresh;
  std::int64_t dbIndex = -1;  // the row's database (its collection's, for a collection row)
  std::string collection;     // a collection row's name
  bool operator==(const ExplorerStop&) const = default;
};

// The button of the tree built last that holds the keyboard focus, if one does.
std::optional<ExplorerStop> explorerStopWithKeys();

// Rebuilds the whole explorer tree in `explorerTree` from the explorer data: the heading
// "Explorer", then "No databases" when there are none (and nothing else), else one row per
// database ("›", or "⌄" for the expanded one), the expanded database's collection rows ("◦")
// or "Loading..." while none are loaded, and "Refresh" last. The keys that were on one of its
// buttons stay on that place's new button (see the overload).
void renderExplorer();

// As renderExplorer, giving the keys to the new button of `keys` (a place that held them before
// the tree was cleared) where it shows whole, else to the first button of the tree that does;
// left to Qt they would rest on the scroll view around the tree, which shows no ring, and Tab
// would start again at its first button. Nothing scrolls.
void renderExplorer(const std::optional<ExplorerStop>& keys);

// The press handlers of the tree's rows, made for one row each. They keep running when the
// tree they belong to is rebuilt under them.
void onDatabaseRowPressed(std::int64_t dbIndex);

struct CollectionRow {
  std::string db;
  std::string coll;
  bool isHandset = false;
  ui::Widget databaseField;
  ui::Widget collectionField;
};
void onCollectionRowPressed(const CollectionRow& row);

void onRefreshExplorerPressed();

}  // namespace zanfo::workspace
