#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "editor/zorva/editor_component.h"

namespace zanfo::editor::zorva {

// The editor as the application places it: an Editor with its native view, and that view as a
// widget. It adds no behaviour of its own; everything else is reached through editor().
class KoltCodeEditorWidget {
 public:
  KoltCodeEditorWidget(double width, double height, EditorOptions options = {});
  KoltCodeEditorWidget(const KoltCodeEditorWidget&) = delete;
  KoltCodeEditorWidget& operator=(const KoltCodeEditorWidget&) = delete;

  std::function<void()> onChange(std::function<void()> listener);
  bool executeCommand(std::string_view commandId);
  void setFont(std::string family, double size);
  void setContent(std::string text);
  void dispose();

  Editor& editor() { return *editor_; }
  // The editor's own native view; null when there is none, and once the editor is disposed
  // (the view itself goes when the event loop next runs).
  QWidget* widget() const { return editor_->isDisposed() ? nullptr : widget_.data(); }
  // The whole text, with the input the view has already queued applied first.
  std::string content() { return editor_->content(); }

 private:
  std::unique_ptr<Editor> editor_;
  QPointer<QWidget> widget_;
};

// Module set-up in the editor's start-up order; the widget module keeps no state, later calls
// do nothing.
void initZorvaWidget();

}  // namespace zanfo::editor::zorva
