#include "editor/core/buffer/cluster_offsets.h"

#include "base/text_clusters.h"

namespace zanfo::editor {
namespace {

bool isAscii(char byte) {
  return static_cast<unsigned char>(byte) < 0x80;
}

}  // namespace

bool isClusterBoundaryAt(const TextBuffer& buffer, std::int64_t offset) {
  const std::string_view text = buffer.getText();
  const auto at = static_cast<std::size_t>(offset);
  if (offset <= 0 || at >= text.size() || text[at] == '\n' || text[at - 1] == '\n') return true;
  // A carriage return before the break is the line's last character, so only the pair of it and
  // a line feed keeps its clusters together, and that pair is split by the line's end above.
  if (isAscii(text[at - 1]) && isAscii(text[at])) return true;
  const std::int64_t line = buffer.getOffsetLine(offset);
  return isClusterBoundary(buffer.getLineView(line), offset - buffer.getLineOffset(line));
}

bool holdsWholeClusters(const TextBuffer& buffer, std::int64_t from, std::int64_t to) {
  return isClusterBoundaryAt(buffer, from) && isClusterBoundaryAt(buffer, to);
}

std::int64_t clusterEndAt(const TextBuffer& buffer, std::int64_t offset) {
  const std::string_view text = buffer.getText();
  const auto size = static_cast<std::int64_t>(text.size());
  if (offset < 0) return 0;
  if (offset >= size) return size;
  const auto at = static_cast<std::size_t>(offset);
  if (text[at] == '\n' || offset + 1 == size || text[at + 1] == '\n' ||
      (isAscii(text[at]) && isAscii(text[at + 1]))) {
    return offset + 1;
  }
  const std::int64_t line = buffer.getOffsetLine(offset);
  const std::int64_t start = buffer.getLineOffset(line);
  return start + clusterEnd(buffer.getLineView(line), offset - start);
}

}  // namespace zanfo::editor
