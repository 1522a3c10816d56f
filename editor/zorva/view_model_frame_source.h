#pragma once

#include "editor/native/frame_source.h"
#include "editor/view_model/editor_view_model.h"
#include "editor/zorva/editor_module_state.h"

namespace zanfo::editor::zorva {

// The height of one line as the view model scrolls and hit-tests with it; every frame, the
// native cursor and the pointer use this one height.
double lineHeightOf(const EditorViewModel& viewModel);

// What a frame reads of an editor, answered by its view model. The persistent decorations go
// with the frames of the newest editor's view.
class ViewModelFrameSource final : public native::FrameSource {
 public:
  // Both outlive the source; view is read at every frame, so it may change.
  ViewModelFrameSource(EditorViewModel& viewModel, const NativeViewRef& view)
      : viewModel_(viewModel), view_(view) {}

  double scrollTop() override;
  double scrollLeft() override;
  double lineHeight() override { return lineHeightOf(viewModel_); }
  double gutterWidth() override { return viewModel_.gutterWidth(); }
  double charWidth() override { return viewModel_.getCharWidth(); }
  void setCharWidth(double width) override { viewModel_.setCharWidth(width); }
  std::int64_t lineCount() override;
  std::int64_t lineLength(std::int64_t line) override;
  std::int64_t cellOf(std::int64_t line, std::int64_t column) override {
    return viewModel_.cellOf(line, column);
  }
  const HiddenLines& hiddenLines() override { return viewModel_.viewport.hiddenLines(); }
  std::vector<RenderedLineRecord> visibleLines() override {
    return viewModel_.visibleLineRecords();
  }
  std::size_t cursorCount() override { return viewModel_.cursorManager.readCursors().size(); }
  native::FramePosition firstCursor() override;
  std::vector<native::FramePosition> cursorsOnLines(std::int64_t firstLine,
                                                    std::int64_t lastLine) override;
  bool cursorVisible() override { return viewModel_.cursorRenderState().visible; }
  native::CursorStyle cursorStyle() override;
  std::vector<native::FrameSelection> selectionsOnLines(std::int64_t firstLine,
                                                        std::int64_t lastLine) override;
  std::optional<std::string> ghostText() override;
  std::optional<std::string_view> persistentDecorations() override;
  std::function<void()> onChange(std::function<void()> listener) override;

 private:
  EditorViewModel& viewModel_;
  const NativeViewRef& view_;
};

}  // namespace zanfo::editor::zorva
