#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/text_clusters.h"

// Where the clusters of a line stand on screen, in cells of the editor's monospace grid: a
// cluster takes the cells of its widest part (base/text_clusters.h), two for a wide one (CJK, an
// emoji however many code points spell it), else one. The editor places carets, selections,
// clicks and the sideways scroll by these cells and the native view draws each glyph into them,
// so both sides read this one rule. Standard C++ for its callers.

namespace zanfo {

// The cells of every cluster of the text.
std::int64_t cellsOf(std::string_view text);

// The cells of one text's clusters, found without walking the text from its start: a text of
// ASCII has a cell for each byte, any other keeps where the clusters after every 512th byte
// start and the cells before them. Built in one pass over the text; each answer then walks a
// stretch of 512 bytes, or a cluster longer than that.
class CellIndex {
 public:
  CellIndex() = default;
  explicit CellIndex(std::string_view text);

  std::int64_t cellCount() const { return cells_; }

  // The cells of the clusters that start before byte `offset` of text (the text the index was
  // made of); offset is held to [0, size]. An offset inside a cluster counts the whole cluster.
  std::int64_t cellsBefore(std::string_view text, std::int64_t offset) const;

  // The start of the cluster that covers `cell`: its cells begin at or before it and end after
  // it. The text's size from cellCount() on; 0 for a negative cell.
  std::int64_t clusterAtCell(std::string_view text, std::int64_t cell) const;

 private:
  static constexpr std::int64_t kStride = 512;

  struct Mark {
    std::int64_t byte = 0;  // the first cluster start at or after a multiple of kStride
    std::int64_t cells = 0;
  };

  // A walk from the last mark at or before `offset`.
  ClusterWalk walkFrom(std::string_view text, std::int64_t offset, std::int64_t& cells) const;

  std::int64_t cells_ = 0;
  bool ascii_ = true;
  // Mark k stands for byte k x kStride.
  std::vector<Mark> marks_;
};

}  // namespace zanfo
