/*
 * A lookup follows one node per level down from the map's number. An update records that same
 * walk, then rebuilds the nodes on it from the last level up, each passing through a search for an
 * equal node before it is appended. Nodes are never changed once appended, so older maps stay
 * readable after an update.
 */
#include "screens/document_editor/array_reading/count_maps.h"

#include <array>
#include <bit>

#include "screens/document_editor/array_reading/reading_work.h"

namespace zanfo::document_editor {

CountMaps::CountMaps(std::uint32_t counters, ReadingBudget& budget)
    : words_(&budget), nodes_(&budget) {
  // The fewest levels whose slots reach every counter: 16 counters need one, 17 need two. Stopping
  // at 32 bits gives at most eight levels, which is the size of the path array in `with`.
  while (levels_ * kBits < 32 && (std::uint64_t{1} << (levels_ * kBits)) < counters)
    ++levels_;
  (void)words_.push_back(0);
}

std::uint32_t CountMaps::countOf(Map map, std::uint32_t counter) const {
  std::uint32_t at = map;
  for (int level = 0; level < levels_; ++level) {
    if (at == kEmpty) return 0;
    const std::uint32_t bitmap = bitmapOf(at);
    const std::uint32_t slot = slotAt(counter, level);
    if ((bitmap >> slot & 1) == 0) return 0;
    // Entries are packed, so a slot's word is found by the set bits below it: with slots 1 and 3
    // held, slot 3 has rank 1 and sits at `at` + 2.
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
    // A node left without slots becomes kEmpty instead of being stored, so taking out a map's last
    // count gives kEmpty again.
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
        // The old entry is passed over even when its slot is dropped, or later slots would copy
        // the wrong word.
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

bool CountMaps::sameNode(std::uint32_t at, const std::uint32_t* node, std::uint32_t size) const {
  // Comparing lengths first keeps the loop within the node at `at`.
  if (static_cast<std::uint32_t>(1 + std::popcount(bitmapOf(at))) != size) return false;
  for (std::uint32_t k = 0; k < size; ++k) {
    if (words_[at + k] != node[k]) return false;
  }
  return true;
}

std::optional<std::uint32_t> CountMaps::intern(const std::uint32_t* node, std::uint32_t size) {
  readingWork().keyWords += size;
  // Without word 0 the first node would land at 0 and read as kEmpty.
  if (words_.empty()) return std::nullopt;
  const std::uint64_t hash = hashOf(node, size);
  if (const std::optional<std::uint32_t> found =
          nodes_.find(hash, [&](std::uint32_t at) { return sameNode(at, node, size); })) {
    return *found;
  }
  const auto at = static_cast<std::uint32_t>(words_.size());
  if (!words_.roomFor(size) || !nodes_.reserve(nodes_.size() + 1)) {
    return std::nullopt;
  }
  for (std::uint32_t k = 0; k < size; ++k)
    (void)words_.push_back(node[k]);  // room reserved above
  (void)nodes_.add(hash, at);
  return at;
}

}  // namespace zanfo::document_editor
