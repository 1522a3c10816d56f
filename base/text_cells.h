#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/text_clusters.h"
#include "base/text_difference.h"

// Where the clusters of a line stand on screen, in cells of the editor's monospace grid: a
// cluster takes the cells of its widest part (base/text_clusters.h), two for a wide one (CJK, an
// emoji however many code points spell it), else one. The editor places carets, selections,
// clicks and the sideways scroll by these cells and the native view draws each glyph into them,
// so both sides read this one rule. Standard C++ for its callers.

namespace zanfo {

// The cells of every cluster of the text.
std::int64_t cellsOf(std::string_view text);

// The cells of one text's clusters, found without walking the text from its start: a text of
// ASCII has a cell for each byte, any other keeps where a cluster starts at least every 512
// bytes and the cells before it. Built in one pass over the text, or after an edit from the
// index of the text before it; each answer then walks a stretch of 512 bytes, or a cluster longer
// than that.
class CellIndex {
 public:
  CellIndex() = default;
  explicit CellIndex(std::string_view text);
  // The index of `text`, which `difference` made of the text `before` indexes: the marks in front
  // of the edit are kept, those behind the place where the clusters settle after it
  // (settledClustersFrom) are moved, and only the stretch between is walked. So an edit of a long
  // line costs about its own size and the number of marks, not a walk of the line.
  CellIndex(std::string_view text, const CellIndex& before, const TextDifference& difference);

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
    std::int64_t byte = 0;  // a cluster start
    std::int64_t cells = 0;
  };

  // A walk from the last mark at or before `offset`.
  ClusterWalk walkFrom(std::string_view text, std::int64_t offset, std::int64_t& cells) const;
  // Walks on from a boundary with `cells` before it up to the boundary `end`, marking a cluster
  // start at least every kStride bytes behind the last mark; answers the cells before `end`.
  std::int64_t walkMarking(ClusterWalk& walk, std::int64_t cells, std::int64_t end);

  std::int64_t cells_ = 0;
  bool ascii_ = true;
  // In text order, the first at byte 0; none for a text of ASCII.
  std::vector<Mark> marks_;
};

}  // namespace zanfo
