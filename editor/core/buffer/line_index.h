#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zanfo::editor {

class Rope;

// A sorted list of line starts: element 0 is 0, element k the offset just behind the k-th "\n".
// Never empty: a new index holds the single start 0.
class LineIndex {
 public:
  LineIndex() = default;

  // 0 for a negative line, the last start for a line at or beyond the line count.
  std::int64_t getLineStart(std::int64_t line = 0) const;
  // The last line whose start is not after the offset; 0 for offsets at or below 0.
  std::int64_t getLineForOffset(std::int64_t offset) const;
  void rebuild(const Rope& rope);
  // Adjusts the starts after deletedText at offset was replaced by insertedText. Touches only the
  // starts behind the offset's line and scans only the two texts.
  void update(std::int64_t offset, std::string_view deletedText, std::string_view insertedText);
  LineIndex clone() const { return *this; }

  // The list itself: a caller that changes it changes the index.
  std::vector<std::int64_t>& getLineStarts() { return _lineStarts; }
  std::int64_t lineCount() const { return static_cast<std::int64_t>(_lineStarts.size()); }

 private:
  std::vector<std::int64_t> _lineStarts{0};
};

void initCoreBufferLineIndex();

}  // namespace zanfo::editor
