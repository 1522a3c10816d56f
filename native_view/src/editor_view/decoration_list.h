#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "native_view/src/editor_view/records.h"

namespace zanfo::native_view {

// The overlay marks of a frame. A mark already held is not added again: the host re-sends lasting
// decorations on every poll tick, also in ticks that begin no frame, and they must not pile up
// until the next frame (each copy would darken a background mark and cost drawing time).
class DecorationList {
 public:
  // Appends the records in order, each unless an equal one is already held; answers how many
  // were added.
  std::size_t append(const std::vector<DecorationOverlay>& records);
  void clear();
  // Native scrolling moves the marks with the text.
  void shift_y(double delta);

  const std::vector<DecorationOverlay>& items() const { return items_; }

 private:
  bool holds(const DecorationOverlay& record, std::uint64_t hash) const;
  void rebuild_index();

  std::vector<DecorationOverlay> items_;
  std::unordered_multimap<std::uint64_t, std::size_t> index_;  // hash -> position in items_
};

}  // namespace zanfo::native_view
