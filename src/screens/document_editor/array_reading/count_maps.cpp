#include "screens/document_editor/array_reading/count_maps.h"

#include <array>
#include <bit>

#include "screens/document_editor/array_reading/reading_work.h"

namespace zanfo::document_editor {

CountMaps::CountMaps(std::uint32_t counters, ReadingBudget& budget)
    : budget_(&budget), words_(&budget), table_(&budget) {
  while (levels_ * kBits < 32 && (std::uint64_t{1} << (levels_ * kBits)) < counters)
    ++levels_;
  // Word 0 is the empty node; a failure here shows as a map that cannot grow.
  (void)words_.push_back(0);
  (void)table_.assign(64, 0);
}

std::uint32_t CountMaps::countOf(Map map, std::uint32_t counter) const {
  std::uint32_t at = map;
  for (int level = 0; level < levels_; ++level) {
    if (at == kEmpty) return 0;
    const std::uint32_t bitmap = bitmapOf(at);
    const std::uint32_t slot = slotAt(counter, level);
    if ((bitmap >> slot & 1) == 0) return 0;
    at = words_[at + 1 + static_cast<std::uint32_t>(rankOf(bitmap, slot))];
  }
  return at;
}

std::optional<CountMaps::Map> CountMaps::with(Map map, std::uint32_t counter, std::uint32_t count) {
  // The nodes on the counter's path, from the map down.
  std::array<std::uint32_t, 8> path{};
  std::uint32_t at = map;
  for (int level = 0; level < levels_; ++level) {
    path[static_cast<std::size_t>(level)] = at;
    if (at == kEmpty) continue;
    const std::uint32_t bitmap = bitmapOf(at);
    const std::uint32_t slot = slotAt(counter, level);
    at = (bitmap >> slot & 1) != 0
             ? words_[at + 1 + static_cast<std::uint32_t>(rankOf(bitmap, slot))]
             : kEmpty;
  }
  // From the bottom up: each node with its slot now holding `child` (none where it is 0).
  std::uint32_t child = count;
  std::array<std::uint32_t, kFan + 1> node{};
  for (int level = levels_; level-- > 0;) {
    const std::uint32_t old = path[static_cast<std::size_t>(level)];
    const std::uint32_t slot = slotAt(counter, level);
    const std::uint32_t bitmap = old == kEmpty ? 0 : bitmapOf(old);
    const bool had = (bitmap >> slot & 1) != 0;
    const std::uint32_t newBitmap = child != 0 ? bitmap | (1u << slot) : bitmap & ~(1u << slot);
    if (newBitmap == 0) {
      child = kEmpty;
      continue;
    }
    node[0] = newBitmap;
    std::uint32_t size = 1;
    std::uint32_t entry = old + 1;
    for (std::uint32_t s = 0; s < kFan; ++s) {
      const bool holds = (bitmap >> s & 1) != 0;
      if (s == slot) {
        if (child != 0) node[size++] = child;
        if (had) ++entry;
      } else if (holds) {
        node[size++] = words_[entry++];
      }
    }
    const std::optional<std::uint32_t> made = intern(node.data(), size);
    if (!made) return std::nullopt;
    child = *made;
  }
  return child;
}

std::uint64_t CountMaps::hashOf(const std::uint32_t* node, std::uint32_t size) {
  std::uint64_t hash = 0x243f6a8885a308d3u;
  for (std::uint32_t k = 0; k < size; ++k)
    hash = (hash ^ node[k]) * 0x9e3779b97f4a7c15u;
  return hash ^ (hash >> 29);
}

std::uint64_t CountMaps::hashAt(std::uint32_t at) const {
  return hashOf(&words_[at], 1 + static_cast<std::uint32_t>(std::popcount(bitmapOf(at))));
}

bool CountMaps::sameNode(std::uint32_t at, const std::uint32_t* node, std::uint32_t size) const {
  if (static_cast<std::uint32_t>(1 + std::popcount(bitmapOf(at))) != size) return false;
  for (std::uint32_t k = 0; k < size; ++k) {
    if (words_[at + k] != node[k]) return false;
  }
  return true;
}

std::optional<std::uint32_t> CountMaps::intern(const std::uint32_t* node, std::uint32_t size) {
  readingWork().keyWords += size;
  if (2 * (used_ + 1) > table_.size() && !grow()) return std::nullopt;
  const std::size_t mask = table_.size() - 1;
  std::size_t slot = static_cast<std::size_t>(hashOf(node, size)) & mask;
  while (table_[slot] != 0) {
    if (sameNode(table_[slot], node, size)) return table_[slot];
    slot = (slot + 1) & mask;
  }
  const auto at = static_cast<std::uint32_t>(words_.size());
  for (std::uint32_t k = 0; k < size; ++k) {
    if (!words_.push_back(node[k])) return std::nullopt;
  }
  table_[slot] = at;
  ++used_;
  return at;
}

bool CountMaps::grow() {
  BudgetedVector<std::uint32_t> table(budget_);
  if (!table.assign(2 * table_.size(), 0)) return false;
  const std::size_t mask = table.size() - 1;
  for (const std::uint32_t at : table_) {
    if (at == 0) continue;
    std::size_t slot = static_cast<std::size_t>(hashAt(at)) & mask;
    while (table[slot] != 0)
      slot = (slot + 1) & mask;
    table[slot] = at;
  }
  table_ = std::move(table);
  return true;
}

}  // namespace zanfo::document_editor
