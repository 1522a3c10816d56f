// The editor's thin operations: markers, overlays and colours handed to the native view, the
// read-only switch, the queries, and the entry points that feed input to the view model.
#include "editor/zorva/editor_component.h"

namespace zanfo::editor::zorva {

using native::EditorFFI;

// The overlays are not stored here for resending, and a frame's begin empties the view's
// decorations. Overlays that must outlast frames go through setPersistentDecorations instead.
void Editor::pushDecorations(std::string_view json) {
  withView([json](EditorFFI& ffi, KoltEditorHandle h) { ffi.renderDecorations(h, json); });
}

void Editor::setFindHighlights(std::string_view json) {
  withView([json](EditorFFI& ffi, KoltEditorHandle h) { ffi.setFindHighlights(h, json); });
}

void Editor::clearFindHighlights() {
  withView([](EditorFFI& ffi, KoltEditorHandle h) { ffi.clearFindHighlights(h); });
}

void Editor::setLineDiagnostics(std::string_view text) {
  withView([text](EditorFFI& ffi, KoltEditorHandle h) { ffi.setLineDiagnostics(h, text); });
}

void Editor::clearDiagnostics() {
  withView([](EditorFFI& ffi, KoltEditorHandle h) { ffi.clearDiagnostics(h); });
}

void Editor::setBreakpoints(std::string_view text) {
  withView([text](EditorFFI& ffi, KoltEditorHandle h) { ffi.setBreakpoints(h, text); });
}

void Editor::setFoldRanges(std::string_view text) {
  withView([text](EditorFFI& ffi, KoltEditorHandle h) { ffi.setFoldRanges(h, text); });
}

void Editor::setLineBackground(double lineNumber, double r, double g, double b, double a) {
  withView([=](EditorFFI& ffi, KoltEditorHandle h) {
    ffi.setLineBackground(h, lineNumber, r, g, b, a);
  });
}

void Editor::clearLineBackgrounds() {
  withView([](EditorFFI& ffi, KoltEditorHandle h) { ffi.clearLineBackgrounds(h); });
}

// This and the colour setters below reach this editor's own view. The free functions such as
// editorSetBgColor go through the module's interface, where the handle of an editor given another
// interface means nothing.
void Editor::setBgColor(double r, double g, double b) {
  withView([=](EditorFFI& ffi, KoltEditorHandle h) { ffi.setBgColor(h, r, g, b); });
}

void Editor::setFgColor(double r, double g, double b) {
  withView([=](EditorFFI& ffi, KoltEditorHandle h) { ffi.setFgColor(h, r, g, b); });
}

void Editor::setGutterFgColor(double r, double g, double b) {
  withView([=](EditorFFI& ffi, KoltEditorHandle h) { ffi.setGutterFgColor(h, r, g, b); });
}

void Editor::setSelectionColor(double r, double g, double b, double a) {
  withView([=](EditorFFI& ffi, KoltEditorHandle h) { ffi.setSelectionColor(h, r, g, b, a); });
}

void Editor::setCursorColor(double r, double g, double b) {
  withView([=](EditorFFI& ffi, KoltEditorHandle h) { ffi.setCursorColor(h, r, g, b); });
}

void Editor::setReadOnly(bool readOnly) {
  if (disposed_) return;
  // Kept as well as sent to the view, because the poll tick takes its read-only state from the
  // editor's fields.
  readOnly_ = readOnly;
  withView(
      [readOnly](EditorFFI& ffi, KoltEditorHandle h) { ffi.setReadOnly(h, readOnly ? 1 : 0); });
}

std::int64_t Editor::getCursorLine() const {
  // Computed from the view model on each call, so it can be ahead of the native caret, which moves
  // with a tick.
  return getZorvaCursorState(vm_).line;
}

std::int64_t Editor::getCursorColumn() const {
  return getZorvaCursorState(vm_).col;
}

// Input given to the editor directly, not through its view, is followed by a tick as the view's
// own input is, which puts the native caret where the edit left it.
bool Editor::onKeyDown(std::string_view key, const std::optional<KeyModifiers>& modifiers) {
  if (disposed_) return false;
  const KeyModifiers held = modifiers.value_or(KeyModifiers{});
  // This only schedules a tick through a timer and runs none itself, so it may precede the edit
  // that the tick is to show.
  wakePollLoop();
  // KeyEvent is filled by position: the one key string serves for its first two fields, then ctrl,
  // shift, alt and meta must keep this order.
  return vm_.onKeyDown(
      KeyEvent{std::string(key), std::string(key), held.ctrl, held.shift, held.alt, held.meta});
}

void Editor::onTextInput(std::string_view text) {
  if (disposed_) return;
  wakePollLoop();
  vm_.onTextInput(text);
}

bool Editor::executeCommand(std::string_view commandId, const std::optional<CommandArgs>& args) {
  // False is also the answer of a disposed editor, not only of the view model.
  if (disposed_) return false;
  wakePollLoop();
  return vm_.executeCommand(commandId, args);
}

void Editor::onResize(double width, double height) {
  if (disposed_) return;
  // The next tick compares the native size with these fields. After a resize to 800 wide, a native
  // width of 800.5 is within 1 px and ignored, but one of 640 is taken over and replaces the 800.
  width_ = width;
  height_ = height;
  wakePollLoop();
  vm_.onResize(width, height);
}

void Editor::render() {
  // Draws now instead of waiting for a tick. It takes no pending frame request, so a frame already
  // asked for still comes with the next tick.
  if (!disposed_) coordinator_.render();
}

}  // namespace zanfo::editor::zorva
