#include "editor/zorva/view_model_frame_source.h"

namespace zanfo::editor::zorva {

double lineHeightOf(const EditorViewModel& viewModel) {
  return viewModel.viewport.lineHeightCache.baseLineHeight();
}

double ViewModelFrameSource::scrollTop() {
  return viewModel_.viewport.scroll.scrollTop();
}

double ViewModelFrameSource::scrollLeft() {
  return viewModel_.viewport.scroll.scrollLeft();
}

std::int64_t ViewModelFrameSource::lineCount() {
  return viewModel_.document.buffer.getLineCount();
}

std::int64_t ViewModelFrameSource::lineLength(std::int64_t line) {
  return viewModel_.document.buffer.getLineLength(line);
}

std::vector<native::FramePosition> ViewModelFrameSource::cursors() {
  std::vector<native::FramePosition> positions;
  for (const auto& cursor : viewModel_.cursors())
    positions.push_back(native::FramePosition{cursor->line, cursor->column});
  return positions;
}

native::CursorStyle ViewModelFrameSource::cursorStyle() {
  const std::string style = viewModel_.cursorRenderState().style;
  if (style == "block") return native::CursorStyle::Block;
  if (style == "underline") return native::CursorStyle::Underline;
  return native::CursorStyle::Line;
}

std::vector<native::FrameSelection> ViewModelFrameSource::selections() {
  std::vector<native::FrameSelection> ranges;
  for (const SelectionRange& s : viewModel_.selections()) {
    ranges.push_back(
        native::FrameSelection{{s.startLine, s.startColumn}, {s.endLine, s.endColumn}});
  }
  return ranges;
}

std::optional<std::string> ViewModelFrameSource::ghostText() {
  const std::optional<GhostTextState>& state = viewModel_.ghostText.state();
  if (!state) return std::nullopt;
  return state->text;
}

std::optional<std::string_view> ViewModelFrameSource::persistentDecorations() {
  return persistentDecorationsFor(view_);
}

std::function<void()> ViewModelFrameSource::onChange(std::function<void()> listener) {
  return viewModel_.onChange(std::move(listener));
}

}  // namespace zanfo::editor::zorva
