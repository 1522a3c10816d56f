#include "editor/core/search/search_engine.h"

#include <algorithm>

#include "editor/core/cursor/character_boundary.h"
#include "editor/core/module_set_up.h"
#include "editor/core/search/literal_finder.h"

namespace zanfo::editor {
namespace {

RegexCache& regexCache() {
  static RegexCache cache;
  return cache;
}

LetterCase letterCaseOf(const SearchOptions& options) {
  return options.caseSensitive ? LetterCase::sensitive : LetterCase::ignored;
}

std::string bytesAt(std::string_view text, std::int64_t offset, std::int64_t length) {
  return std::string(
      text.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length)));
}

// The lines of ascending offsets, each found by galloping forward from the line before, so that
// a search with many matches does not pay a binary search over the whole line table for each:
// on a large text those jumps miss the cache every time.
class AscendingLines {
 public:
  explicit AscendingLines(const TextBuffer& buffer) : _buffer(buffer) {}

  // The same line as TextBuffer::getOffsetLine, for an offset not before the previous one.
  std::int64_t lineOf(std::int64_t offset) {
    const std::int64_t count = _buffer.getLineCount();
    std::int64_t low = _line;
    std::int64_t high = _line + 1;
    for (std::int64_t step = 1; high < count && _buffer.getLineOffset(high) <= offset; step *= 2) {
      low = high;
      high += step;
    }
    high = std::min(high, count);
    while (high - low > 1) {
      const std::int64_t middle = low + (high - low) / 2;
      (_buffer.getLineOffset(middle) <= offset ? low : high) = middle;
    }
    _line = low;
    return low;
  }

 private:
  const TextBuffer& _buffer;
  std::int64_t _line = 0;
};

SearchMatch matchOnLine(const TextBuffer& buffer, std::int64_t line, std::int64_t offset,
                        std::int64_t length, std::optional<CaptureTexts> captures) {
  return SearchMatch{offset,
                     length,
                     line,
                     offset - buffer.getLineOffset(line),
                     bytesAt(buffer.getText(), offset, length),
                     std::move(captures)};
}

SearchMatch literalMatch(const TextBuffer& buffer, const Occurrence& found) {
  return matchOnLine(buffer, buffer.getOffsetLine(found.offset), found.offset, found.length,
                     std::nullopt);
}

SearchMatch regexMatch(const TextBuffer& buffer, CompiledRegex& regex, const RegexHit& hit) {
  return matchOnLine(buffer, buffer.getOffsetLine(hit.start), hit.start, hit.end - hit.start,
                     regex.captures(buffer.getText()));
}

std::vector<SearchMatch> plainSearch(const TextBuffer& buffer, std::string_view query,
                                     const SearchOptions& options) {
  const LiteralFinder finder(query, options);
  const std::string_view text = buffer.getText();
  // The places first, then the records in one allocation of the right size: growing a list of
  // large records step by step costs more than the scan on a text with many matches.
  std::vector<Occurrence> places;
  std::int64_t pos = 0;
  while (const auto found = finder.findFirst(text, pos)) {
    places.push_back(*found);
    pos = found->end();
  }
  AscendingLines lines(buffer);
  std::vector<SearchMatch> matches;
  matches.reserve(places.size());
  for (const Occurrence& place : places) {
    matches.push_back(
        matchOnLine(buffer, lines.lineOf(place.offset), place.offset, place.length, std::nullopt));
  }
  return matches;
}

std::vector<SearchMatch> regexSearch(const TextBuffer& buffer, std::string_view query,
                                     const SearchOptions& options) {
  const std::shared_ptr<CompiledRegex> regex = regexCache().get(query, letterCaseOf(options));
  const std::string_view text = buffer.getText();
  const auto size = static_cast<std::int64_t>(text.size());
  AscendingLines lines(buffer);
  std::vector<SearchMatch> matches;
  std::int64_t pos = 0;
  while (pos <= size) {
    const RegexHit hit = regex->find(text, pos);
    if (!hit.found()) break;
    if (hit.end == hit.start) {
      // A whole character further, so the next search never starts inside one.
      pos = characterEnd(text, hit.start);
      continue;
    }
    if (static_cast<std::int64_t>(matches.size()) == maxRegexMatches) break;
    matches.push_back(matchOnLine(buffer, lines.lineOf(hit.start), hit.start, hit.end - hit.start,
                                  regex->captures(text)));
    pos = hit.end;
  }
  return matches;
}

}  // namespace

