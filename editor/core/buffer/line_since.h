#pragma once

#include <cstdint>

#include "base/text_difference.h"
#include "editor/core/buffer/text_buffer.h"

namespace zanfo::editor {

// How one line's text came to be what it is since a mark of its buffer's journal, for a cache of
// something worked out over the line.
struct LineSince {
  enum class Change {
    // The line has the same number and the same text.
    none,
    // The line has the same number, and its text differs from what it was in one stretch.
    oneStretch,
    // Anything else: the line moved, was joined or split, or the journal cannot say.
    unknown,
  };
  Change change = Change::unknown;
  // With oneStretch: where, in columns of the line.
  TextDifference difference;
};

// `lineCountThen` is the buffer's line count when the mark was taken.
LineSince lineSince(const TextBuffer& buffer, LineChangeJournal::Mark mark,
                    std::int64_t lineCountThen, std::int64_t line);

}  // namespace zanfo::editor
