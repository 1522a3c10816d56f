#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace zanfo::document_editor {

// A way of reaching a place of the search (best_readings.h): its key (reading_keys.h), how many
// elements it has set aside and what its replacements have in common.
struct ReadingWay {
  std::uint32_t key = 0;
  std::int32_t outside = 0;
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

// The ways that reach the places of one row: those of column c are ways[start[c], start[c + 1]);
// each way's links run from firstLink[k] through WayLink::next.
struct RowWays {
  std::vector<std::uint32_t> start;
  std::vector<ReadingWay> ways;
  std::vector<std::uint32_t> firstLink;
  std::vector<WayLink> links;
  std::size_t onlyColumn = SIZE_MAX;  // the one column that holds every way, if one does
};

// One row of the search. Where every way of the row above could only go on along its diagonal,
// keeping a pair and its key, the row shares the ways of the row above (followsAbove: way k
// comes from way k above): a stretch that every reading leaves in place costs little, however
// many ways pass it.
struct ReadingRow {
  std::shared_ptr<const RowWays> held;
  bool followsAbove = false;

  const std::vector<ReadingWay>& ways() const { return held->ways; }
  std::size_t begin(std::size_t column) const { return held->start[column]; }
  std::size_t end(std::size_t column) const { return held->start[column + 1]; }
  std::size_t onlyColumn() const { return held->onlyColumn; }
};

}  // namespace zanfo::document_editor
