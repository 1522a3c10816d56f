#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "screens/document_editor/reading_keys.h"

namespace zanfo::document_editor {

// A way of reaching a place of the search (best_readings.h): its key (reading_keys.h), how many
// elements it has set aside and what its replacements have in common.
struct ReadingWay {
  std::uint32_t key = 0;
  std::int32_t outside = 0;
  std::int64_t common = 0;
};

// The ways that reach the places of one row: those of column c are ways[start[c], start[c + 1]).
struct RowWays {
  std::vector<std::uint32_t> start;
  std::vector<ReadingWay> ways;
  std::size_t onlyColumn = SIZE_MAX;  // the one column that holds every way, if one does
};

// One row of the search. Where every way of the row above could only go on along its diagonal,
// keeping a pair and its key, the row shares the ways of the row above (followsAbove): a
// stretch that every reading leaves in place costs little, however many ways pass it.
struct ReadingRow {
  std::shared_ptr<const RowWays> held;
  bool followsAbove = false;

  const std::vector<ReadingWay>& ways() const { return held->ways; }
  std::size_t begin(std::size_t column) const { return held->start[column]; }
  std::size_t end(std::size_t column) const { return held->start[column + 1]; }
  std::size_t onlyColumn() const { return held->onlyColumn; }
};

// Finds a way by its key among those at one place of a row, in constant time however many there
// are: each key is marked with the place it was last seen at.
class PlaceIndex {
 public:
  void forget() { row_ = nullptr; }

  // The index of the way of `key` at `column` of `row`, or SIZE_MAX; `keys` is how many keys
  // there are.
  std::size_t find(const ReadingRow& row, std::size_t column, std::uint32_t key, std::size_t keys) {
    if (key == ReadingKeys::kBarred) return SIZE_MAX;
    if (row_ != row.held.get() || column_ != column) {
      row_ = row.held.get();
      column_ = column;
      ++place_;
      if (seenAt_.size() < keys) {
        seenAt_.resize(keys, 0);
        indexOf_.resize(keys, 0);
      }
      for (std::size_t k = row.begin(column); k < row.end(column); ++k) {
        seenAt_[row.ways()[k].key] = place_;
        indexOf_[row.ways()[k].key] = k;
      }
    }
    return key < seenAt_.size() && seenAt_[key] == place_ ? indexOf_[key] : SIZE_MAX;
  }

 private:
  const RowWays* row_ = nullptr;
  std::size_t column_ = 0;
  std::uint64_t place_ = 0;
  std::vector<std::uint64_t> seenAt_;
  std::vector<std::size_t> indexOf_;
};

}  // namespace zanfo::document_editor
