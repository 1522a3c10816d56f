/*
 * Ties an Editor to the widget of its native view and forwards calls to that editor.
 */
#include "editor/zorva/widget.h"

#include <atomic>
#include <utility>

#include "base/module_set_up.h"
#include "editor/zorva/exported_functions.h"

namespace zanfo::editor::zorva {

// Members initialise in declaration order, so editor_ must stay declared before widget_; swapped,
// the call would answer an earlier editor's view or null.
KoltCodeEditorWidget::KoltCodeEditorWidget(double width, double height, EditorOptions options)
    : editor_(std::make_unique<Editor>(width, height, std::move(options))),
      // The editor just created is the newest, so this embeds its own view.
      widget_(createEditorZorvaWidget()) {}

std::function<void()> KoltCodeEditorWidget::onChange(std::function<void()> listener) {
  return editor_->onChange(std::move(listener));
}

bool KoltCodeEditorWidget::executeCommand(std::string_view commandId) {
  return editor_->executeCommand(commandId);
}

void KoltCodeEditorWidget::setFont(std::string family, double size) {
  editor_->setFont(std::move(family), size);
}

void KoltCodeEditorWidget::setContent(std::string text) {
  editor_->setContent(text);
}

// The Editor object stays allocated after this, because widget() still asks it isDisposed().
void KoltCodeEditorWidget::dispose() {
  editor_->dispose();
}

void initZorvaWidget() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initZorvaWidget");
}

}  // namespace zanfo::editor::zorva
