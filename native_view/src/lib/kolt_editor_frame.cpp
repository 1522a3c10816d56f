// The interface's lifecycle, frame, line, cursor and selection functions.
#include <QApplication>
#include <algorithm>
#include <mutex>

#include "native_view/src/editor_view/record_reader.h"
#include "native_view/src/lib/crash_report.h"
#include "native_view/src/lib/editor_access.h"
#include "native_view/src/lib/kolt_editor.h"
#include "native_view/src/lib/native_numbers.h"
#include "native_view/src/view/kolt_editor_view.h"

using namespace zanfo::native_view;

namespace {

// Room is reserved for the announced selections only up to this many: the count is the host's
// word, and reserving is only a saving.
constexpr std::uint64_t kMostReservedSelections = 1 << 16;

}  // namespace

// Returns None, which is 0, when no QApplication exists. Handles in live_editors start at 1, so a
// host that passes this one on gets the answers of an unknown handle.
KoltEditorHandle kolt_editor_create(double width, double height) noexcept {
  // Widgets need the application object; without one there is nothing to show.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    return KoltEditorHandle::None;
  }
  // Installed once per process, however many editors follow. It comes after the application check,
  // so a refused call does not use up the flag.
  static std::once_flag crash_handler_installed;
  std::call_once(crash_handler_installed, crash_report::install_crash_handler);

  auto editor = std::make_unique<EditorView>(width, height);
  // Taken before the move below empties the unique_ptr. Moving the owner does not move the
  // EditorView, so the pointer the view keeps stays valid while the registry holds the editor.
  EditorView* state = editor.get();
  // The state refers to its view through a guarded pointer, as the host may delete the widget
  // with its own parent; kolt_editor_destroy deletes it otherwise.
  state->view = view::create_editor_view(state, width, height);
  return live_editors::add(std::move(editor));
}

void kolt_editor_destroy(KoltEditorHandle h) noexcept {
  // Taken out of the registry first, so the handle finds nothing while the view is being detached,
  // and a second destroy returns at the check below. The local owner keeps the state alive until
  // detach_editor_view has returned.
  std::unique_ptr<EditorView> editor = live_editors::remove(h);
  if (!editor) return;
  view::detach_editor_view(editor->view);
}

QWidget* kolt_editor_nsview(KoltEditorHandle h) noexcept {
  const EditorView* editor = live_editors::find(h);
  // The guarded pointer reads as null once the widget is deleted, so a live handle can still
  // answer null here.
  return editor == nullptr ? nullptr : editor->view.data();
}

void kolt_editor_attach_to_view(KoltEditorHandle h, QWidget* parentView) noexcept {
  with_editor_unchanged(h, [&](EditorView& e) {
    e.parent_view = parentView;
    // A null parent is only recorded: the view keeps the parent and geometry it has.
    if (parentView == nullptr || e.view == nullptr) return;
    // QWidget::setParent hides the widget, so show() has to follow. The parent's rect() starts at
    // 0,0 in its own coordinates, which makes the view fill it.
    e.view->setParent(parentView);
    e.view->setGeometry(parentView->rect());
    e.view->show();
  });
}

void kolt_editor_begin_frame(KoltEditorHandle h) noexcept {
  with_editor(h, [](EditorView& e) { e.begin_frame(); });
}

void kolt_editor_end_frame(KoltEditorHandle h) noexcept {
  // Asks for the redraw directly instead of leaving it to the next kolt_editor_invalidate.
  with_editor(h, [](EditorView& e) { e.request_redraw(); });
}

void kolt_editor_cache_line(KoltEditorHandle h, double lineNumber, std::string_view text,
                            std::string_view packedTokens) noexcept {
  with_editor(
      h, [&](EditorView& e) { e.cache_line_packed(to_int32(lineNumber), text, packedTokens); });
}

