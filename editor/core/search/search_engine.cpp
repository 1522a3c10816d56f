#include "editor/core/search/search_engine.h"

#include <algorithm>

#include "editor/core/cursor/character_boundary.h"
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

SearchMatch literalMatch(const TextBuffer& buffer, const Occurrence& found) {
  return createMatch(buffer, found.offset, found.length,
                     bytesAt(buffer.getText(), found.offset, found.length));
}

SearchMatch regexMatch(const TextBuffer& buffer, CompiledRegex& regex, const RegexHit& hit) {
  const std::string_view text = buffer.getText();
  return createMatch(buffer, hit.start, hit.end - hit.start,
                     bytesAt(text, hit.start, hit.end - hit.start), regex.captures(text));
}

std::vector<SearchMatch> plainSearch(const TextBuffer& buffer, std::string_view query,
                                     const SearchOptions& options) {
  const LiteralFinder finder(query, options);
  const std::string_view text = buffer.getText();
  std::vector<SearchMatch> matches;
  std::int64_t pos = 0;
  while (const auto found = finder.findFirst(text, pos)) {
    matches.push_back(literalMatch(buffer, *found));
    pos = found->end();
  }
  return matches;
}

std::vector<SearchMatch> regexSearch(const TextBuffer& buffer, std::string_view query,
                                     const SearchOptions& options) {
  const std::shared_ptr<CompiledRegex> regex = regexCache().get(query, letterCaseOf(options));
  const std::string_view text = buffer.getText();
  const auto size = static_cast<std::int64_t>(text.size());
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
    matches.push_back(regexMatch(buffer, *regex, hit));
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
  const std::int64_t from = std::max<std::int64_t>(fromOffset, 0);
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
  // The defaults are the default-made SearchOptions; the cache starts empty on first use.
  regexCache();
}

void resetCoreSearchSearchEngine() {
  regexCache().clear();
}

}  // namespace zanfo::editor
