#pragma once

#include <cstdint>
#include <optional>

#include "editor/core/buffer/text_edit.h"

namespace zanfo::editor {

// One cursor. It has a selection exactly when it has an anchor; an anchor at the cursor's own
// position is an empty selection and still a selection.
struct CursorState {
  std::int64_t line = 0;
  std::int64_t column = 0;
  std::optional<TextPosition> selectionAnchor;
  // The cell (base/text_cells.h) that vertical moves aim for, where the caret stood on screen
  // when a run of them began, so that a short line on the way does not lose it; none while
  // that is the cell the cursor stands at, as after every other move and edit.
  std::optional<std::int64_t> desiredCell;

  bool operator==(const CursorState&) const = default;
};

inline TextPosition positionOf(const CursorState& cursor) {
  return {cursor.line, cursor.column};
}

// Position order: the earlier line first, on one line the earlier column.
inline bool comesBefore(const TextPosition& a, const TextPosition& b) {
  return a.line < b.line || (a.line == b.line && a.column < b.column);
}

inline bool comesBefore(const CursorState& a, const CursorState& b) {
  return comesBefore(positionOf(a), positionOf(b));
}

}  // namespace zanfo::editor
