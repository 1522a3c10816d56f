#pragma once

#include <cstdint>
#include <optional>

#include "editor/core/cursor/cursor_manager.h"
#include "editor/view_model/rendered_line.h"

namespace zanfo::editor {

// Which part of a long line a frame colours, sends and draws: the cells the view shows and a
// margin on each side, so that a key on a line of megabytes costs the part, and scrolling
// sideways by less than the margin keeps what was sent. A line of kLongLineBytes or fewer is
// always whole.
class LineParts {
 public:
  static constexpr std::int64_t kLongLineBytes = 16384;
  // Cells a part must reach beyond each side of the view, and cells a part made now takes in.
  static constexpr std::int64_t kNeededMarginCells = 256;
  static constexpr std::int64_t kMadeMarginCells = 1024;

  // Every line whole: for a view whose size is not known.
  LineParts() = default;
  // The view shows the cells [firstCell, endCell) of its lines, which `cells` places.
  LineParts(std::int64_t firstCell, std::int64_t endCell, const CursorManager& cells);

  // What a record of the line must colour for the view to draw what it shows; none for the
  // whole line.
  std::optional<LinePart> needed(std::int64_t line, std::int64_t length) const;
  // What a record of the line made now colours.
  std::optional<LinePart> made(std::int64_t line, std::int64_t length) const;
  // Whether a record that colours `part` (none: the whole line) colours what is needed.
  static bool covers(const std::optional<LinePart>& part, const std::optional<LinePart>& needed);

 private:
  std::optional<LinePart> around(std::int64_t line, std::int64_t length, std::int64_t margin) const;

  std::int64_t firstCell_ = 0;
  std::int64_t endCell_ = 0;
  const CursorManager* cells_ = nullptr;
};

}  // namespace zanfo::editor
