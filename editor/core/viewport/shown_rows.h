#pragma once

#include <cstddef>
#include <cstdint>

#include "editor/core/folding/hidden_lines.h"

namespace zanfo::editor {

// Folded lines take no row: the row of a line counts the lines above it less the hidden ones.
// A hidden line answers the row the next shown line takes.
inline std::int64_t rowOfLine(const HiddenLines& hidden, std::int64_t line) {
  return line - hidden.countBefore(line);
}

// Walks lines from `first` on, in ascending order, answering for each whether folding shows it
// and, when it does, its row. A walk may skip lines, and `nextShown` jumps over a whole run of
// hidden lines at once, so a walk costs the lines it shows, however many are folded.
class ShownRows {
 public:
  // The hidden lines outlive the walk.
  ShownRows(const HiddenLines& hidden, std::int64_t first)
      : hidden_(hidden),
        run_(hidden.firstRunFrom(first)),
        row_(rowOfLine(hidden, first)),
        line_(first) {}

  // The row of a line at or after the last one asked, or -1 when that line is folded away.
  std::int64_t next(std::int64_t line) {
    moveTo(line);
    if (run_ < hidden_.runs().size() && hidden_.runs()[run_].first <= line) return -1;
    return row_;
  }

  // The first shown line at or after the line.
  std::int64_t nextShown(std::int64_t line) const {
    const std::size_t at = hidden_.firstRunFrom(line);
    if (at < hidden_.runs().size() && hidden_.runs()[at].first <= line)
      return hidden_.runs()[at].last + 1;
    return line;
  }

 private:
  // Brings the row to the line's: the lines passed less the hidden ones among them.
  void moveTo(std::int64_t line) {
    if (line == line_) return;
    row_ += (line - line_) - hidden_.countIn(line_, line);
    line_ = line;
    const auto& runs = hidden_.runs();
    while (run_ < runs.size() && runs[run_].last < line)
      ++run_;
  }

  const HiddenLines& hidden_;
  std::size_t run_;
  std::int64_t row_;
  std::int64_t line_;
};

}  // namespace zanfo::editor
