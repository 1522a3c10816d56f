#include "editor/core/search/literal_match_update.h"

#include <algorithm>
#include <span>

#include "base/text_clusters.h"

namespace zanfo::editor {
namespace {

// Whether a place is an occurrence depends on the bytes it covers; on the text of its line
// before it (where its clusters begin: base/text_clusters.h); and on the character after it, of
// four bytes at most (whether a cluster ends there, and the byte after a whole word); and on up
// to three bytes before it (a character's start, and the byte before a whole word).
constexpr std::int64_t lookAhead = 4;
constexpr std::int64_t lookBehind = 3;

// Where the edit stops mattering: from here on every place of the edited text is an occurrence
// exactly when the same bytes before the edit were one. Its line's clusters settle a little
// behind the inserted text, and those of the lines after it are their own.
std::int64_t settledAfter(const TextBuffer& buffer, std::int64_t insertedEnd) {
  const std::int64_t line = buffer.getOffsetLine(insertedEnd);
  const std::int64_t lineStart = buffer.getLineOffset(line);
  const std::int64_t clustersSettle =
      lineStart + settledClustersFrom(buffer.getLineView(line), insertedEnd - lineStart);
  return std::max(clustersSettle, insertedEnd + lookBehind);
}

SearchMatch matchAt(const TextBuffer& buffer, const Occurrence& found) {
  SearchMatch match;
  match.offset = found.offset;
  match.length = found.length;
  match.line = buffer.getOffsetLine(found.offset);
  match.column = found.offset - buffer.getLineOffset(match.line);
  match.text = buffer.getTextRange(found.offset, found.end());
  return match;
}

}  // namespace

// Why this equals a full search. A full search is a chain: from the end of one match it takes
// the first occurrence. A match whose bytes, and the bytes the test reads around them, all lie
// before the edit was chosen from unchanged text, so the leading matches up to there stay (B).
// An occurrence that starts where the edit has stopped mattering (settledAfter) is an
// occurrence of the old text as well, so the old matches there (A) are still occurrences. Past
// the zone around the edit, every occurrence is either an old match or lies inside one (the old
// chain stepped over it), because the matches dropped around the edit end inside the zone. So
// the new chain is followed from the end of B through the zone, then only inside old matches,
// until it meets an old match; from there on both chains are the same.
bool updateLiteralMatches(const TextBuffer& buffer, const LiteralFinder& finder,
                          std::vector<SearchMatch>& matches, const TextChange& change) {
  const std::string_view text = buffer.getText();
  const auto size = static_cast<std::int64_t>(text.size());
  const std::int64_t offset = change.offset;
  const std::int64_t deleted = change.deletedLength;
  const std::int64_t inserted = change.insertedLength;
  if (offset < 0 || deleted < 0 || inserted < 0 || offset + inserted > size) return false;
  const std::int64_t shift = inserted - deleted;
  const std::int64_t settled = settledAfter(buffer, offset + inserted);
  const std::int64_t zoneEnd = settled + finder.maxLength();

  // matches = [kept before (B) | dropped | old matches behind the edit (A)]
  const auto keptEnd =
      std::partition_point(matches.begin(), matches.end(), [&](const SearchMatch& match) {
        return match.offset + finder.maxLength() + lookAhead <= offset;
      });
  const auto afterBegin = std::partition_point(
      keptEnd, matches.end(),
      [&](const SearchMatch& match) { return match.offset + shift < settled; });
  const std::span<SearchMatch> after(afterBegin, matches.end());

  // Lines wholly behind the first moved match are unchanged: they move by one line count and
  // keep their columns, so only the first moved match's line needs a lookup.
  std::int64_t firstMovedLine = 0;
  std::optional<std::int64_t> lineShift;
  for (SearchMatch& moved : after) {
    moved.offset += shift;
    if (moved.end() > size) return false;
    if (lineShift && moved.line > firstMovedLine) {
      moved.line += *lineShift;
      continue;
    }
    const std::int64_t newLine = buffer.getOffsetLine(moved.offset);
    if (!lineShift) {
      firstMovedLine = moved.line;
      lineShift = newLine - moved.line;
    }
    moved.line = newLine;
    moved.column = moved.offset - buffer.getLineOffset(newLine);
  }

  std::vector<SearchMatch> found;
  std::int64_t pos = keptEnd == matches.begin() ? 0 : std::prev(keptEnd)->end();
  std::size_t next = 0;  // the first old match at or after pos
  while (true) {
    while (next < after.size() && after[next].offset < pos)
      ++next;
    std::optional<Occurrence> occurrence;
    if (pos < zoneEnd) occurrence = finder.findFirst(buffer, pos, zoneEnd);
    if (!occurrence) {
      const std::int64_t from = std::max(pos, zoneEnd);
      // Past the zone a new occurrence can only lie inside the old match that straddles `from`.
      const std::int64_t coverEnd = next > 0 ? std::max(from, after[next - 1].end()) : from;
      const std::int64_t limit =
          next < after.size() ? std::min(coverEnd, after[next].offset) : coverEnd;
      if (from < limit) occurrence = finder.findFirst(buffer, from, limit);
    }
    if (!occurrence) break;
    if (next < after.size() && occurrence->offset == after[next].offset) break;
    found.push_back(matchAt(buffer, *occurrence));
    pos = occurrence->end();
  }

  // Only the stretch between B and the first old match that still holds is replaced.
  const auto replacedEnd = afterBegin + static_cast<std::ptrdiff_t>(next);
  const auto replacedCount = static_cast<std::size_t>(replacedEnd - keptEnd);
  const auto reused = std::min(replacedCount, found.size());
  const auto keptIndex = keptEnd - matches.begin();
  std::move(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(reused), keptEnd);
  const auto tail = matches.begin() + keptIndex + static_cast<std::ptrdiff_t>(reused);
  if (reused < replacedCount) {
    matches.erase(tail, tail + static_cast<std::ptrdiff_t>(replacedCount - reused));
  } else {
    matches.insert(tail,
                   std::make_move_iterator(found.begin() + static_cast<std::ptrdiff_t>(reused)),
                   std::make_move_iterator(found.end()));
  }
  return true;
}

}  // namespace zanfo::editor
