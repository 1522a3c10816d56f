#include "native_view/src/view/kolt_editor_view.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <string>
#include <utility>

#include "native_view/src/editor_view/editor_view.h"
#include "native_view/src/lib/crash_report.h"
#include "native_view/src/view/key_bindings.h"

namespace zanfo::native_view::view {
namespace {

// A line-based wheel reports lines; they become pixels at this rate, as on the platform the
// scrolling rules come from.
constexpr double kPixelsPerWheelLine = 10;
constexpr double kWheelNotch = 120;

std::string utf8_of(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Control characters are keys, not text: what Control-B or Escape carry is dropped.
bool is_typed_text(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text) {
    if (c.category() == QChar::Other_Control) return false;
  }
  return true;
}

// Control (without Alt, which with it can be AltGr) and Meta make a shortcut, never text.
bool modifiers_allow_text(Qt::KeyboardModifiers modifiers) {
  if (modifiers & Qt::MetaModifier) return false;
  return !(modifiers & Qt::ControlModifier) || (modifiers & Qt::AltModifier);
}

struct MenuItem {
  const char* title;
  std::string_view selector;
};

}  // namespace

KoltEditorView::KoltEditorView(EditorView* state, double width, double height) : state_(state) {
  setGeometry(0, 0, static_cast<int>(std::lround(std::isfinite(width) ? std::max(width, 0.0) : 0)),
              static_cast<int>(std::lround(std::isfinite(height) ? std::max(height, 0.0) : 0)));
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, true);
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  setCursor(Qt::IBeamCursor);
}

bool KoltEditorView::handles_key(const QKeyEvent& event) const {
  if (find_key_binding(event.key(), event.modifiers()) != nullptr) return true;
  if (modifiers_allow_text(event.modifiers()) && is_typed_text(event.text())) return true;
  return host_key(event).has_value();
}

std::optional<EditorEvent> KoltEditorView::host_key(const QKeyEvent& event) const {
  if (state_ == nullptr) return std::nullopt;
  std::optional<EditorEvent> key = key_event_for(event.key(), event.modifiers());
  if (!key || !state_->takes_key(*key)) return std::nullopt;
  return key;
}

bool KoltEditorView::event(QEvent* event) {
  // The editor's own keys are not taken away by the application's shortcuts while it has focus.
  if (event->type() == QEvent::ShortcutOverride && state_ != nullptr &&
      handles_key(*static_cast<QKeyEvent*>(event))) {
    event->accept();
    return true;
  }
  // A modal dialog over the window went. Looked at after the event loop's turn, once whoever
  // closed it has given the keys where they go next.
  if (event->type() == QEvent::WindowUnblocked) {
    QTimer::singleShot(0, this, &KoltEditorView::take_keys_back);
  }
  return QWidget::event(event);
}

// A window manager gives the keys back to the window a modal dialog stood over when the dialog
// goes; without one no window is active, so the keys reach this view while it shows no caret and
// the application's focus is nowhere. The view then asks for its window itself, and the focus-in
// that follows shows the caret.
void KoltEditorView::take_keys_back() {
  if (state_ == nullptr || !isVisible() || window()->focusWidget() != this) return;
  if (QApplication::activeWindow() != nullptr || QApplication::activeModalWidget() != nullptr ||
      QApplication::activePopupWidget() != nullptr) {
    return;
  }
  window()->activateWindow();
}

void KoltEditorView::keyPressEvent(QKeyEvent* event) {
  if (const KeyBinding* binding = find_key_binding(event->key(), event->modifiers())) {
    event->accept();
    switch (binding->route) {
      case KeyRoute::Quit:
        QCoreApplication::quit();
        return;
      case KeyRoute::Shortcut:
        perform_action(binding->selector);
        return;
      case KeyRoute::Selector:
        do_command_by_selector(binding->selector);
        return;
      case KeyRoute::Focus:
        // The window's own order decides where, as for Tab on any other widget.
        QWidget::focusNextPrevChild(binding->selector == kNextControl);
        return;
    }
  }
  if (modifiers_allow_text(event->modifiers()) && is_typed_text(event->text())) {
    event->accept();
    insert_text(utf8_of(event->text()));
    return;
  }
  // Any other key the host acts on goes to it as it is; the rest stays the application's.
  if (const std::optional<EditorEvent> key = host_key(*event)) {
    event->accept();
    crash_report::run_caught([&] { state_->queue_event(*key); }, [] { return "key_down"; });
    return;
  }
  event->ignore();
}

void KoltEditorView::inputMethodEvent(QInputMethodEvent* event) {
  // Only committed text is typed; the view shows no text being composed.
  if (!event->commitString().isEmpty()) insert_text(utf8_of(event->commitString()));
  event->accept();
}

QVariant KoltEditorView::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImEnabled) return state_ != nullptr;
  if (query == Qt::ImCursorRectangle && state_ != nullptr && state_->primary_cursor) {
    const PrimaryCursor& cursor = *state_->primary_cursor;
    return QRectF(cursor.x, cursor.y, 2, state_->fonts.line_height).toAlignedRect();
  }
  if (query == Qt::ImFont && state_ != nullptr) return state_->fonts.regular;
  return QWidget::inputMethodQuery(query);
}

void KoltEditorView::insert_text(std::string_view text) {
  if (state_ == nullptr || text.empty()) return;
  crash_report::run_caught([&] { state_->on_text_input(text); }, [] { return "insert_text"; });
}