void kolt_editor_render_line(KoltEditorHandle h, double lineNumber, std::string_view text,
                             std::string_view tokensJson, double y) noexcept {
  with_editor(h, [&](EditorView& e) {
    // The line number is cut to an integer (12.9 becomes 12), while y keeps its fraction.
    e.render_line(to_int32(lineNumber), text, json_list_or_empty(tokensJson), y);
  });
}

void kolt_editor_set_viewport(KoltEditorHandle h, double firstLine, double lastLine,
                              double scrollTop, double totalLines, double lineHeight) noexcept {
  with_editor(h, [&](EditorView& e) {
    // The argument order differs from the interface: totalLines moves ahead of scrollTop, behind
    // the other two line numbers.
    e.set_viewport_range(to_int32(firstLine), to_int32(lastLine), to_int32(totalLines), scrollTop,
                         lineHeight);
  });
}

void kolt_editor_clear_line_cache(KoltEditorHandle h) noexcept {
  with_editor(h, [](EditorView& e) { e.line_cache.clear(); });
}

void kolt_editor_set_hidden_lines(KoltEditorHandle h, std::string_view hiddenLineRuns) noexcept {
  with_editor(h, [&](EditorView& e) { e.hidden_lines.read(hiddenLineRuns); });
}

double kolt_editor_needs_lines(KoltEditorHandle h) noexcept {
  return answer_of(h, [](const EditorView& e) { return from_flag(e.needs_lines); });
}

void kolt_editor_invalidate(KoltEditorHandle h) noexcept {
  // Must not go through with_editor: that would mark a change after each call, and the next
  // invalidate would repaint with nothing new to show.
  with_editor_unchanged(h, [](const EditorView& e) { e.redraw_if_changed(); });
}

// The host puts the cursor in place on every poll tick; the same place is no change.
void kolt_editor_set_cursor(KoltEditorHandle h, double x, double y, double style) noexcept {
  with_editor_unchanged(h, [&](EditorView& e) {
    // The style is truncated before the comparison, so 1.2 and 1.9 count as the same cursor.
    const PrimaryCursor cursor{x, y, to_int32(style)};
    if (e.primary_cursor && *e.primary_cursor == cursor) return;
    e.primary_cursor = cursor;
    e.mark_changed();
  });
}

void kolt_editor_set_cursors(KoltEditorHandle h, std::string_view cursorsJson) noexcept {
  with_editor(h, [&](EditorView& e) {
    // Emptied before reading, so a list the reader gives no result for leaves no extra cursors
    // instead of the old ones.
    e.extra_cursors.clear();
    if (auto cursors = read_cursor_list(json_list_or_empty(cursorsJson))) {
      e.extra_cursors = std::move(*cursors);
    }
  });
}

void kolt_editor_set_selection(KoltEditorHandle h, std::string_view selectionsJson) noexcept {
  with_editor(h, [&](EditorView& e) {
    // As with the extra cursors, text that cannot be read ends with no selections. This list is
    // shared with kolt_editor_begin_selections and kolt_editor_add_selection_rect.
    e.selections.clear();
    if (auto regions = read_selection_list(json_list_or_empty(selectionsJson))) {
      e.selections = std::move(*regions);
    }
  });
}

void kolt_editor_begin_selections(KoltEditorHandle h, double count) noexcept {
  with_editor(h, [&](EditorView& e) {
    e.selections.clear();
    // A count of 1000000 reserves 65536 places, and further rectangles grow the vector as usual.
    // An uncapped reserve could throw, which in a noexcept function ends the process.
    e.selections.reserve(
        static_cast<std::size_t>(std::min(to_uint64(count), kMostReservedSelections)));
  });
}

void kolt_editor_add_selection_rect(KoltEditorHandle h, double x, double y, double width,
                                    double height) noexcept {
  with_editor(h, [&](EditorView& e) {
    // Appends to whatever is there, so kolt_editor_begin_selections has to come first or the
    // rectangles join the previous set.
    e.selections.push_back(SelectionRegion{x, y, width, height});
  });
}
