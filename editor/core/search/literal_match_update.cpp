#include "editor/core/search/literal_match_update.h"

#include <algorithm>
#include <span>

namespace zanfo::editor {
namespace {

// Whether a place is an occurrence depends on the bytes it covers, on the byte after it (whole
// words) and on up to three bytes before it (the character boundary and the byte before).
constexpr std::int64_t lookBehind = 3;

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
// An occurrence that starts at least `lookBehind` bytes behind the inserted text is an occurrence
// of the old text as well, so the old matches there (A) are still occurrences. Past the zone
// around the edit, every occurrence is either an old match or lies inside one (the old chain
// stepped over it), because the matches dropped around the edit end inside the zone. So the new
// chain is followed from the end of B through the zone, then only inside old matches, until it
// meets an old match; from there on both chains are the same.
std::optional<std::vector<SearchMatch>> updateLiteralMatches(const TextBuffer& buffer,
                                                             const LiteralFinder& finder,
                                                             std::vector<SearchMatch> before,
                                                             const TextChange& change) {
  const std::string_view text = buffer.getText();
  const auto size = static_cast<std::int64_t>(text.size());
  const auto [offset, deleted, inserted] = change;
  if (offset < 0 || deleted < 0 || inserted < 0 || offset + inserted > size) return std::nullopt;
  const std::int64_t shift = inserted - deleted;
  const std::int64_t insertedEnd = offset + inserted;
  const std::int64_t zoneEnd = insertedEnd + lookBehind + finder.maxLength();

  std::vector<SearchMatch> result;
  std::size_t keptBefore = 0;
  while (keptBefore < before.size() && before[keptBefore].offset + finder.maxLength() < offset) {
    ++keptBefore;
  }
  std::size_t firstAfter = before.size();
  while (firstAfter > keptBefore &&
         before[firstAfter - 1].offset >= offset + deleted + lookBehind) {
    --firstAfter;
  }
  for (std::size_t i = firstAfter; i < before.size(); ++i) {
    SearchMatch& moved = before[i];
    moved.offset += shift;
    if (moved.end() > size) return std::nullopt;
    moved.line = buffer.getOffsetLine(moved.offset);
    moved.column = moved.offset - buffer.getLineOffset(moved.line);
  }
  const auto after = std::span(before).subspan(firstAfter);
  result.insert(result.end(), std::make_move_iterator(before.begin()),
                std::make_move_iterator(before.begin() + static_cast<std::ptrdiff_t>(keptBefore)));

  std::int64_t pos = result.empty() ? 0 : result.back().end();
  std::size_t next = 0;  // the first old match at or after pos
  while (true) {
    while (next < after.size() && after[next].offset < pos)
      ++next;
    std::optional<Occurrence> found;
    if (pos < zoneEnd) found = finder.findFirst(text, pos, zoneEnd);
    if (!found) {
      const std::int64_t from = std::max(pos, zoneEnd);
      // Past the zone a new occurrence can only lie inside the old match that straddles `from`.
      const std::int64_t coverEnd = next > 0 ? std::max(from, after[next - 1].end()) : from;
      const std::int64_t limit =
          next < after.size() ? std::min(coverEnd, after[next].offset) : coverEnd;
      if (from < limit) found = finder.findFirst(text, from, limit);
    }
    if (!found) break;
    if (next < after.size() && found->offset == after[next].offset) break;
    result.push_back(matchAt(buffer, *found));
    pos = found->end();
  }
  result.insert(result.end(),
                std::make_move_iterator(after.begin() + static_cast<std::ptrdiff_t>(next)),
                std::make_move_iterator(after.end()));
  return result;
}

}  // namespace zanfo::editor
