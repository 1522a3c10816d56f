/*
 * Runs the module initialisers one after another on the calling thread, in a sequence written out
 * by hand. The editor's come first, from its buffers through commands, documents, search and view
 * models to the widget; the connection store and telemetry follow. startUp calls this, through its
 * options, before it sets up the module state, loads the saved connections and builds the screens.
 * Nothing is caught here, so an exception from one initialiser would leave the later ones unrun.
 */
#include "app/module_setup.h"

#include "data/connection_store/store_database.h"
#include "data/telemetry/telemetry.h"
#include "editor/core/buffer/line_index.h"
#include "editor/core/buffer/piece_table.h"
#include "editor/core/buffer/rope.h"
#include "editor/core/buffer/text_buffer.h"
#include "editor/core/commands/clipboard.h"
#include "editor/core/commands/editing.h"
#include "editor/core/commands/multicursor.h"
#include "editor/core/commands/navigation.h"
#include "editor/core/commands/registry.h"
#include "editor/core/commands/selection_cmds.h"
#include "editor/core/cursor/cursor_manager.h"
#include "editor/core/cursor/selection.h"
#include "editor/core/cursor/word_boundary.h"
#include "editor/core/diff/diff_compute.h"
#include "editor/core/diff/diff_hunk.h"
#include "editor/core/diff/hunk.h"
#include "editor/core/document/document.h"
#include "editor/core/document/edit_builder.h"
#include "editor/core/document/encoding.h"
#include "editor/core/folding/fold_state.h"
#include "editor/core/history/operation.h"
#include "editor/core/history/undo_manager.h"
#include "editor/core/search/incremental.h"
#include "editor/core/search/replace.h"
#include "editor/core/search/search_engine.h"
#include "editor/core/tokenizer/incremental_token_cache.h"
#include "editor/core/tokenizer/keyword_syntax_engine.h"
#include "editor/core/viewport/line_height.h"
#include "editor/core/viewport/scroll.h"
#include "editor/core/viewport/viewport_manager.h"
#include "editor/native/ffi_bridge.h"
#include "editor/native/render_coordinator.h"
#include "editor/view_model/cursor_state.h"
#include "editor/view_model/decorations.h"
#include "editor/view_model/diff_view_model.h"
#include "editor/view_model/editor_view_model.h"
#include "editor/view_model/find_widget.h"
#include "editor/view_model/ghost_text.h"
#include "editor/view_model/gutter.h"
#include "editor/view_model/line_layout.h"
#include "editor/view_model/overlays.h"
#include "editor/view_model/theme.h"
#include "editor/zorva/editor_module_state.h"
#include "editor/zorva/index.h"
#include "editor/zorva/widget.h"
#include "runtime/run_loop_interval_timers.h"

namespace zanfo::app {

// The fixed order of the module initialisers: the editor's modules, then the local store and
// telemetry.
void setUpModules() {
  setUpEditorModules();
  // The store comes before telemetry, and both are done by the time startUp loads the saved
  // connections and later restores the last session from the stored keys.
  data::initConnectionStore();
  data::initTelemetry();
}

void setUpEditorModules() {
  editor::initCoreBufferPieceTable();
  editor::initCoreBufferRope();
  editor::initCoreBufferLineIndex();
  editor::initCoreBufferTextBuffer();
  // From here the order leaves the grouping by folder: the registry and the selection come before
  // the clipboard, word boundaries come before the selection commands, and the cursor manager
  // follows them. A new module needs a place in this sequence; sorting the calls, or copying the
  // order of the includes, would change it.
  editor::initCoreCommandsRegistry();
  editor::initCoreCursorSelection();
  editor::initCoreCommandsClipboard();
  editor::initCoreCommandsEditing();
  editor::initCoreCommandsMulticursor();
  editor::initCoreCommandsNavigation();
  editor::initCoreCursorWordBoundary();
  editor::initCoreCommandsSelectionCmds();
  editor::initCoreCursorCursorManager();
  editor::initCoreDiffDiffModel();
  editor::initCoreDiffDiffCompute();
  editor::initCoreDiffHunk();
  editor::initCoreDocumentEditBuilder();
  editor::initCoreDocumentEncoding();
  editor::initCoreDocumentDocument();
  editor::initCoreFoldingFoldState();
  editor::initCoreHistoryOperation();
  editor::initCoreHistoryUndoManager();
  editor::initCoreSearchSearchEngine();
  editor::initCoreSearchIncremental();
  editor::initCoreSearchReplace();
  editor::initCoreTokenizerIncremental();
  editor::initCoreTokenizerKeywordSyntaxEngine();
  editor::initCoreViewportLineHeight();
  editor::initCoreViewportScroll();
  editor::initCoreViewportViewportManager();
  editor::native::initNativeFfiBridge();
  editor::native::initNativeRenderCoordinator();
  editor::initViewModelCursorState();
  editor::initViewModelDecorations();
  editor::initViewModelDiffViewModel();
  editor::initViewModelFindWidget();
  editor::initViewModelGhostText();
  editor::initViewModelGutter();
  editor::initViewModelLineLayout();
  editor::initViewModelOverlays();
  editor::initViewModelTheme();
  // Called after the other view models, out of alphabetical order, as the last step before the
  // widget layer.
  editor::initViewModelEditorViewModel();
  // The editors' poll loop is one of the run loop's interval timers, so a wait in place holds it
  // up like every other timer.
  editor::zorva::initZorvaEditorComponent(runtime::runLoopIntervalTimers());
  // The component above has been handed the run loop's timers by now; these two take no arguments
  // and end the sequence.
  editor::zorva::initZorvaWidget();
  editor::zorva::initZorvaIndex();
}

}  // namespace zanfo::app
