/*
 * Keeps the last copy and a pointer to the active view model for the whole process, and serves the
 * module's cursor and clipboard functions from them. A copy replaces text and shape together, so
 * the shape belongs to the text it is compared with. The cursor functions without a view model
 * argument go to the active one; the overloads that take one bypass it.
 */
#include "editor/view_model/direct_path_state.h"

#include <atomic>
#include <utility>

#include "base/module_set_up.h"
#include "editor/view_model/direct_tokenizer_state.h"
#include "editor/view_model/editor_view_model.h"

namespace zanfo::editor {

namespace {

struct DirectPathState {
  CopiedText clipboard;
  // Not owned: each view model removes itself when it goes.
  EditorViewModel* active = nullptr;
};

// Built on first use, so it is ready even for a call made during another file's static
// initialisation.
DirectPathState& state() {
  static DirectPathState instance;
  return instance;
}

}  // namespace

void setDirectClipboard(CopiedText copied) {
  state().clipboard = std::move(copied);
}

const std::string& directClipboardText() {
  return state().clipboard.text;
}

CopiedShape directClipboardShapeOf(std::string_view text) {
  const CopiedText& copied = state().clipboard;
  return copied.shape == CopiedShape::wholeLines && copied.text == text ? CopiedShape::wholeLines
                                                                        : CopiedShape::selection;
}

void makeActiveViewModel(EditorViewModel& viewModel) {
  state().active = &viewModel;
}

void forgetActiveViewModel(const EditorViewModel& viewModel) {
  // The comparison lets an older view model go away without unseating the one made active after
  // it.
  if (state().active == &viewModel) state().active = nullptr;
}

EditorViewModel* activeEditorViewModel() {
  return state().active;
}

DirectCursorState getZorvaCursorState() {
  const EditorViewModel* active = state().active;
  // With no active view model the caller gets a default-constructed cursor state, and the setter
  // below does nothing.
  return active ? active->directCursor() : DirectCursorState{};
}

DirectCursorState getZorvaCursorState(const EditorViewModel& viewModel) {
  return viewModel.directCursor();
}

void setZorvaCursorPos(std::int64_t line, std::int64_t col) {
  if (EditorViewModel* active = state().active) active->setDirectCursorPos(line, col);
}

void setZorvaCursorPos(EditorViewModel& viewModel, std::int64_t line, std::int64_t col) {
  viewModel.setDirectCursorPos(line, col);
}

std::string getZorvaClipboard() {
  return state().clipboard.text;
}

void initViewModelEditorViewModel() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initViewModelEditorViewModel", [] {
    // The active pointer is left alone here, so a view model made active before set-up stays so;
    // the reset below clears both.
    state().clipboard = {};
    initViewModelDirectTokenizer();
  });
}

void resetViewModelEditorViewModel() {
  state().clipboard = {};
  state().active = nullptr;
  resetViewModelDirectTokenizer();
}

}  // namespace zanfo::editor
