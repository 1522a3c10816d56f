// The interface's functions for the event queue, sizes, modes, scrolling and platform services.
#include <QClipboard>
#include <QGuiApplication>
#include <utility>

#include "native_view/src/lib/editor_access.h"
#include "native_view/src/lib/kolt_editor.h"
#include "native_view/src/lib/native_numbers.h"
#include "native_view/src/text_renderer/utf8_text.h"

using namespace zanfo::native_view;

namespace {

// The event at index, or none when index is not below the number of queued events.
template <typename Field>
double event_field(KoltEditorHandle h, double index, Field field) {
  return answer_of(h, [&](const EditorView& e) -> double {
    const std::uint64_t at = to_uint64(index);
    if (at >= e.events.size()) return 0;
    return field(e.events[static_cast<std::size_t>(at)]);
  });
}

}  // namespace

double kolt_editor_pending_event_count(KoltEditorHandle h) noexcept {
  return answer_of(h, [](const EditorView& e) { return e.events.size(); });
}

double kolt_editor_get_event_type(KoltEditorHandle h, double index) noexcept {
  return event_field(h, index, [](const EditorEvent& event) { return event.type; });
}

double kolt_editor_get_event_char(KoltEditorHandle h, double index) noexcept {
  return event_field(h, index, [](const EditorEvent& event) { return event.character; });
}

double kolt_editor_get_event_action(KoltEditorHandle h, double index) noexcept {
  return event_field(h, index, [](const EditorEvent& event) { return event.action; });
}

double kolt_editor_get_event_x(KoltEditorHandle h, double index) noexcept {
  return event_field(h, index, [](const EditorEvent& event) { return event.x; });
}

double kolt_editor_get_event_y(KoltEditorHandle h, double index) noexcept {
  return event_field(h, index, [](const EditorEvent& event) { return event.y; });
}

void kolt_editor_clear_events(KoltEditorHandle h) noexcept {
  with_editor_unchanged(h, [](EditorView& e) { e.events.clear(); });
}

void kolt_editor_set_key_filter(KoltEditorHandle h, KoltKeyFilter filter) noexcept {
  with_editor_unchanged(h, [&](EditorView& e) { e.key_filter = std::move(filter); });
}

double kolt_editor_get_view_width(KoltEditorHandle h) noexcept {
  return answer_of(h, [](const EditorView& e) { return e.width; });
}

double kolt_editor_get_view_height(KoltEditorHandle h) noexcept {
  return answer_of(h, [](const EditorView& e) { return e.height; });
}

// Sent before every frame the host renders; the same width is no change.
void kolt_editor_set_gutter_width(KoltEditorHandle h, double width) noexcept {
  with_editor_unchanged(h, [&](EditorView& e) {
    if (e.gutter_width == width) return;
    e.gutter_width = width;
    e.mark_changed();
  });
}

void kolt_editor_set_read_only(KoltEditorHandle h, double flag) noexcept {
  with_editor_unchanged(h, [&](EditorView& e) { e.read_only = to_flag(flag); });
}

void kolt_editor_set_ts_mode(KoltEditorHandle h, double flag) noexcept {
  with_editor_unchanged(h, [&](EditorView& e) { e.ts_mode = to_flag(flag); });
}

// Scrolling is the view's own (wheel steps) or the host's (a new viewport); an offset from
// outside changes nothing.
void kolt_editor_scroll(KoltEditorHandle, double) noexcept {}

void kolt_editor_set_scroll_left(KoltEditorHandle h, double offset) noexcept {
  with_editor_unchanged(h, [&](EditorView& e) { e.set_scroll_left(offset); });
}

double kolt_editor_get_scroll_delta(KoltEditorHandle h) noexcept {
  return answer_of(h, [](const EditorView& e) { return e.scroll_delta; });
}

void kolt_editor_clear_scroll_delta(KoltEditorHandle h) noexcept {
  with_editor_unchanged(h, [](EditorView& e) { e.scroll_delta = 0; });
}

void kolt_editor_set_wake_handler(KoltEditorHandle h, KoltEditorWakeHandler handler,
                                  void* context) noexcept {
  with_editor_unchanged(h, [&](EditorView& e) { e.set_wake_handler(handler, context); });
}

namespace {

// The system clipboard; none without a GUI application.
QClipboard* system_clipboard() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return nullptr;
  return QGuiApplication::clipboard();
}

}  // namespace

// Writes the text as plain text. An empty text leaves the clipboard as it is.
void kolt_editor_copy_to_clipboard(KoltEditorHandle, std::string_view text) noexcept {
  if (text.empty()) return;
  if (QClipboard* clipboard = system_clipboard())
    clipboard->setText(text_renderer::qstring_of(text));
}

// Whatever program put it there; what UTF-8 cannot carry (a lone surrogate) arrives replaced, so
// the answer is always valid UTF-8.
std::string kolt_editor_clipboard_text(KoltEditorHandle) noexcept {
  QClipboard* clipboard = system_clipboard();
  if (clipboard == nullptr) return {};
  const QByteArray bytes = clipboard->text().toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

double kolt_editor_is_ios() noexcept {
  return 0;
}

double kolt_editor_poll_touch(KoltEditorHandle) noexcept {
  return 0;
}
