#pragma once

#include <cstdint>
#include <iterator>
#include <set>

namespace zanfo::editor {

// Folded lines take no row: the row of a line counts the lines above it less the hidden ones.
// A hidden line answers the row the next shown line takes.
inline std::int64_t rowOfLine(const std::set<std::int64_t>& hidden, std::int64_t line) {
  if (hidden.empty() || *hidden.begin() >= line) return line;
  return line - static_cast<std::int64_t>(std::distance(hidden.begin(), hidden.lower_bound(line)));
}

// Walks lines from `first` on, in order, answering for each whether folding shows it and, when
// it does, its row: one step per line, however many lines are folded.
class ShownRows {
 public:
  // The hidden lines outlive the walk.
  ShownRows(const std::set<std::int64_t>& hidden, std::int64_t first)
      : hidden_(hidden), nextHidden_(hidden.lower_bound(first)), row_(rowOfLine(hidden, first)) {}

  // The row of the next line of the walk, or -1 when that line is folded away.
  std::int64_t next(std::int64_t line) {
    if (nextHidden_ != hidden_.end() && *nextHidden_ == line) {
      ++nextHidden_;
      return -1;
    }
    return row_++;
  }

 private:
  const std::set<std::int64_t>& hidden_;
  std::set<std::int64_t>::const_iterator nextHidden_;
  std::int64_t row_;
};

}  // namespace zanfo::editor
