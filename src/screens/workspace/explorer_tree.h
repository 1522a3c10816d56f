#pragma once

#include <cstdint>
#include <string>

#include "ui/widget.h"

namespace zanfo::workspace {

// Rebuilds the whole explorer tree in `explorerTree` from the explorer data: the heading
// "Explorer", then "No databases" when there are none (and nothing else), else one row per
// database ("›", or "⌄" for the expanded one), the expanded database's collection rows ("◦")
// or "Loading..." while none are loaded, and "Refresh" last.
void renderExplorer();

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
