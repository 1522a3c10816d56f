#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zanfo::document_editor {

// Numbers (kinds, values) found by a hash of what they stand for, with no allocation for each:
// open addressing over a table half as large again as what it may hold.
class HashedNumbers {
 public:
  explicit HashedNumbers(std::size_t most)
      : slots_(std::bit_ceil(most + most / 2 + 2), kEmpty),
        hashes_(slots_.size(), 0),
        shift_(64 - std::countr_zero(slots_.size())) {}

  // The number that `same` says stands for the same as what has `hash`, or none.
  template <typename Same>
  std::optional<std::uint32_t> find(std::size_t hash, Same same) const {
    for (std::size_t slot = slotOf(hash); slots_[slot] != kEmpty;
         slot = (slot + 1) & (slots_.size() - 1)) {
      if (hashes_[slot] == static_cast<std::uint32_t>(hash) && same(slots_[slot])) {
        return slots_[slot];
      }
    }
    return std::nullopt;
  }
  // Adds `number` for `hash` (at most `most` of them in all).
  void add(std::size_t hash, std::uint32_t number) {
    std::size_t slot = slotOf(hash);
    while (slots_[slot] != kEmpty)
      slot = (slot + 1) & (slots_.size() - 1);
    slots_[slot] = number;
    hashes_[slot] = static_cast<std::uint32_t>(hash);
  }

 private:
  static constexpr std::uint32_t kEmpty = UINT32_MAX;

  // The top bits of a multiplicative hash: hashes that differ only in their high bits (those of
  // doubles do) spread as well as any.
  std::size_t slotOf(std::size_t hash) const {
    return static_cast<std::size_t>((std::uint64_t{hash} * 0x9e3779b97f4a7c15u) >> shift_);
  }

  std::vector<std::uint32_t> slots_;
  std::vector<std::uint32_t> hashes_;  // the low bits of each slot's hash, to skip most compares
  int shift_;
};

}  // namespace zanfo::document_editor
