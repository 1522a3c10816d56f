#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/core/commands/command_args.h"
#include "editor/core/diff/line_range.h"
#include "editor/core/document/document.h"
#include "editor/core/tokenizer/keyword_syntax_engine.h"
#include "editor/native/render_coordinator.h"
#include "editor/view_model/editor_view_model.h"
#include "editor/zorva/editor_module_state.h"
#include "editor/zorva/editor_options.h"
#include "editor/zorva/editor_poll.h"
#include "editor/zorva/poll_slots.h"
#include "editor/zorva/view_model_frame_source.h"

namespace zanfo::editor::zorva {

// The modifiers a caller may pass with a key press.
struct KeyModifiers {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool meta = false;
};

// One editor: a document, its keyword syntax engine, a view model and a render coordinator
// joined to one native view. The view is created with the editor and destroyed by dispose (or
// the destructor); the poll loop drains its input and renders its frames while the editor holds
// a poll slot. Every native call goes through the editor's one interface (options.ffi, or the
// module's), so a call recorder stands in for a window.
//
// After dispose every operation that would change the editor or reach its view does nothing;
// the text stays readable. Main thread only.
class Editor final : public PolledEditor {
 public:
  Editor(double width, double height, EditorOptions options = {});
  ~Editor() override;
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  // --- lifecycle ---
  // The whole text, after the input the view has already queued is applied, so that what is
  // saved includes every key the user typed.
  std::string getContent();
  std::string content() { return getContent(); }
  EditorDocument& document() { return doc_; }
  EditorViewModel& viewModel() { return vm_; }
  // Replaces the whole text: one line per line feed plus one, scrolled to the top, the cursor
  // at the start; undo history, language and folds stay.
  void setContent(std::string_view text);
  void setLanguage(std::string_view languageId);
  // Token colours: 1 light, anything else dark (process-wide, like the tokenizer's language).
  void setThemeMode(double mode);
  // The view's font; lines follow at 1.5 times the size.
  void setFont(std::string family, double size);
  // The view model's one change listener; it replaces the coordinator's, after which frames
  // come from the poll loop and the explicit renders. Answers the function that removes
  // whichever listener is set when it is called.
  std::function<void()> onChange(std::function<void()> listener);
  // The newest live editor's view as a widget, null when none.
  QWidget* createZorvaWidget();
  // Makes the view a child of view, filling it.
  void attachToView(QWidget* view);
  // Releases the poll slot, the view model's timers and the native view; a second call does
  // nothing.
  void dispose();
  bool isDisposed() const { return disposed_; }

  // --- the native view's markers and overlays, passed on unchanged ---
  void pushDecorations(std::string_view json);
  void setFindHighlights(std::string_view json);
  void clearFindHighlights();
  void setLineDiagnostics(std::string_view text);
  void clearDiagnostics();
  void setBreakpoints(std::string_view text);
  void setFoldRanges(std::string_view text);
  // lineNumber counts from 1.
  void setLineBackground(double lineNumber, double r, double g, double b, double a);
  void clearLineBackgrounds();
  // Colour components from 0 to 1.
  void setBgColor(double r, double g, double b);
  void setFgColor(double r, double g, double b);
  void setGutterFgColor(double r, double g, double b);
  void setSelectionColor(double r, double g, double b, double a);
  void setCursorColor(double r, double g, double b);
  void setReadOnly(bool readOnly);
  bool isReadOnly() const { return readOnly_; }

  // --- queries ---
  double getCharWidth() const { return vm_.getCharWidth(); }
  LineRange getViewportRange() const { return vm_.viewport.getVisibleRange(); }
  // The fast path's cursor, which a poll tick puts the native caret on.
  std::int64_t getCursorLine() const;
  std::int64_t getCursorColumn() const;

  // --- input and frames ---
  bool onKeyDown(std::string_view key, const std::optional<KeyModifiers>& modifiers = {});
  void onTextInput(std::string_view text);
  bool executeCommand(std::string_view commandId,
                      const std::optional<CommandArgs>& args = std::nullopt);
  void onResize(double width, double height);
  void render();

  // --- the poll loop's side ---
  // This editor's part of a poll tick.
  void flushEvents() override;
  // The poll slot the editor holds (0, 1 or 2), -1 while it waits for one or once disposed.
  int editorSlot() const;
  const NativeViewRef& view() const { return view_; }
  KoltEditorHandle nativeHandle() const { return view_.handle; }
  native::NativeRenderCoordinator& coordinator() { return coordinator_; }
  double width() const { return width_; }
  double height() const { return height_; }

 private:
  // The poll loop's view of this editor, filled from the fields.
  EditorPollState pollState();
  // Calls the native interface with the view's handle; nothing without a view.
  void withView(const std::function<void(native::EditorFFI&, KoltEditorHandle)>& call);
  // The direct text render draws the whole text at once, on the touch platform only: elsewhere
  // the view keeps the lines of earlier frames and the coordinator's frames draw the text.
  // There it also keeps the text as the module's last document text, which it reads back.
  void directRenderOnTouch();
  void rebuildFenceMap();

  ResolvedEditorOptions options_;
  std::shared_ptr<native::EditorFFI> ffi_;
  NativeViewRef view_;
  double width_;
  double height_;
  bool disposed_ = false;
  bool readOnly_ = false;
  int isMd_ = 0;
  int isIOS_ = 0;
  int needsInitialRender_ = 1;
  EditorDocument doc_;
  std::shared_ptr<KeywordSyntaxEngine> engine_;
  EditorViewModel vm_;
  ViewModelFrameSource frameSource_;
  native::NativeRenderCoordinator coordinator_;
};

}  // namespace zanfo::editor::zorva
