#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zanfo::native_view {

// The lines folding takes off the screen, kept as runs of line numbers counted from 1. The shown
// lines stand one below the other: a shown line's row counts the shown lines above it, from 0,
// so a frame places it at row x line height, and the view's content is as tall as its rows.
class HiddenLines {
 public:
  struct Run {
    std::int32_t first = 0;
    std::int32_t last = 0;  // inclusive
    friend bool operator==(const Run&, const Run&) = default;
  };

  // HiddenLineRuns: entries separated by "\n", each "first:last" (both included) or a single
  // line number. An entry that does not read, or holds a number below 1, or whose last is before
  // its first, is skipped; runs that overlap or touch are joined. The empty text hides nothing.
  void read(std::string_view text);

  bool empty() const { return runs_.empty(); }
  bool hides(std::int32_t line) const;
  // The row of a shown line; a hidden line answers the row of the first shown line after it.
  std::int64_t row_of(std::int32_t line) const;
  // The nearest shown line above line, none when there is none from 1 on.
  std::optional<std::int32_t> shown_before(std::int32_t line) const;
  // The nearest shown line below line, none when there is none up to last_line.
  std::optional<std::int32_t> shown_after(std::int32_t line, std::int32_t last_line) const;
  // How many lines from 1 to last_line are shown.
  std::int64_t shown_up_to(std::int32_t last_line) const;
  // Ascending, disjoint and never touching.
  const std::vector<Run>& runs() const { return runs_; }

 private:
  // The first run that ends at or after line.
  std::vector<Run>::const_iterator run_reaching(std::int32_t line) const;
  // The hidden lines below line.
  std::int64_t hidden_before(std::int32_t line) const;

  std::vector<Run> runs_;
  // hidden_before_run_[i]: the number of lines the runs before run i hide.
  std::vector<std::int64_t> hidden_before_run_;
};

}  // namespace zanfo::native_view
