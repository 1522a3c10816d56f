#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace zanfo::editor {

// Where a buffer's recent changes began, so that a cache of per-line state can tell from which
// line on its entries may be stale without being told of every edit: a change records the first
// line whose text it touched and raises the version. The state at the start of a line depends
// only on the lines above it, so entries up to and including that line stay valid.
//
// A journal belongs to one buffer. A copy (and the target of an assignment) is a journal of its
// own, so a mark taken from one buffer never counts as current for another.
class LineChangeJournal {
 public:
  // What a reader remembers: which journal, and how far it had read.
  struct Mark {
    std::uint64_t journal = 0;
    std::uint64_t version = 0;
  };

  LineChangeJournal();
  LineChangeJournal(const LineChangeJournal&);
  LineChangeJournal& operator=(const LineChangeJournal&);
  ~LineChangeJournal() = default;

  // A change whose first touched line is `line`; negative lines count as 0.
  void record(std::int64_t line);

  Mark mark() const { return {_journal, _version}; }

  // Nothing when no change came after the mark; otherwise the lowest first line of the changes
  // since, or 0 when the mark is another journal's or older than what is remembered.
  std::optional<std::int64_t> firstChangedLineSince(Mark mark) const;

 private:
  // Changes remembered one by one; a reader further behind starts again from line 0.
  static constexpr std::uint64_t remembered = 64;

  std::uint64_t _journal;
  std::uint64_t _version = 0;
  // The first line of change v (counted from 1) at index v % remembered.
  std::array<std::int64_t, remembered> _firstLines{};
};

}  // namespace zanfo::editor
