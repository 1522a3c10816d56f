#include "editor/core/search/search_engine.h"

#include <algorithm>

#include "base/module_set_up.h"
#include "editor/core/buffer/cluster_offsets.h"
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

// The lines of ascending offsets, found by walking the line starts forward from the line of the
// offset asked before. The matches of one search come in order, so the whole search passes each
// line start once, in memory order, instead of searching the line table again for every match.
class ForwardLineWalk {
 public:
  explicit ForwardLineWalk(const TextBuffer& buffer)
      : _buffer(buffer), _lastLine(buffer.getLineCount() - 1) {}

  // The same line as TextBuffer::getOffsetLine, for an offset not before the one asked last.
  std::int64_t lineOf(std::int64_t offset) {
    while (_line < _lastLine && _buffer.getLineOffset(_line + 1) <= offset)
      ++_line;
    return _line;
  }

 private:
  const TextBuffer& _buffer;
  std::int64_t _lastLine;
  std::int64_t _line = 0;
};

// Where the matches of one search lie, gathered before any record is made: a place takes a few
// bytes, a record with its texts many more. The matched bytes are copied as each match is found,
// while they are in the cache; read again later, each would be a miss on a large text.
struct MatchPlaces {
  struct Place {
    std::int64_t start = 0;
    std::int64_t end = 0;
  };
  std::vector<Place> places;
  std::string bytes;

  void add(std::string_view text, std::int64_t start, std::int64_t end) {
    places.push_back({start, end});
    bytes.append(
        text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
  }
  std::size_t size() const { return places.size(); }
};

// What the records' captures hold: nothing (literal matches), an empty list (a pattern without
// groups), or the groups read at each match.
enum class MatchCaptures { absent, noGroups, read };

// The records of the places, made in one allocation of the right size and filled where they
// stand: growing a list of large records step by step, moving them each time, costs more than
// the scan on a text with many matches.
std::vector<SearchMatch> matchRecords(const TextBuffer& buffer, const MatchPlaces& found,
                                      MatchCaptures captures,
                                      std::vector<CaptureTexts> groups = {}) {
  ForwardLineWalk lines(buffer);
  std::vector<SearchMatch> matches;
  matches.reserve(found.size());
  std::size_t bytesAt = 0;
  for (std::size_t i = 0; i < found.size(); ++i) {
    const MatchPlaces::Place& place = found.places[i];
    SearchMatch& match = matches.emplace_back();
    match.offset = place.start;
    match.length = place.end - place.start;
    match.line = lines.lineOf(place.start);
    match.column = place.start - buffer.getLineOffset(match.line);
    match.text.assign(found.bytes, bytesAt, static_cast<std::size_t>(match.length));
    bytesAt += static_cast<std::size_t>(match.length);
    if (captures == MatchCaptures::noGroups) match.captures.emplace();
    if (captures == MatchCaptures::read) match.captures = std::move(groups[i]);
  }
  return matches;
}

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

// The first hit from `from` on that splits no cluster (a character as the user sees it), as no
// literal occurrence does, or the search's end. The leftmost hit at each start is the one the
// expression gives; one that splits a cluster is passed over, and the search goes on from the
// next cluster, since no match starts inside one.
RegexHit firstWholeHit(const TextBuffer& buffer, CompiledRegex& regex, std::int64_t from) {
  const std::string_view text = buffer.getText();
  for (;;) {
    const RegexHit hit = regex.find(text, from);
    if (!hit.found() || holdsWholeClusters(buffer, hit.start, hit.end)) return hit;
    from = clusterEndAt(buffer, hit.start);
  }
}

std::vector<SearchMatch> plainSearch(const TextBuffer& buffer, std::string_view query,
                                     const SearchOptions& options) {
  const LiteralFinder finder(query, options);
  const std::string_view text = buffer.getText();
  MatchPlaces places;
  std::int64_t pos = 0;
  while (const auto found = finder.findFirst(buffer, pos)) {
    places.add(text, found->offset, found->end());
    pos = found->end();
  }
  return matchRecords(buffer, places, MatchCaptures::absent);
}

std::vector<SearchMatch> regexSearch(const TextBuffer& buffer, std::string_view query,
                                     const SearchOptions& options) {
  const std::shared_ptr<CompiledRegex> regex = regexCache().get(query, letterCaseOf(options));
  const std::string_view text = buffer.getText();
  const auto size = static_cast<std::int64_t>(text.size());
  // Without groups every match has the same empty list, made with its record; with groups they
  // must be read before the next search overwrites them.
  const bool grouped = regex->groupCount() > 0;
  MatchPlaces places;
  std::vector<CaptureTexts> groups;
  std::int64_t pos = 0;
  while (pos <= size) {
    const RegexHit hit = firstWholeHit(buffer, *regex, pos);
    if (!hit.found()) break;
    if (hit.end == hit.start) {
      // A whole cluster further, so the next search never starts inside one.
      pos = clusterEndAt(buffer, hit.start) + (hit.start == size ? 1 : 0);
      continue;
    }
    if (static_cast<std::int64_t>(places.size()) == maxRegexMatches) break;
    places.add(text, hit.start, hit.end);
    if (grouped) groups.push_back(regex->captures(text));
    pos = hit.end;
  }
  if (!grouped) return matchRecords(buffer, places, MatchCaptures::noGroups);
  return matchRecords(buffer, places, MatchCaptures::read, std::move(groups));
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
  // An offset inside a cluster starts at the next one: no match may split a character as the
  // user sees it, not even an empty one.
  std::int64_t from = std::max<std::int64_t>(fromOffset, 0);
  if (!isClusterBoundaryAt(buffer, from)) from = clusterEndAt(buffer, from);
  if (!options.isRegex) {
    const LiteralFinder finder(query, options);
    auto found = finder.findFirst(buffer, from);
    // Wrapping needs to look only before the place the first search started.
    if (!found && from > 0) found = finder.findFirst(buffer, 0, std::min(from, size + 1));
    if (!found) return std::nullopt;
    return literalMatch(buffer, *found);
  }
  // A one-off search: compiled apart so that the shared cache keeps what it holds.
  CompiledRegex regex(query, PatternSyntax::regex, letterCaseOf(options));
  RegexHit hit = firstWholeHit(buffer, regex, from);
  if (hit.outcome == RegexOutcome::notFound && from > 0) hit = firstWholeHit(buffer, regex, 0);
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
  auto found = finder.findLast(buffer, before);
  if (!found && before < size) found = finder.findLast(buffer, size, before + 1);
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
