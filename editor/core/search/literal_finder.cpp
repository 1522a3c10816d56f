#include "editor/core/search/literal_finder.h"

#include <algorithm>
#include <cstring>

#include "editor/core/cursor/character_boundary.h"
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
    : _query(query), _wholeWord(options.wholeWord) {
  if (options.caseSensitive) {
    _maxLength = static_cast<std::int64_t>(query.size());
  } else {
    _maxLength = maxBytesPerCharacter * characterCount(query);
    if (!query.empty())
      _folded = std::make_shared<CompiledRegex>(query, PatternSyntax::literal, LetterCase::ignored);
  }
}

bool LiteralFinder::accepts(std::string_view text, std::int64_t offset, std::int64_t length) const {
  if (!isCharacterBoundary(text, offset) || !isCharacterBoundary(text, offset + length))
    return false;
  return !_wholeWord || search::isWholeWordAt(text, offset, length);
}

std::optional<Occurrence> LiteralFinder::findFirst(std::string_view text, std::int64_t from,
                                                   std::optional<std::int64_t> startLimit) const {
  if (_query.empty()) return std::nullopt;
  const auto size = static_cast<std::int64_t>(text.size());
  const std::int64_t limit = std::min(startLimit.value_or(size + 1), size + 1);
  from = std::max<std::int64_t>(from, 0);
  // Only bytes that an occurrence starting before the limit can reach are looked at.
  const std::int64_t reach = std::min(size, limit - 1 + _maxLength);
  while (from < limit) {
    std::int64_t offset = 0;
    std::int64_t length = 0;
    if (_folded) {
      const RegexHit hit = _folded->find(text, from, reach);
      if (!hit.found() || hit.start >= limit) return std::nullopt;
      offset = hit.start;
      length = hit.end - hit.start;
    } else {
      const auto q = static_cast<std::int64_t>(_query.size());
      if (reach - from < q) return std::nullopt;
      const void* found = memmem(text.data() + from, static_cast<std::size_t>(reach - from),
                                 _query.data(), _query.size());
      if (found == nullptr) return std::nullopt;
      offset = static_cast<const char*>(found) - text.data();
      length = q;
    }
    if (accepts(text, offset, length)) return Occurrence{offset, length};
    // Occurrences that overlap a rejected one are still candidates.
    from = characterEnd(text, offset);
  }
  return std::nullopt;
}

std::optional<Occurrence> LiteralFinder::findLast(std::string_view text, std::int64_t startMax,
                                                  std::int64_t startMin) const {
  const auto size = static_cast<std::int64_t>(text.size());
  startMax = std::min(startMax, size);
  startMin = std::max<std::int64_t>(startMin, 0);
  std::int64_t limit = startMax + 1;
  std::int64_t width = std::max(firstBackwardWindow, 4 * _maxLength);
  while (limit > startMin) {
    const std::int64_t windowStart = std::max(startMin, limit - width);
    std::optional<Occurrence> last;
    for (auto found = findFirst(text, windowStart, limit); found;
         found = findFirst(text, characterEnd(text, found->offset), limit)) {
      last = found;
    }
    if (last) return last;
    limit = windowStart;
    width *= 2;
  }
  return std::nullopt;
}

}  // namespace zanfo::editor
