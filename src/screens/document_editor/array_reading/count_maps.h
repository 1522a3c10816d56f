#pragma once

#include <cstdint>
#include <optional>

#include "screens/document_editor/array_reading/hashed_numbers.h"
#include "screens/document_editor/array_reading/reading_budget.h"

namespace zanfo::document_editor {

// Maps from counters (numbered from 0) to counts above 0, persistent and shared. Each is a tree
// of 16-way nodes over the counter's bits that holds only the branches it uses, and equal nodes
// are one node, so equal maps are one number and a map one count apart from another costs the few
// small nodes on its counter's path, never a copy of the map: a search can key its ways by what
// they have counted however many counters they touch.
class CountMaps {
 public:
  using Map = std::uint32_t;
  static constexpr Map kEmpty = 0;  // every count 0

  // Counters below `counters`.
  CountMaps(std::uint32_t counters, ReadingBudget& budget);

  std::uint32_t countOf(Map map, std::uint32_t counter) const;
  // `map` with `counter` at `count` (0 takes it out); none where the budget has no room.
  std::optional<Map> with(Map map, std::uint32_t counter, std::uint32_t count);

  // Calls visit(counter, count) for every count above 0, in the order of the counters.
  template <typename Visit>
  void forEach(Map map, Visit&& visit) const {
    visitNode(map, 0, 0, visit);
  }

 private:
  static constexpr int kBits = 4;
  static constexpr std::uint32_t kFan = 1u << kBits;

  // A node at `at` is its bitmap of the slots it holds, then one word for each: a child node, or
  // at the last level a count.
  std::uint32_t bitmapOf(std::uint32_t at) const { return words_[at]; }
  static int rankOf(std::uint32_t bitmap, std::uint32_t slot) {
    return __builtin_popcount(bitmap & ((1u << slot) - 1));
  }
  std::uint32_t slotAt(std::uint32_t counter, int level) const {
    return (counter >> (kBits * (levels_ - 1 - level))) & (kFan - 1);
  }

  template <typename Visit>
  void visitNode(std::uint32_t at, int level, std::uint32_t first, Visit& visit) const {
    if (at == kEmpty) return;
    const std::uint32_t bitmap = bitmapOf(at);
    std::uint32_t entry = at + 1;
    for (std::uint32_t slot = 0; slot < kFan; ++slot) {
      if ((bitmap >> slot & 1) == 0) continue;
      const std::uint32_t counter = (first << kBits) | slot;
      if (level + 1 == levels_) {
        visit(counter, words_[entry]);
      } else {
        visitNode(words_[entry], level + 1, counter, visit);
      }
      ++entry;
    }
  }

  // The node of these words (a bitmap and its entries): found, or added; none past the budget.
  std::optional<std::uint32_t> intern(const std::uint32_t* node, std::uint32_t size);
  bool sameNode(std::uint32_t at, const std::uint32_t* node, std::uint32_t size) const;
  static std::uint64_t hashOf(const std::uint32_t* node, std::uint32_t size);

  int levels_ = 1;
  // Every node, one after the other; word 0 stands for the empty node (none where the budget had
  // no room for it: then no map grows).
  BudgetedVector<std::uint32_t> words_;
  // Each node by its words.
  HashedNumbers nodes_;
};

}  // namespace zanfo::document_editor
