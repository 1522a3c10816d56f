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

// The matches of a literal query after one edit, given the matches of a full search of the text
// before it: always equal to a full search of the edited buffer, self-overlapping queries
// included. Only the neighbourhood of the edit is searched, plus, for a query that can overlap
// itself, the stretch where the old matches fall out of step with the new ones. Matches after
// the edit keep their records, with offset, line and column moved. Returns none when the change
// does not fit the buffer (the caller then searches in full).
std::optional<std::vector<SearchMatch>> updateLiteralMatches(const TextBuffer& buffer,
                                                             const LiteralFinder& finder,
                                                             std::vector<SearchMatch> before,
                                                             const TextChange& change);

}  // namespace zanfo::editor
