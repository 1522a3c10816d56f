#include "editor/core/search/literal_finder.h"

#include <algorithm>

#include "base/utf8.h"
#include "editor/core/buffer/cluster_offsets.h"
#include "editor/core/search/word_char.h"

namespace zanfo::editor {
namespace {

// Wide enough that a backward search rarely needs a second window.
constexpr std::int64_t firstBackwardWindow = 4096;
// A character takes at most four bytes, and a caseless match pairs characters one to one.
constexpr std::int64_t maxBytesPerCharacter = 4;

std::int64_t characterCount(std::string_view text) {
  return std::count_if(text.begin(), text.end(), [](char byte) {
    return !isUtf8Continuation(static_cast<unsigned char>(byte));
  });
}

}  // namespace

LiteralFinder::LiteralFinder(std::string_view query, const SearchOptions& options)
    : _wholeWord(options.wholeWord),
      _maxLength(options.caseSensitive ? static_cast<std::int64_t>(query.size())
                                       : maxBytesPerCharacter * characterCount(query)) {
  // PCRE2's literal search scans faster than memmem, and one engine for both letter cases keeps
  // them alike in everything else (a query that is not UTF-8 matches nothing in either).
  if (!query.empty()) {
    _pattern = std::make_shared<CompiledRegex>(
        query, PatternSyntax::literal,
        options.caseSensitive ? LetterCase::sensitive : LetterCase::ignored);
  }
}

bool LiteralFinder::accepts(const TextBuffer& buffer, std::int64_t offset,
                            std::int64_t length) const {
  if (!holdsWholeClusters(buffer, offset, offset + length)) return false;
  return !_wholeWord || search::isWholeWordAt(buffer.getText(), offset, length);
}

std::optional<Occurrence> LiteralFinder::findFirst(const TextBuffer& buffer, std::int64_t from,
                                                   std::optional<std::int64_t> startLimit) const {
  if (!_pattern) return std::nullopt;
  const std::string_view text = buffer.getText();
  const auto size = static_cast<std::int64_t>(text.size());
  const std::int64_t limit = std::min(startLimit.value_or(size + 1), size + 1);
  from = std::max<std::int64_t>(from, 0);
  // Only bytes that an occurrence starting before the limit can reach are looked at.
  const std::int64_t reach = std::min(size, limit - 1 + _maxLength);
  while (from < limit) {
    const RegexHit hit = _pattern->find(text, from, reach);
    if (!hit.found() || hit.start >= limit) return std::nullopt;
    const std::int64_t offset = hit.start;
    const std::int64_t length = hit.end - hit.start;
    if (accepts(buffer, offset, length)) return Occurrence{offset, length};
    // Occurrences that overlap a rejected one are still candidates from the next boundary on:
    // none starts inside the cluster that holds its start.
    from = clusterEndAt(buffer, offset);
  }
  return std::nullopt;
}

std::optional<Occurrence> LiteralFinder::findLast(const TextBuffer& buffer, std::int64_t startMax,
                                                  std::int64_t startMin) const {
  const auto size = buffer.getLength();
  startMax = std::min(startMax, size);
  startMin = std::max<std::int64_t>(startMin, 0);
  std::int64_t limit = startMax + 1;
  std::int64_t width = std::max(firstBackwardWindow, 4 * _maxLength);
  while (limit > startMin) {
    const std::int64_t windowStart = std::max(startMin, limit - width);
    std::optional<Occurrence> last;
    for (auto found = findFirst(buffer, windowStart, limit); found;
         found = findFirst(buffer, clusterEndAt(buffer, found->offset), limit)) {
      last = found;
    }
    if (last) return last;
    limit = windowStart;
    width *= 2;
  }
  return std::nullopt;
}

}  // namespace zanfo::editor
