#include "editor/core/buffer/line_since.h"

namespace zanfo::editor {

LineSince lineSince(const TextBuffer& buffer, LineChangeJournal::Mark mark,
                    std::int64_t lineCountThen, std::int64_t line) {
  const LineChangeJournal& changes = buffer.changes();
  const std::optional<LineChangeJournal::Stretch> stretch = changes.changedSince(mark);
  if (!stretch) return {LineSince::Change::none, {}};
  // Lines above the first one a change touched keep their text and their number.
  if (line < stretch->firstLine) return {LineSince::Change::none, {}};
  const std::int64_t lineCount = buffer.getLineCount();
  if (lineCount != lineCountThen) return {};
  // With as many lines as before, the untouched lines at the end keep their numbers too.
  if (line >= lineCount - stretch->unchangedTailLines) return {LineSince::Change::none, {}};
  const std::optional<TextDifference> bytes = changes.differenceSince(mark);
  if (!bytes) return {};
  const std::int64_t start = buffer.getLineOffset(line);
  const std::int64_t end = start + buffer.getLineLength(line);
  // As many line breaks as before, and the same bytes outside the stretch: a stretch that ends
  // before the line break in front of the line, or starts behind the one that ends it, leaves
  // its text and number alone; one inside the line holds no line break, so neither did what it
  // replaced.
  if (bytes->at + bytes->inserted < start || bytes->at > end) {
    return {LineSince::Change::none, {}};
  }
  if (bytes->at >= start && bytes->at + bytes->inserted <= end) {
    return {LineSince::Change::oneStretch, {bytes->at - start, bytes->removed, bytes->inserted}};
  }
  return {};
}

}  // namespace zanfo::editor