void KoltEditorView::do_command_by_selector(std::string_view selector_name) {
  if (state_ == nullptr) return;
  crash_report::run_caught([&] { state_->on_action(selector_name); },
                           [&] { return crash_report::selector_label(selector_name); });
}

void KoltEditorView::perform_action(std::string_view selector_name) {
  if (state_ != nullptr && !selector_name.empty()) state_->on_action(selector_name);
}

void KoltEditorView::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  if (state_ == nullptr || event->button() != Qt::LeftButton) return;
  last_press_time_ = event->timestamp();
  const QPointF at = event->position();
  const QStyleHints* hints = QGuiApplication::styleHints();
  const int clicks = clicks_.press(event->timestamp(), at, hints->mouseDoubleClickInterval(),
                                   hints->mouseDoubleClickDistance());
  // Queued also while read-only: clicks move the cursor and select.
  queue_pointer_event(EditorEventType::MouseDown, at, clicks, "mouse_down");
}

// Platforms send a press before each double click, at the same moment, and the press already
// counted it; a double click that comes alone is taken as its press.
void KoltEditorView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (last_press_time_ && *last_press_time_ == event->timestamp()) {
    event->accept();
    return;
  }
  mousePressEvent(event);
}

void KoltEditorView::mouseMoveEvent(QMouseEvent* event) {
  if (state_ == nullptr || !(event->buttons() & Qt::LeftButton)) return;
  queue_pointer_event(EditorEventType::MouseDrag, event->position(), 0, "mouse_dragged");
}

// A failure while queueing is reported with the point and queues nothing.
void KoltEditorView::queue_pointer_event(EditorEventType type, QPointF at, int action,
                                         std::string_view handler) {
  crash_report::run_caught(
      [&] {
        EditorEvent queued;
        queued.x = at.x();
        queued.y = at.y();
        queued.type = static_cast<std::int32_t>(type);
        queued.action = action;
        state_->queue_event(queued);
      },
      [&] { return crash_report::point_label(handler, at.x(), at.y()); });
}

void KoltEditorView::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (state_ == nullptr) return;
  double dx = 0;
  double dy = 0;
  if (!event->pixelDelta().isNull()) {
    // Touchpads report exact distances, which pass unchanged.
    dx = event->pixelDelta().x();
    dy = event->pixelDelta().y();
  } else {
    const double lines = QApplication::wheelScrollLines();
    dx = event->angleDelta().x() / kWheelNotch * lines * kPixelsPerWheelLine;
    dy = event->angleDelta().y() / kWheelNotch * lines * kPixelsPerWheelLine;
  }
  // Shift turns a plain wheel sideways, as it does in other editors.
  if ((event->modifiers() & Qt::ShiftModifier) && dx == 0) std::swap(dx, dy);
  crash_report::run_caught([&] { state_->on_scroll(dx, dy); }, [] { return "scroll_wheel"; });
}

void KoltEditorView::paintEvent(QPaintEvent* event) {
  if (state_ == nullptr) return;
  // A new size is taken over when it is real (more than 1 px each way) and really new (more than
  // 1 px off), as the host compares sizes the same way.
  const double bounds_width = width();
  const double bounds_height = height();
  if (bounds_width > 1 && bounds_height > 1 &&
      (std::abs(bounds_width - state_->width) > 1 ||
       std::abs(bounds_height - state_->height) > 1)) {
    state_->width = bounds_width;
    state_->height = bounds_height;
    // The host lays the lines out anew for the size with its next poll.
    state_->wake_host();
  }
  QPainter painter(this);
  crash_report::run_caught([&] { state_->draw(painter, QRectF(event->rect())); },
                           [] { return "draw_rect"; });
}

void KoltEditorView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  report_focus(true);
}

void KoltEditorView::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  report_focus(false);
}

void KoltEditorView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  report_focus(hasFocus());
}

// A hidden view keeps the focus it had, but takes no keys and shows no caret until it is shown.
void KoltEditorView::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  report_focus(false);
}

void KoltEditorView::report_focus(bool focused) {
  if (state_ == nullptr) return;
  const bool takes_keys = focused && isVisible();
  if (reported_focus_ == takes_keys) return;
  reported_focus_ = takes_keys;
  EditorEvent event;
  event.type =
      static_cast<std::int32_t>(takes_keys ? EditorEventType::Focus : EditorEventType::Blur);
  state_->queue_event(event);
}

std::unique_ptr<QMenu> KoltEditorView::context_menu() {
  if (state_ == nullptr) return nullptr;
  auto menu = std::make_unique<QMenu>(this);
  const MenuItem items[] = {{"Cut", "cut:"},
                            {"Copy", "copy:"},
                            {"Paste", "paste:"},
                            {nullptr, {}},
                            {"Select All", "selectAll:"}};
  for (const MenuItem& item : items) {
    if (item.title == nullptr) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(QString::fromLatin1(item.title));
    const std::string selector(item.selector);
    connect(action, &QAction::triggered, this, [this, selector] { perform_action(selector); });
  }
  return menu;
}

void KoltEditorView::contextMenuEvent(QContextMenuEvent* event) {
  auto menu = context_menu();
  if (!menu) return;
  event->accept();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu.release()->popup(event->globalPos());
}

KoltEditorView* create_editor_view(EditorView* state, double width, double height) {
  return new KoltEditorView(state, width, height);
}

void detach_editor_view(QWidget* view) {
  if (view == nullptr) return;
  if (auto* editor_view = qobject_cast<KoltEditorView*>(view)) editor_view->set_state(nullptr);
  view->hide();
  view->setParent(nullptr);
  view->deleteLater();
}

}  // namespace zanfo::native_view::view
