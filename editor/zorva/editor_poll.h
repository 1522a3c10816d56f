#pragma once

#include <string_view>

#include "editor/native/render_coordinator.h"
#include "editor/view_model/editor_view_model.h"
#include "editor/zorva/editor_module_state.h"

namespace zanfo::editor::zorva {

// What one poll tick reads and writes of one editor; the editor component fills it from its own
// fields on every tick.
struct EditorPollState {
  // The editor's native view.
  NativeViewRef view;
  EditorViewModel& viewModel;
  native::NativeRenderCoordinator& coordinator;
  // The view size the view model was last given; a tick takes over a new native size.
  double& width;
  double& height;
  // 1 until the editor's first tick, which renders a frame and clears it.
  int& needsInitialRender;
  bool disposed = false;
  // Drops text input and editing actions.
  bool readOnly = false;
};

// One editor's part of a poll tick: the native size and scrolling, the queued input, a frame
// when anything changed or the view lacks lines, the primary cursor while the caret shows, a
// redraw.
void flushEditorEvents(EditorPollState& editor);

// Drains the view's queue into the view model: 0 when nothing was queued (or the editor is
// disposed), 1 when nothing queued was an edit, 2 after an edit. Also safe outside a tick and
// from inside the view model's change listener: each queued event runs once. A caller outside a
// tick asks the next one for the frame of what was drained.
int pollEditorEvents(EditorPollState& editor);

// Puts the view's primary cursor on the view model's fast-path cursor.
void syncCursor(const NativeViewRef& view, const EditorViewModel& viewModel);

// Sends the rectangles of the fast-path cursor's selection, or none.
void syncSelections(const NativeViewRef& view, const EditorViewModel& viewModel);

// Sends every line of text as one frame of plain lines (the touch platform's render); nothing
// on any other platform, whose frames carry the lines.
void directRenderText(const NativeViewRef& view, const EditorViewModel& viewModel,
                      std::string_view text);

// The gutter width the touch platform's view draws with, and its tap hit test reads.
inline constexpr double kTouchGutterWidth = 52;

// A tap on the touch platform's view: the cursor goes to the character nearest to (x, y),
// measured with the touch gutter and the module's character width, without a selection.
void touchTap(EditorViewModel& viewModel, double x, double y);

}  // namespace zanfo::editor::zorva
