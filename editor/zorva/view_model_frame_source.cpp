/*
 * Answers a frame's questions straight from the view model, converting its cursor and selection
 * types to the native ones. It caches nothing, so an answer reflects the model at the moment of
 * the call. Positions and ranges go into fresh vectors, while the decorations are looked up by the
 * view reference instead of the model.
 */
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

// Read, not taken: a frame leaves the cursor manager what it knows of the list's order, so the
// next cursor added need not look at every cursor, and finds the cursors in view by a search.
native::FramePosition ViewModelFrameSource::firstCursor() {
  const CursorState& first = viewModel_.cursorManager.readPrimary();
  return {first.line, first.column};
}

std::vector<native::FramePosition> ViewModelFrameSource::cursorsOnLines(std::int64_t firstLine,
                                                                        std::int64_t lastLine) {
  std::vector<native::FramePosition> positions;
  for (const TextPosition& at : viewModel_.cursorManager.positionsOnLines(firstLine, lastLine))
    positions.push_back({at.line, at.column});
  return positions;
}

// The style name is compared exactly, case included, so "Block" or an unfamiliar name draws as a
// line.
native::CursorStyle ViewModelFrameSource::cursorStyle() {
  const std::string style = viewModel_.cursorRenderState().style;
  if (style == "block") return native::CursorStyle::Block;
  if (style == "underline") return native::CursorStyle::Underline;
  return native::CursorStyle::Line;
}

// Passes ranges on as the cursor manager gives them; nothing here orders their ends or clips them
// to the asked lines.
std::vector<native::FrameSelection> ViewModelFrameSource::selectionsOnLines(std::int64_t firstLine,
                                                                            std::int64_t lastLine) {
  std::vector<native::FrameSelection> ranges;
  for (const SelectionRange& s : viewModel_.cursorManager.selectionsOnLines(firstLine, lastLine)) {
    ranges.push_back(
        native::FrameSelection{{s.startLine, s.startColumn}, {s.endLine, s.endColumn}});
  }
  return ranges;
}

// Without a state the answer is nullopt; with one, the text is copied, so the caller's string
// survives later changes to the state.
std::optional<std::string> ViewModelFrameSource::ghostText() {
  const std::optional<GhostTextState>& state = viewModel_.ghostText.state();
  if (!state) return std::nullopt;
  return state->text;
}

// The result does not own its text, so a caller that needs it for longer must copy it.
std::optional<std::string_view> ViewModelFrameSource::persistentDecorations() {
  return persistentDecorationsFor(view_);
}

std::function<void()> ViewModelFrameSource::onChange(std::function<void()> listener) {
  return viewModel_.onChange(std::move(listener));
}

}  // namespace zanfo::editor::zorva
