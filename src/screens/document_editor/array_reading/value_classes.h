#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/hash_mix.h"
#include "platform/json_tree.h"
#include "screens/document_editor/array_reading/hashed_numbers.h"
#include "screens/document_editor/array_reading/reading_budget.h"
#include "screens/document_editor/shown_value.h"

namespace zanfo::document_editor {

// A hash that agrees with sameJson, numbers compared as `numbers` says: equal values hash alike.
std::size_t hashOf(const platform::JsonNode& node,
                   NumbersCompared numbers = NumbersCompared::kByValue);

// Values numbered so that alike ones (sameJson) share a number, from 0 up in the order they come,
// each number shown by the first value given it (which outlives the numbering); a hash finds it,
// with no allocation for each value. Its storage is taken from a budget (none: counted by the
// caller).
class ValueNumbers {
 public:
  explicit ValueNumbers(ReadingBudget* budget) : table_(budget), shown_(budget) {}

  // The number of the value alike to `value`, whose hash (hashOf) is `hash`, or none.
  std::optional<std::uint32_t> find(const platform::JsonNode& value, std::size_t hash) const {
    return table_.find(hash, [&](std::uint32_t v) { return sameJson(value, *shown_[v]); });
  }
  // A number anew shown by `value`; none where the budget has no room.
  std::optional<std::uint32_t> add(const platform::JsonNode& value, std::size_t hash) {
    const auto number = static_cast<std::uint32_t>(shown_.size());
    if (!table_.reserve(number + 1) || !shown_.push_back(&value)) return std::nullopt;
    (void)table_.add(hash, number);  // room reserved above
    return number;
  }
  // The number of `value`: an alike value's, or one anew shown by it.
  std::optional<std::uint32_t> numberOf(const platform::JsonNode& value, std::size_t hash) {
    const std::optional<std::uint32_t> found = find(value, hash);
    return found ? found : add(value, hash);
  }
  const platform::JsonNode& shown(std::size_t number) const { return *shown_[number]; }
  std::size_t count() const { return shown_.size(); }

 private:
  HashedNumbers table_;
  BudgetedVector<const platform::JsonNode*> shown_;
};

}  // namespace zanfo::document_editor
