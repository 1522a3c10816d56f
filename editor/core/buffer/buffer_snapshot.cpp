/*
 * Fixes a moment's length and line count at construction, and finds single lines by scanning its
 * text from the start.
 */
#include "editor/core/buffer/buffer_snapshot.h"

#include <cstring>
#include <utility>

namespace zanfo::editor {

// The length is read before the move empties the parameter, because _moment is declared last.
BufferSnapshot::BufferSnapshot(std::int64_t snapshotId, std::shared_ptr<TextMoment> moment,
                               std::int64_t lines)
    : id(snapshotId), length(moment->length()), lineCount(lines), _moment(std::move(moment)) {}

std::string BufferSnapshot::getLine(std::int64_t n) const {
  if (n < 0) return {};
  const std::string& text = getText();
  std::size_t lineStart = 0;
  for (std::int64_t line = 0;; ++line) {
    const void* found = std::memchr(text.data() + lineStart, '\n', text.size() - lineStart);
    if (found == nullptr) {
      // The last line has no break: "a\n" gives "a" for 0 and empty for 1.
      return line == n ? text.substr(lineStart) : std::string{};
    }
    const auto lineEnd = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
    if (line == n) return text.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
  }
}

}  // namespace zanfo::editor
