#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/buffer/text_buffer.h"
#include "editor/core/search/search_match.h"
#include "editor/core/search/search_options.h"

namespace zanfo::editor {

// What replacing one match changed.
struct ReplaceResult {
  // offset and length of the replaced match, the expanded replacement as insertText.
  TextEdit edit;
  // The replaced match's text: exactly what the edit removed.
  std::string deletedText;
  // The first match at or after the end of the inserted text, wrapping to the start.
  std::optional<SearchMatch> nextMatch;
};

// What replacing every match changed: one edit per match, ascending, offsets in the text before
// the replace.
struct ReplaceAllResult {
  std::vector<TextEdit> edits;
  std::vector<std::string> deletedTexts;
  std::int64_t count = 0;
};

// The replacement with each "$" followed by digits replaced by that capture group of the match:
// all the digits are read as one group number, "$1" being the first group. Group 0, a number
// beyond the groups (however many digits it has) and a group that took no part expand to the
// empty text. A "$" without a digit stays, and nothing escapes a reference. A match without
// captures (every literal match) leaves the replacement as it is.
std::string expandReplacement(std::string_view replacement, const SearchMatch& match);

// Replaces one match and finds the next one. The match must still describe the buffer: when the
// buffer no longer holds the match's text at its offset, the query is searched again from there
// and the match found is replaced instead; when it matches nowhere, nothing changes and the
// answer is none. query and options serve those searches only.
std::optional<ReplaceResult> replaceNext(TextBuffer& buffer, std::string_view query,
                                         std::string_view replacement, const SearchMatch& match,
                                         const SearchOptions& options = {});

// Replaces every match of `searchAll` in one change of the buffer.
ReplaceAllResult replaceAll(TextBuffer& buffer, std::string_view query,
                            std::string_view replacement, const SearchOptions& options = {});

// Module set-up in the editor's start-up order. The module keeps no state, so there is nothing
// to set up; the call marks its place in the order.
void initCoreSearchReplace();

}  // namespace zanfo::editor
