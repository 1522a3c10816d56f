#include "editor/view_model/editor_view_model.h"
#include "editor/view_model/visible_lines.h"

namespace zanfo::editor {

std::vector<RenderedLine> EditorViewModel::visibleLines() const {
  return computeVisibleLines(
      {document.buffer, viewport.getVisibleRange(), _gutter, _theme, _tokenProvider}, _lineStarts);
}

}  // namespace zanfo::editor
