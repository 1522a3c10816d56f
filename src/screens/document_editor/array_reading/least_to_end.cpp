#include "screens/document_editor/array_reading/least_to_end.h"

#include <algorithm>

namespace zanfo::document_editor {
namespace {

// Beyond any bound the search keeps, far below where the tallies could overflow.
constexpr std::int64_t kMostTally = std::int64_t{1} << 14;

// A tilted tally may fall far below 0 along a long array; below -kMostTally it stands as kNear,
// which bounds nothing, whatever is added to it: a way has set aside at most kMostOutside
// elements, at most 3 each, so no bound that low could drop it.
std::int16_t clamped(std::int64_t least) {
  if (least >= kMostTally) return LeastToEnd::kFar;
  return least <= -kMostTally ? LeastToEnd::kNear : static_cast<std::int16_t>(least);
}

// `least` with `cost` more; kNear stays kNear.
std::int64_t plus(std::int16_t least, std::int64_t cost) {
  return least == LeastToEnd::kNear ? least : least + cost;
}

}  // namespace

AsideCosts::AsideCosts(const ReadingPart& part, AsideTally tally) {
  // By value: what an edited element set aside costs; a stored one costs 2 less than 3 minus it.
  std::vector<std::int8_t> editedCost(part.valueCount(), 1);
  if (tally == AsideTally::kTilted) {
    for (std::size_t v = 0; v < part.valueCount(); ++v) {
      const std::size_t e = part.editedTimes[v];
      const std::size_t s = part.storedTimes[v];
      if (e == 0 || s == 0 || e == s) continue;
      editedCost[v] = e < s ? 3 : -1;
    }
  }
  edited.reserve(part.editedCount());
  for (const int v : part.editedValue)
    edited.push_back(editedCost[static_cast<std::size_t>(v)]);
  stored.reserve(part.storedCount());
  for (const int v : part.storedValue)
    stored.push_back(static_cast<std::int8_t>(2 - editedCost[static_cast<std::size_t>(v)]));
}

LeastToEnd::LeastToEnd(const ReadingPart& part, const ReadingBand& band, const RowBlocks& blocks,
                       AsideTally tally, ReadingBudget& budget, std::size_t mostHeldBytes)
    : part_(part),
      band_(band),
      blocks_(blocks),
      held_(budget),
      firstRows_(&budget),
      rows_(&budget) {
  // A cost for each element and its value, a sum from each stored element to the end, two rows.
  ready_ = held_.take(part.editedCount() + part.storedCount() + part.valueCount() +
                      4 * (part.storedCount() + 1) + 4 * band.width);
  if (!ready_) return;
  costs_ = AsideCosts(part, tally);
  storedToEnd_.assign(part.storedCount() + 1, 0);
  for (std::size_t j = part.storedCount(); j-- > 0;)
    storedToEnd_[j] = std::min<std::int32_t>(storedToEnd_[j + 1] + costs_.stored[j], kMostTally);
  const auto rows = static_cast<std::size_t>(band.n + 1);
  const std::size_t wholeBytes = rows * band.width * sizeof(std::int16_t);
  heldWhole_ = wholeBytes <= mostHeldBytes && wholeBytes <= budget.left() / 2;
  if (heldWhole_) {
    ready_ = rows_.assign(rows * band.width, kFar);
    if (!ready_) return;
    for (std::int64_t i = band.n; i >= 0; --i) {
      std::int16_t* row = &rows_[static_cast<std::size_t>(i) * band.width];
      fill(i, row, i < band.n ? row + band.width : nullptr);
    }
    return;
  }
  ready_ = firstRows_.assign(blocks.count * band.width, kFar);
  if (!ready_) return;
  std::vector<std::int16_t> below(band.width);
  std::vector<std::int16_t> row(band.width);
  for (std::int64_t i = band.n; i >= 0; --i) {
    fill(i, row.data(), i < band.n ? below.data() : nullptr);
    const auto block = static_cast<std::size_t>(i / blocks.size);
    if (i % blocks.size == 0 && block < blocks.count) {
      std::copy(row.begin(), row.end(), &firstRows_[block * band.width]);
    }
    std::swap(row, below);
  }
}

bool LeastToEnd::load(std::size_t block) {
  if (heldWhole_ || loaded_ == block) return ready_;
  loaded_ = block;
  const std::int64_t first = blocks_.first(block);
  const std::int64_t last = blocks_.last(block);
  firstHeld_ = first;
  if (!rows_.assign(static_cast<std::size_t>(last - first + 1) * band_.width, kFar)) return false;
  std::int16_t* lastRow = &rows_[static_cast<std::size_t>(last - first) * band_.width];
  if (block + 1 < blocks_.count) {
    const std::int16_t* next = &firstRows_[(block + 1) * band_.width];
    std::copy(next, next + band_.width, lastRow);
  } else {
    fill(last, lastRow, nullptr);
  }
  for (std::int64_t i = last - 1; i >= first; --i) {
    std::int16_t* row = &rows_[static_cast<std::size_t>(i - first) * band_.width];
    fill(i, row, row + band_.width);
  }
  return true;
}

void LeastToEnd::fill(std::int64_t i, std::int16_t* row, const std::int16_t* below) const {
  const std::int64_t m = band_.m;
  const auto width = static_cast<std::int64_t>(band_.width);
  // The places of the row that lie within both arrays: columns from first to last.
  const std::int64_t base = i + band_.low;
  const std::int64_t first = std::max<std::int64_t>(0, -base);
  const std::int64_t last = std::min<std::int64_t>(width - 1, m - base);
  std::fill(row, row + width, kFar);
  if (first > last) return;
  if (below == nullptr) {
    // The last row: only stored elements set aside lead to the end.
    for (std::int64_t c = last; c >= first; --c)
      row[c] = clamped(storedToEnd_[static_cast<std::size_t>(base + c)]);
    return;
  }
  const auto edited = static_cast<std::size_t>(i);
  const int editedValue = part_.editedValue[edited];
  const bool editedKept = part_.editedRole[edited] == Role::kKept;
  const std::int64_t editedAside = costs_.edited[edited];
  for (std::int64_t c = last; c >= first; --c) {
    // Below: (i + 1, j) is column c - 1 of the next row, (i + 1, j + 1) column c; beside:
    // (i, j + 1) column c + 1.
    std::int64_t least =
        c > 0 && below[c - 1] != kFar ? plus(below[c - 1], editedAside) : kMostTally;
    if (const std::int64_t j = base + c; j < m) {
      const auto stored = static_cast<std::size_t>(j);
      if (c + 1 < width && row[c + 1] != kFar) {
        least = std::min<std::int64_t>(least, plus(row[c + 1], costs_.stored[stored]));
      }
      if (below[c] != kFar && (part_.storedValue[stored] == editedValue ||
                               (!editedKept && part_.storedRole[stored] != Role::kKept))) {
        least = std::min<std::int64_t>(least, below[c]);
      }
    }
    row[c] = clamped(least);
  }
}

}  // namespace zanfo::document_editor
