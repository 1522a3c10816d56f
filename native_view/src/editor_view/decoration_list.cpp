/*
 * Keeps overlay marks in the order they arrive and drops repeats. A hash index from record
 * contents to positions in items_ finds the candidates and full equality decides, so a hash
 * collision cannot swallow a different mark. Both containers must change together, since a lookup
 * follows the stored position into items_.
 */
#include "native_view/src/editor_view/decoration_list.h"

#include <functional>
#include <string>

#include "base/hash_mix.h"

namespace zanfo::native_view {
namespace {

std::uint64_t hash_of(const DecorationOverlay& record) {
  std::size_t hash = 0;
  for (const double value : {record.x, record.y, record.w, record.h})
    mixHash(hash, std::hash<double>{}(value));
  mixHash(hash, std::hash<std::string>{}(record.color));
  mixHash(hash, std::hash<std::string>{}(record.type));
  return hash;
}

}  // namespace

bool DecorationList::holds(const DecorationOverlay& record, std::uint64_t hash) const {
  const auto [first, last] = index_.equal_range(hash);
  for (auto it = first; it != last; ++it) {
    if (items_[it->second] == record) return true;
  }
  return false;
}

std::size_t DecorationList::append(const std::vector<DecorationOverlay>& records) {
  const std::size_t before = items_.size();
  for (const DecorationOverlay& record : records) {
    const std::uint64_t hash = hash_of(record);
    if (holds(record, hash)) continue;
    index_.emplace(hash, items_.size());
    items_.push_back(record);
  }
  return items_.size() - before;
}

void DecorationList::clear() {
  items_.clear();
  index_.clear();
}

void DecorationList::shift_y(double delta) {
  for (DecorationOverlay& record : items_)
    record.y += delta;
  // y is part of the hash, so moved marks no longer match their old keys; without the rebuild a
  // mark sent again at its new place would be added twice.
  rebuild_index();
}

void DecorationList::rebuild_index() {
  index_.clear();
  for (std::size_t i = 0; i < items_.size(); ++i)
    index_.emplace(hash_of(items_[i]), i);
}

}  // namespace zanfo::native_view
