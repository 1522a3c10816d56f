// Queries and patterns come from the user and the text from any document: every search must take
// any bytes, answer consistent matches that split no cluster and keep an incremental search equal
// to a full one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/text_clusters.h"
#include "editor/core/search/incremental.h"
#include "editor/core/search/search_engine.h"

namespace {

using namespace zanfo::editor;
using zanfo::isClusterBoundary;

void check(bool condition) {
  if (!condition) std::abort();
}

void checkMatch(const TextBuffer& buffer, const SearchMatch& match) {
  const std::string_view text = buffer.getText();
  check(match.offset >= 0 && match.length >= 0 && match.end() <= buffer.getLength());
  check(text.substr(static_cast<std::size_t>(match.offset),
                    static_cast<std::size_t>(match.length)) == match.text);
  check(match.line == buffer.getOffsetLine(match.offset));
  check(match.column == match.offset - buffer.getLineOffset(match.line));
  // Between clusters of its lines (the characters as the user sees them), as the caret stands.
  for (const std::int64_t end : {match.offset, match.end()}) {
    const std::int64_t line = buffer.getOffsetLine(end);
    check(isClusterBoundary(buffer.getLineView(line), end - buffer.getLineOffset(line)));
  }
}

}  // namespace

// Input: one byte of options (regular expression, caseless, whole word), two bytes that place an
// edit, then the query and the text, separated by the first zero byte.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const SearchOptions options{(data[0] & 1) != 0, (data[0] & 2) == 0, (data[0] & 4) != 0};
  const std::uint8_t editPlace = data[1];
  const std::uint8_t editShape = data[2];
  const std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
  const std::size_t zero = rest.find('\0');
  const std::string query(rest.substr(0, zero));
  const std::string text(zero == std::string_view::npos ? std::string_view()
                                                        : rest.substr(zero + 1));

  TextBuffer buffer(text);
  const std::vector<SearchMatch> all = searchAll(buffer, query, options);
  std::int64_t previousEnd = 0;
  for (const SearchMatch& match : all) {
    checkMatch(buffer, match);
    check(match.offset >= previousEnd);
    check(options.isRegex ? match.length > 0 && match.captures : !match.captures);
    previousEnd = match.end();
  }
  check(static_cast<std::int64_t>(all.size()) <= maxRegexMatches || !options.isRegex);

  const std::int64_t from = buffer.getLength() == 0 ? 0 : editPlace % (buffer.getLength() + 1);
  const auto next = searchNext(buffer, query, from, options);
  const auto prev = searchPrev(buffer, query, from, options);
  if (next) checkMatch(buffer, *next);
  if (prev) checkMatch(buffer, *prev);
  if (!options.isRegex) {
    // Literal searches agree on what matches: any match exists for all three or for none.
    check(all.empty() == !next && all.empty() == !prev);
    if (!all.empty()) check(*searchNext(buffer, query, 0, options) == all.front());
  }

  // One edit passed to an incremental search must leave it equal to a full search.
  IncrementalSearch incremental;
  incremental.setQuery(buffer, query, SearchOptionsChange::to(options));
  const std::int64_t deleted = std::min<std::int64_t>(editShape & 0xF, buffer.getLength() - from);
  const std::string inserted = text.substr(0, editShape >> 4);
  buffer.applyEdits({{from, deleted, inserted}});
  incremental.onBufferEdit(buffer, from, deleted, static_cast<std::int64_t>(inserted.size()));
  check(incremental.matches() == searchAll(buffer, query, options));
  return 0;
}
