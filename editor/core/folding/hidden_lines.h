#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <vector>

namespace zanfo::editor {

// The lines folding hides, kept as runs of consecutive lines: a fold over a million lines is one
// entry. Whether a line is hidden, how many hidden lines lie before a line and which line stands
// on a row each cost a search over the runs, never a walk over the lines, so that a document
// with a large fold costs a key what it costs without one.
//
// Invariant: the runs are in ascending order, and no two overlap or touch (the line after a run
// and the line before it are never hidden).
class HiddenLines {
 public:
  // Lines first to last, inclusive.
  struct Run {
    std::int64_t first = 0;
    std::int64_t last = 0;

    std::int64_t length() const { return last - first + 1; }
    bool operator==(const Run&) const = default;
  };

  HiddenLines() = default;
  HiddenLines(std::initializer_list<std::int64_t> lines);
  // Implicit, so that a set of lines stands for the same lines.
  HiddenLines(const std::set<std::int64_t>& lines);  // NOLINT(google-explicit-constructor)
  // Runs in any order; overlapping and touching runs join, runs whose last line is before their
  // first add nothing.
  static HiddenLines fromRuns(std::vector<Run> runs);

  bool empty() const { return _runs.empty(); }
  // How many lines are hidden.
  std::size_t size() const;
  bool contains(std::int64_t line) const;
  // How many hidden lines lie before the line (lower line numbers).
  std::int64_t countBefore(std::int64_t line) const;
  // How many hidden lines lie in [from, to).
  std::int64_t countIn(std::int64_t from, std::int64_t to) const;
  // The line shown on a row, rows counted from 0 as the shown lines are, whatever the
  // document's length: each hidden line up to it pushes it one line further down.
  std::int64_t lineAtRow(std::int64_t row) const;
  // The run that holds the line; nullptr when the line is shown.
  const Run* runHolding(std::int64_t line) const;
  // The index of the first run that ends at or after the line; runs().size() when none does.
  std::size_t firstRunFrom(std::int64_t line) const;
  const std::vector<Run>& runs() const { return _runs; }

  // Every hidden line; for tests and small folds.
  std::set<std::int64_t> lines() const;

  friend bool operator==(const HiddenLines& a, const HiddenLines& b) { return a._runs == b._runs; }

 private:
  void countRuns();

  std::vector<Run> _runs;
  // For each run, the hidden lines of the runs before it.
  std::vector<std::int64_t> _hiddenBefore;
};

}  // namespace zanfo::editor
