#pragma once

#include <cstdint>

#include "base/text_cells.h"
#include "editor/core/buffer/kept_lines.h"
#include "editor/core/buffer/text_buffer.h"

namespace zanfo::editor {

// Where the columns of a buffer's lines stand on screen, in cells (base/text_cells.h), and back:
// the cell index of each long line asked about is kept, and brought up to date around an edit of
// the line, so the caret, a click, End, a move up or down or a key typed on a line of megabytes
// walks a stretch of it, not the whole line, on every key and tick. A short line is indexed
// where it is asked about, which costs less than keeping it.
class LineCells {
 public:
  // The cells of the clusters that start before byte `column` of the line.
  std::int64_t cellOf(const TextBuffer& buffer, std::int64_t line, std::int64_t column);

  // The cluster boundary nearest to a point `cell` cells into the line: the nearer edge of the
  // cluster under it, an exact half going to the even cell beside a one-cell cluster and to the
  // start of a wider one. A point before the line gives 0, one past its end the line's length.
  std::int64_t columnNearCell(const TextBuffer& buffer, std::int64_t line, double cell);

 private:
  // Past this many lines kept, the next new one starts the memo afresh: what a frame asks about
  // is the lines in view.
  static constexpr std::size_t kMostLines = 256;
  // Lines up to this many bytes are not kept.
  static constexpr std::size_t kShortLine = 512;

  // Answers use(text, index) with the line's text and its index, kept or made for the call.
  template <typename Use>
  auto withIndex(const TextBuffer& buffer, std::int64_t line, Use use);

  KeptLines<CellIndex> lines_{kMostLines};
};

}  // namespace zanfo::editor
