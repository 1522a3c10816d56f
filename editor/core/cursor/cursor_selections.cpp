// The selection ranges of the cursors and the text a range covers.
#include <algorithm>

#include "editor/core/cursor/cursor_manager.h"

namespace zanfo::editor {

std::vector<SelectionRange> CursorManager::getSelections() const {
  placePendingCursors();
  std::vector<SelectionRange> selections;
  selections.reserve(_cursors.size());
  for (const auto& cursor : _cursors) {
    if (!cursor->selectionAnchor) continue;
    selections.push_back(
        normalizeSelection(*cursor->selectionAnchor, TextPosition{cursor->line, cursor->column}));
  }
  return selections;
}

std::string CursorManager::getSelectionText(const SelectionRange& selection) const {
  // A column past its line's end stands at that end: reading on would take the line break and
  // the next line's first bytes, which the range does not cover.
  const auto offsetOf = [this](std::int64_t line, std::int64_t column) {
    const std::int64_t held = std::clamp<std::int64_t>(column, 0, _buffer.getLineLength(line));
    return _buffer.getLineOffset(line) + held;
  };
  return _buffer.getTextRange(offsetOf(selection.startLine, selection.startColumn),
                              offsetOf(selection.endLine, selection.endColumn));
}

}  // namespace zanfo::editor
