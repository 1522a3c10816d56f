#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "base/text_difference.h"

namespace zanfo::editor {

// Where a buffer's recent changes began and ended, so that a cache of per-line state can tell
// which of its entries may be stale without being told of every edit: a change records the first
// line whose text it touched, how many lines at the end of the text it left as they were, and
// raises the version. The state at the start of a line depends only on the lines above it, so
// entries up to and including the first line stay valid; the untouched lines at the end have the
// same text before and after the change, so once a scan reaches them with the state it had
// there before, every later entry is the old one again (moved by the change of the line count).
//
// A change may also record which bytes it changed, as one stretch of the text: a cache of
// something worked out over one long line can then be brought up to date around the edit
// (lineSince, line_since.h) instead of being worked out over the line again.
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

  // The lines that one change, or all changes since a mark, may have touched: from firstLine
  // (counted from the start) to the last line before the unchangedTailLines lines that end the
  // text both before and after.
  struct Stretch {
    std::int64_t firstLine = 0;
    std::int64_t unchangedTailLines = 0;

    bool operator==(const Stretch&) const = default;
  };

  LineChangeJournal();
  LineChangeJournal(const LineChangeJournal&);
  LineChangeJournal& operator=(const LineChangeJournal&);
  ~LineChangeJournal() = default;

  // A change whose first touched line is `line` and which left the last `unchangedTailLines`
  // lines of the text alone; negative numbers count as 0. `bytes` is the stretch of the whole
  // text it changed, when known.
  void record(std::int64_t line, std::int64_t unchangedTailLines = 0,
              std::optional<TextDifference> bytes = std::nullopt);

  Mark mark() const { return {_journal, _version}; }

  // Nothing when no change came after the mark; otherwise the widest stretch of the changes since
  // (the lowest first line, the fewest untouched lines at the end), or the whole text (line 0, no
  // untouched lines) when the mark is another journal's or older than what is remembered.
  std::optional<Stretch> changedSince(Mark mark) const;
  // The first line of changedSince.
  std::optional<std::int64_t> firstChangedLineSince(Mark mark) const;
  // The bytes the changes since the mark changed, as one stretch of the whole text (followedBy);
  // none when there was no change, when one of them did not record its bytes, or when the mark
  // is another journal's or older than what is remembered.
  std::optional<TextDifference> differenceSince(Mark mark) const;

 private:
  // Changes remembered one by one; a reader further behind starts again from line 0.
  static constexpr std::uint64_t remembered = 64;

  std::uint64_t _journal;
  std::uint64_t _version = 0;
  // The stretch of change v (counted from 1) at index v % remembered, and its bytes.
  std::array<Stretch, remembered> _stretches{};
  std::array<std::optional<TextDifference>, remembered> _bytes{};
};

}  // namespace zanfo::editor
