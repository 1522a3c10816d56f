#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "screens/document_editor/array_reading/reading_budget.h"

namespace zanfo::document_editor {

// Numbers (kinds, values, keys, nodes) found by a hash of what they stand for, with no allocation
// for each: open addressing, at most two thirds full, its storage taken from a budget (none: of its
// own). The caller holds what a number stands for and tells whether it is the one looked for.
class HashedNumbers {
 public:
  explicit HashedNumbers(ReadingBudget* budget) : slots_(budget) {}

  // The number that `same` says stands for what has `hash`, or none.
  template <typename Same>
  std::optional<std::uint32_t> find(std::uint64_t hash, Same same) const {
    if (slots_.empty()) return std::nullopt;
    const std::uint32_t tag = tagOf(hash);
    for (std::size_t slot = slotOf(tag); slots_[slot].number != kEmpty;
         slot = (slot + 1) & (slots_.size() - 1)) {
      if (slots_[slot].tag == tag && same(slots_[slot].number)) return slots_[slot].number;
    }
    return std::nullopt;
  }
  // Adds `number` for `hash`; false, adding nothing, where the budget has no room to grow.
  [[nodiscard]] bool add(std::uint64_t hash, std::uint32_t number) {
    if (!reserve(count_ + 1)) return false;
    place(Slot{tagOf(hash), number});
    ++count_;
    return true;
  }
  // Room for `count` numbers in all.
  [[nodiscard]] bool reserve(std::size_t count) {
    if (3 * count <= 2 * slots_.size()) return true;
    return grow(std::bit_ceil(std::max<std::size_t>(16, count + count / 2 + 1)));
  }
  // Forgets every number, keeping its room.
  void clear() {
    for (Slot& slot : slots_)
      slot = Slot{};
    count_ = 0;
  }
  std::size_t size() const { return count_; }

 private:
  static constexpr std::uint32_t kEmpty = UINT32_MAX;
  // A slot keeps 32 bits of its number's hash: they place it again when the table grows, and
  // tell most numbers apart without asking the caller.
  struct Slot {
    std::uint32_t tag = 0;
    std::uint32_t number = kEmpty;
  };

  // The top bits of multiplicative hashes: every bit of the hash moves them, so hashes that differ
  // only in their high bits (those of doubles do) spread as well as any.
  static std::uint32_t tagOf(std::uint64_t hash) {
    return static_cast<std::uint32_t>((hash * 0x9e3779b97f4a7c15u) >> 32);
  }
  std::size_t slotOf(std::uint32_t tag) const {
    return static_cast<std::size_t>((std::uint64_t{tag} * 0xd6e8feb86659fd93u) >> shift_);
  }
  void place(const Slot& slot) {
    std::size_t at = slotOf(slot.tag);
    while (slots_[at].number != kEmpty)
      at = (at + 1) & (slots_.size() - 1);
    slots_[at] = slot;
  }
  bool grow(std::size_t size) {
    BudgetedVector<Slot> old = std::move(slots_);
    slots_ = BudgetedVector<Slot>(old.budget());
    if (!slots_.assign(size, Slot{})) {
      slots_ = std::move(old);
      return false;
    }
    shift_ = 64 - std::countr_zero(size);
    for (const Slot& slot : old) {
      if (slot.number != kEmpty) place(slot);
    }
    return true;
  }

  BudgetedVector<Slot> slots_;
  std::size_t count_ = 0;
  int shift_ = 64;
};

}  // namespace zanfo::document_editor
