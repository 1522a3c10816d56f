// One editor's part of the 8 ms poll tick.
#include "editor/zorva/editor_poll.h"

#include <cmath>

namespace zanfo::editor::zorva {
namespace {

// A native size of 1 px or less is a view not laid out yet; a change of 1 px or less is noise.
bool takesOverSize(double width, double height, const EditorPollState& editor) {
  return width > 1 && height > 1 &&
         (std::abs(width - editor.width) > 1 || std::abs(height - editor.height) > 1);
}

}  // namespace

void flushEditorEvents(EditorPollState& editor) {
  if (editor.disposed || !editor.view.isSet()) return;
  native::EditorFFI& ffi = *editor.view.ffi;
  const KoltEditorHandle h = editor.view.handle;
  EditorViewModel& viewModel = editor.viewModel;

  const double width = ffi.getViewWidth(h);
  const double height = ffi.getViewHeight(h);
  const bool resized = takesOverSize(width, height, editor);
  if (resized) {
    editor.width = width;
    editor.height = height;
    viewModel.onResize(width, height);
  }

  // The view scrolled itself by this much towards the text's start; the viewport follows.
  const double scrolledBy = ffi.getScrollDelta(h);
  const bool scrolled = scrolledBy != 0 && !std::isnan(scrolledBy);
  if (scrolled) {
    viewModel.viewport.scroll.scrollBy(0, -scrolledBy);
    ffi.clearScrollDelta(h);
  }

  const bool initial = editor.needsInitialRender > 0;
  if (initial) editor.needsInitialRender = 0;

  const int polled = pollEditorEvents(editor);

  // Asked for when the persistent decorations changed or input was drained outside a tick.
  const bool frameDue = takeFrameRequest(editor.view);
  if (editorModuleState().isIOSPlatform > 0) {
    ffi.pollTouch(h);
    ffi.setGutterWidth(h, kTouchGutterWidth);
    // The editor's own text: a text shared by all editors would show the last edited document
    // in every view.
    directRenderText(editor.view, viewModel, viewModel.document.buffer.getText());
  } else {
    const double needsLines = ffi.needsLines(h);
    if (polled > 0 || resized || scrolled || initial || needsLines > 0 || frameDue) {
      ffi.setGutterWidth(h, viewModel.gutterWidth());
      editor.coordinator.render();
    }
  }
  // The persistent decorations are not sent here: every frame's begin empties them and every
  // frame sends them right after, so a view holds one copy, and a tick without a frame keeps it.

  // In its hidden blink phase, or without the focus, the caret stays off: the frame left none.
  if (viewModel.cursorRenderState().visible) syncCursor(editor.view, viewModel);
  ffi.invalidate(h);
}

}  // namespace zanfo::editor::zorva
