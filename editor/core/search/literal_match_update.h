#pragma once

#include <cstdint>
#include <vector>

#include "editor/core/buffer/text_buffer.h"
#include "editor/core/search/literal_finder.h"
#include "editor/core/search/search_match.h"

namespace zanfo::editor {

// One edit as a search sees it: deletedLength bytes at offset replaced by insertedLength bytes.
struct TextChange {
  std::int64_t offset = 0;
  std::int64_t deletedLength = 0;
  std::int64_t insertedLength = 0;
};

// Brings the matches of a literal query, those of a full search of the text before one edit, up
// to date with the edited buffer: afterwards they always equal a full search of it, self-
// overlapping queries included. Only the neighbourhood of the edit is searched, plus, for a query
// that can overlap itself, the stretch where the old matches fall out of step with the new ones.
// Matches behind the edit keep their records, with offset, line and column moved. Answers false,
// with the matches left unusable, when the change does not fit the buffer (the caller then
// searches in full).
bool updateLiteralMatches(const TextBuffer& buffer, const LiteralFinder& finder,
                          std::vector<SearchMatch>& matches, const TextChange& change);

}  // namespace zanfo::editor
