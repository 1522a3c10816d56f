/*
 * Keeps a set of positions split over a sorted array and an open-addressing hash table. insert
 * appends a position that comes after the array's last one and sends other new ones to the table;
 * contains searches the array first, then the table. Until a clear the array's last position only
 * moves forward, so whatever the table holds comes before it and no position is stored twice.
 */
#include "editor/core/cursor/position_set.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "editor/core/cursor/cursor_state.h"

namespace zanfo::editor {

namespace {

constexpr TextPosition freeMark{std::numeric_limits<std::int64_t>::min(),
                                std::numeric_limits<std::int64_t>::min()};
constexpr std::size_t smallestTable = 16;

// Spreads positions that differ in a few low bits of line or column over the whole table.
std::uint64_t mix(TextPosition position) {
  // Unsigned arithmetic wraps, so negative lines are fine. The shifts carry high bits down, as
  // firstSlotOf keeps only low ones.
  std::uint64_t x = static_cast<std::uint64_t>(position.line) * 0x9e3779b97f4a7c15ULL +
                    static_cast<std::uint64_t>(position.column);
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

bool positionOrder(const TextPosition& a, const TextPosition& b) {
  return comesBefore(a, b);
}

}  // namespace

bool PositionSet::contains(TextPosition position) const {
  if (!_inOrder.empty() && !comesBefore(_inOrder.back(), position) &&
      std::binary_search(_inOrder.begin(), _inOrder.end(), position, positionOrder)) {
    return true;
  }
  return tableContains(position);
}

void PositionSet::insert(TextPosition position) {
  if (_inOrder.empty() || comesBefore(_inOrder.back(), position)) {
    _inOrder.push_back(position);
    return;
  }
  if (contains(position)) return;
  // Stored in a slot, this value would read as free, so a flag records it.
  if (position == freeMark) {
    _holdsFreeMark = true;
    return;
  }
  // Sixteen slots take eight positions; the ninth (9 * 2 > 16) doubles them first. Half stay free,
  // so each probe loop ends.
  if ((_inTable + 1) * 2 > _slots.size()) rehash(std::max(smallestTable, _slots.size() * 2));
  const std::size_t mask = _slots.size() - 1;
  std::size_t slot = firstSlotOf(position);
  while (_slots[slot] != freeMark)
    slot = (slot + 1) & mask;
  _slots[slot] = position;
  ++_inTable;
}

void PositionSet::clear() {
  _inOrder = {};
  _slots = {};
  _inTable = 0;
  _holdsFreeMark = false;
}

bool PositionSet::tableContains(TextPosition position) const {
  if (position == freeMark) return _holdsFreeMark;
  // The table may have no slots yet, and size() - 1 would then wrap round.
  if (_inTable == 0) return false;
  const std::size_t mask = _slots.size() - 1;
  for (std::size_t slot = firstSlotOf(position);; slot = (slot + 1) & mask) {
    if (_slots[slot] == position) return true;
    // Positions are not removed singly, so an insertion would have taken this free slot.
    if (_slots[slot] == freeMark) return false;
  }
}

std::size_t PositionSet::firstSlotOf(TextPosition position) const {
  return static_cast<std::size_t>(mix(position)) & (_slots.size() - 1);
}

void PositionSet::rehash(std::size_t slotCount) {
  // The new table goes in first because firstSlotOf masks by the size of _slots.
  const std::vector<TextPosition> old =
      std::exchange(_slots, std::vector<TextPosition>(slotCount, freeMark));
  const std::size_t mask = slotCount - 1;
  for (const TextPosition& position : old) {
    if (position == freeMark) continue;
    std::size_t slot = firstSlotOf(position);
    while (_slots[slot] != freeMark)
      slot = (slot + 1) & mask;
    _slots[slot] = position;
  }
}

}  // namespace zanfo::editor