SearchMatch createMatch(const TextBuffer& buffer, std::int64_t offset, std::int64_t length,
                        std::string text, std::optional<CaptureTexts> captures) {
  const std::int64_t line = buffer.getOffsetLine(offset);
  return SearchMatch{offset,
                     length,
                     line,
                     offset - buffer.getLineOffset(line),
                     std::move(text),
                     std::move(captures)};
}

std::vector<SearchMatch> searchAll(const TextBuffer& buffer, std::string_view query,
                                   const SearchOptions& options) {
  if (query.empty()) return {};
  return options.isRegex ? regexSearch(buffer, query, options)
                         : plainSearch(buffer, query, options);
}

std::optional<SearchMatch> searchNext(const TextBuffer& buffer, std::string_view query,
                                      std::int64_t fromOffset, const SearchOptions& options) {
  if (query.empty()) return std::nullopt;
  const std::string_view text = buffer.getText();
  const auto size = static_cast<std::int64_t>(text.size());
  // An offset inside a character starts at the next one: no match may split a character, not
  // even an empty one.
  std::int64_t from = std::max<std::int64_t>(fromOffset, 0);
  if (!isCharacterBoundary(text, from)) from = characterEnd(text, from);
  if (!options.isRegex) {
    const LiteralFinder finder(query, options);
    auto found = finder.findFirst(text, from);
    // Wrapping needs to look only before the place the first search started.
    if (!found && from > 0) found = finder.findFirst(text, 0, std::min(from, size + 1));
    if (!found) return std::nullopt;
    return literalMatch(buffer, *found);
  }
  // A one-off search: compiled apart so that the shared cache keeps what it holds.
  CompiledRegex regex(query, PatternSyntax::regex, letterCaseOf(options));
  RegexHit hit = regex.find(text, from);
  if (hit.outcome == RegexOutcome::notFound && from > 0) hit = regex.find(text, 0);
  if (!hit.found()) return std::nullopt;
  return regexMatch(buffer, regex, hit);
}

std::optional<SearchMatch> searchPrev(const TextBuffer& buffer, std::string_view query,
                                      std::int64_t fromOffset, const SearchOptions& options) {
  if (query.empty()) return std::nullopt;
  if (options.isRegex) {
    const std::vector<SearchMatch> all = searchAll(buffer, query, options);
    if (all.empty()) return std::nullopt;
    const auto after = std::lower_bound(
        all.begin(), all.end(), fromOffset,
        [](const SearchMatch& match, std::int64_t offset) { return match.offset < offset; });
    return after == all.begin() ? all.back() : *std::prev(after);
  }
  const std::string_view text = buffer.getText();
  const auto size = static_cast<std::int64_t>(text.size());
  const std::int64_t before = std::max<std::int64_t>(fromOffset - 1, 0);
  const LiteralFinder finder(query, options);
  auto found = finder.findLast(text, before);
  if (!found && before < size) found = finder.findLast(text, size, before + 1);
  if (!found) return std::nullopt;
  return literalMatch(buffer, *found);
}

const RegexCache& searchRegexCache() {
  return regexCache();
}

void initCoreSearchSearchEngine() {
  static std::atomic<bool> setUp{false};
  // The defaults are the default-made SearchOptions; the cache starts empty on first use.
  setUpModuleOnce(setUp, "initCoreSearchSearchEngine", [] { regexCache(); });
}

void resetCoreSearchSearchEngine() {
  regexCache().clear();
}

}  // namespace zanfo::editor
