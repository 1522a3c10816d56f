#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "screens/document_editor/array_reading/reading_budget.h"

namespace zanfo::document_editor {

// A way of reaching a place of the search (best_readings.h): its key (reading_keys.h), how many
// elements it has set aside in each tally (least_to_end.h) and what its replacements have in
// common. The tilted tally is the least over the paths the way stands for.
struct ReadingWay {
  std::uint32_t key = 0;
  std::int32_t outside = 0;
  std::int32_t tilted = 0;
  std::int64_t common = 0;
};

// How a way was reached at its best: from a way of the row above by a pair or by setting the
// edited element aside, or from a way of its own row by setting a stored element aside. Eight
// bytes: the step rides in the low bits of the way it came from.
class WayLink {
 public:
  enum class Step : std::uint8_t { kPair, kEditedAside, kStoredAside };
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

  WayLink(std::uint32_t from, Step step)
      : fromAndStep_((from << 2) | static_cast<std::uint32_t>(step)) {}

  // The way it came from, in the row above or in its own row.
  std::uint32_t from() const { return fromAndStep_ >> 2; }
  Step step() const { return static_cast<Step>(fromAndStep_ & 3); }

  std::uint32_t next = kNone;  // the way's next link

 private:
  std::uint32_t fromAndStep_;
};

// The ways of rows, one row after another: each row's ways in column order with their first
// links, its links, and where each of its columns starts. Its storage is taken from the budget.
struct RowStore {
  explicit RowStore(ReadingBudget& budget)
      : ways(&budget), firstLink(&budget), links(&budget), starts(&budget) {}
  BudgetedVector<ReadingWay> ways;
  BudgetedVector<std::uint32_t> firstLink;
  BudgetedVector<WayLink> links;
  BudgetedVector<std::uint32_t> starts;

  void clear() {
    ways.clear();
    firstLink.clear();
    links.clear();
    starts.clear();
  }
  // Frees the storage and gives it back to the budget.
  void release() {
    ways.release();
    firstLink.release();
    links.release();
    starts.release();
  }
  std::size_t bytes() const {
    return ways.size() * sizeof(ReadingWay) + links.size() * sizeof(WayLink) +
           (firstLink.size() + starts.size()) * sizeof(std::uint32_t);
  }
};

// One row of the search, its ways held by a store. Only the columns from firstColumn that hold
// ways are kept. Where every way of the row above could only go on along its diagonal, keeping a
// pair and its key, the row is the row above again (followsAbove: way k comes from way k above):
// a stretch that every reading leaves in place costs little, however many ways pass it.
struct ReadingRow {
  const RowStore* store = nullptr;
  std::uint32_t waysAt = 0;
  std::uint32_t wayCount = 0;
  std::uint32_t linksAt = 0;
  std::uint32_t linkCount = 0;
  std::uint32_t startsAt = 0;
  std::uint32_t firstColumn = 0;
  std::uint32_t columnCount = 0;
  bool followsAbove = false;

  std::size_t size() const { return wayCount; }
  const ReadingWay& way(std::size_t k) const { return store->ways[waysAt + k]; }
  // Its ways at `column` are [begin(column), end(column)).
  std::size_t begin(std::size_t column) const {
    if (column <= firstColumn) return 0;
    if (column >= firstColumn + columnCount) return wayCount;
    return store->starts[startsAt + column - firstColumn];
  }
  std::size_t end(std::size_t column) const { return begin(column + 1); }
  std::uint32_t firstLink(std::size_t k) const { return store->firstLink[waysAt + k]; }
  const WayLink& link(std::uint32_t l) const { return store->links[linksAt + l]; }
  // The one column that holds every way, if one does.
  std::size_t onlyColumn() const {
    return columnCount == 1 && wayCount > 0 ? firstColumn : SIZE_MAX;
  }
};

// Row `row` put in `into`, where it lives on whatever becomes of the store it was in; none past
// the budget.
inline std::optional<ReadingRow> copiedRow(const ReadingRow& row, RowStore& into) {
  ReadingRow copy = row;
  copy.store = &into;
  copy.waysAt = static_cast<std::uint32_t>(into.ways.size());
  copy.linksAt = static_cast<std::uint32_t>(into.links.size());
  copy.startsAt = static_cast<std::uint32_t>(into.starts.size());
  const RowStore& from = *row.store;
  for (std::size_t k = 0; k < row.wayCount; ++k) {
    if (!into.ways.push_back(from.ways[row.waysAt + k]) ||
        !into.firstLink.push_back(from.firstLink[row.waysAt + k])) {
      return std::nullopt;
    }
  }
  for (std::uint32_t l = 0; l < row.linkCount; ++l) {
    if (!into.links.push_back(from.links[row.linksAt + l])) return std::nullopt;
  }
  for (std::size_t c = 0; c < row.columnCount; ++c) {
    if (!into.starts.push_back(from.starts[row.startsAt + c])) return std::nullopt;
  }
  return copy;
}

}  // namespace zanfo::document_editor
