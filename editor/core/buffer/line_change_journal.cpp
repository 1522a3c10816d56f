/*
 * Gives each recorded change a version number and keeps the latest 64 in two ring arrays, which
 * are merged when a reader asks what changed since its mark. A mark counts only if its journal id
 * and version both fit. A foreign or too old mark yields the whole text as changed and no byte
 * difference, so a reader falls back to full work.
 */
#include "editor/core/buffer/line_change_journal.h"

#include <algorithm>
#include <atomic>

namespace zanfo::editor {

namespace {

std::uint64_t newJournalId() {
  static std::atomic<std::uint64_t> next{1};
  // Ids start at 1, so a default Mark, whose journal is 0, matches no journal.
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

LineChangeJournal::LineChangeJournal() : _journal(newJournalId()) {}

LineChangeJournal::LineChangeJournal(const LineChangeJournal&) : _journal(newJournalId()) {}

LineChangeJournal& LineChangeJournal::operator=(const LineChangeJournal& other) {
  if (this != &other) {
    // Marks taken before the assignment stop matching. The arrays need no clearing, as slots are
    // read only for versions recorded after a mark, and those are written anew.
    _journal = newJournalId();
    _version = 0;
  }
  return *this;
}

void LineChangeJournal::record(std::int64_t line, std::int64_t unchangedTailLines,
                               std::optional<TextDifference> bytes) {
  ++_version;
  _stretches[_version % remembered] = {std::max<std::int64_t>(line, 0),
                                       std::max<std::int64_t>(unchangedTailLines, 0)};
  _bytes[_version % remembered] = bytes;
}

std::optional<LineChangeJournal::Stretch> LineChangeJournal::changedSince(Mark mark) const {
  if (mark.journal != _journal || mark.version > _version) return Stretch{};
  if (mark.version == _version) return std::nullopt;
  // A gap of exactly 64 can still be answered, because 64 consecutive versions fill 64 different
  // slots.
  if (_version - mark.version > remembered) return Stretch{};
  Stretch widest = _stretches[_version % remembered];
  for (std::uint64_t v = mark.version + 1; v < _version; ++v) {
    const Stretch& one = _stretches[v % remembered];
    widest.firstLine = std::min(widest.firstLine, one.firstLine);
    widest.unchangedTailLines = std::min(widest.unchangedTailLines, one.unchangedTailLines);
  }
  return widest;
}

std::optional<TextDifference> LineChangeJournal::differenceSince(Mark mark) const {
  if (mark.journal != _journal || mark.version >= _version) return std::nullopt;
  if (_version - mark.version > remembered) return std::nullopt;
  std::optional<TextDifference> all;
  // Goes from oldest to newest, because each difference is joined onto the result of those before
  // it.
  for (std::uint64_t v = mark.version + 1; v <= _version; ++v) {
    const std::optional<TextDifference>& one = _bytes[v % remembered];
    if (!one) return std::nullopt;
    all = all ? followedBy(*all, *one) : *one;
  }
  return all;
}

std::optional<std::int64_t> LineChangeJournal::firstChangedLineSince(Mark mark) const {
  if (const std::optional<Stretch> changed = changedSince(mark)) return changed->firstLine;
  return std::nullopt;
}

}  // namespace zanfo::editor
