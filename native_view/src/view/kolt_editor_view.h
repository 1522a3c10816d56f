#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "native_view/src/editor_view/editor_event.h"
#include "native_view/src/view/click_counter.h"

class QMenu;

namespace zanfo::native_view {
class EditorView;
}

namespace zanfo::native_view::view {

// The widget that shows one native editor. It keeps nothing of its own but the address of the
// state it shows: typed text, commands, clicks, drags and focus changes become queued events of
// that state, wheel steps scroll it natively, and painting draws it. Without a state (after the
// editor was destroyed) it queues, scrolls and draws nothing.
class KoltEditorView : public QWidget {
  Q_OBJECT

 public:
  KoltEditorView(EditorView* state, double width, double height);

  EditorView* state() const { return state_; }
  void set_state(EditorView* state) { state_ = state; }

  // The edit-menu commands ("copy:", "paste:", "cut:", "selectAll:", "undo:", "redo:") and the
  // context menu's items: the selector name straight to the state.
  void perform_action(std::string_view selector_name);

  // The context menu: "Cut", "Copy", "Paste", a separator and "Select All"; none without a
  // state. Its items are never disabled; a read-only state drops what would edit.
  std::unique_ptr<QMenu> context_menu();

 public slots:
  // The application's Edit menu calls these on the focused widget, as on a text field.
  void undo() { perform_action("undo:"); }
  void redo() { perform_action("redo:"); }
  void cut() { perform_action("cut:"); }
  void copy() { perform_action("copy:"); }
  void paste() { perform_action("paste:"); }
  void selectAll() { perform_action("selectAll:"); }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  // Tab is text for the editor, never a move to the next widget; Control-Tab moves on (see
  // find_key_binding).
  bool focusNextPrevChild(bool) override { return false; }

 private:
  // Whether the key is the editor's: bound, typing text, or taken by the host.
  bool handles_key(const QKeyEvent& event) const;
  // The Key event of a key no binding takes, when the host takes it.
  std::optional<EditorEvent> host_key(const QKeyEvent& event) const;
  void insert_text(std::string_view text);
  void do_command_by_selector(std::string_view selector_name);
  void queue_pointer_event(EditorEventType type, QPointF at, int action, std::string_view handler);
  // Asks for the view's window to be made active when a modal dialog left no window active while
  // the view is its window's focus widget.
  void take_keys_back();
  // Queues Focus or Blur when whether the view takes keys (it has the focus and is shown) is
  // not what the host was last told; the first report is made when the view is first shown.
  void report_focus(bool focused);

  EditorView* state_ = nullptr;
  ClickCounter clicks_;
  std::optional<std::uint64_t> last_press_time_;
  std::optional<bool> reported_focus_;
};

// A new view of the given size showing state; it has no parent until the host embeds it.
KoltEditorView* create_editor_view(EditorView* state, double width, double height);

// Cuts the view off its state, takes it out of its parent and deletes it once control is back
// in the event loop (it may be inside one of its own handlers).
void detach_editor_view(QWidget* view);

}  // namespace zanfo::native_view::view
