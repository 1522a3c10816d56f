#pragma once

// The function interface of the native editor view: the only way a host reaches it. Every
// function runs on the main thread. Numbers cross it as 64-bit floats: line numbers and the
// cursor style are truncated to signed 32-bit integers (saturating, NaN is 0), counts and event
// indexes to unsigned 64-bit ones (negative and NaN are 0), and a flag is on when greater than
// 0.5; booleans are answered as 0 or 1. A text is UTF-8 bytes; an absent text (a view without
// data) reads as the empty text, and nothing keeps a text after the call returns.
//
// A handle names one live editor from kolt_editor_create until kolt_editor_destroy and is never
// given out again. Every function checks it: a handle that is 0, unknown or destroyed does
// nothing and answers 0 (or no view).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "native_view/src/editor_view/editor_event.h"
#include "native_view/src/editor_view/records.h"

class QWidget;

enum class KoltEditorHandle : std::uint64_t { None = 0 };

// Answers whether the host acts on a key press the view has no binding for, given as the Key
// event the view would queue for it; asked while the key is delivered, so that a key the host
// does not take stays the application's (its window shortcuts).
using KoltKeyFilter = std::function<bool(const zanfo::native_view::EditorEvent&)>;

// Lifecycle. The view has no parent until the host embeds it (kolt_editor_nsview) or attaches it.
KoltEditorHandle kolt_editor_create(double width, double height) noexcept;
void kolt_editor_destroy(KoltEditorHandle h) noexcept;
QWidget* kolt_editor_nsview(KoltEditorHandle h) noexcept;
void kolt_editor_attach_to_view(KoltEditorHandle h, QWidget* parentView) noexcept;

// Frames and lines. A frame opens with begin_frame (cursors, decorations and ghost text emptied,
// needs_lines cleared) and closes with end_frame (a redraw); lines, selections and find
// highlights stay until sent again, the line cache until cleared.
void kolt_editor_begin_frame(KoltEditorHandle h) noexcept;
void kolt_editor_end_frame(KoltEditorHandle h) noexcept;
void kolt_editor_cache_line(KoltEditorHandle h, double lineNumber, std::string_view text,
                            std::string_view packedTokens) noexcept;
void kolt_editor_render_line(KoltEditorHandle h, double lineNumber, std::string_view text,
                             std::string_view tokensJson, double y) noexcept;
void kolt_editor_set_viewport(KoltEditorHandle h, double firstLine, double lastLine,
                              double scrollTop, double totalLines, double lineHeight) noexcept;
void kolt_editor_clear_line_cache(KoltEditorHandle h) noexcept;
// HiddenLineRuns: the lines folding takes off the screen, "first:last" or "line" entries (from 1)
// separated by "\n"; each call replaces the last. The next viewport, and native scrolling, place
// the other lines row by row and leave these out.
void kolt_editor_set_hidden_lines(KoltEditorHandle h, std::string_view hiddenLineRuns) noexcept;
double kolt_editor_needs_lines(KoltEditorHandle h) noexcept;
void kolt_editor_invalidate(KoltEditorHandle h) noexcept;

// Cursors and selections.
void kolt_editor_set_cursor(KoltEditorHandle h, double x, double y, double style) noexcept;
void kolt_editor_set_cursors(KoltEditorHandle h, std::string_view cursorsJson) noexcept;
void kolt_editor_set_selection(KoltEditorHandle h, std::string_view selectionsJson) noexcept;
void kolt_editor_begin_selections(KoltEditorHandle h, double count) noexcept;
void kolt_editor_add_selection_rect(KoltEditorHandle h, double x, double y, double width,
                                    double height) noexcept;

// Decorations, find highlights, ghost text and line backgrounds.
void kolt_editor_render_decorations(KoltEditorHandle h, std::string_view decorationsJson) noexcept;
void kolt_editor_set_find_highlights(KoltEditorHandle h, std::string_view highlightsJson) noexcept;
void kolt_editor_clear_find_highlights(KoltEditorHandle h) noexcept;
void kolt_editor_render_ghost_text(KoltEditorHandle h, std::string_view text, double x, double y,
                                   std::string_view color) noexcept;
void kolt_editor_set_line_background(KoltEditorHandle h, double lineNumber, double r, double g,
                                     double b, double a) noexcept;
void kolt_editor_clear_line_backgrounds(KoltEditorHandle h) noexcept;

// Gutter marks; each call replaces the whole set from its text.
void kolt_editor_set_breakpoints(KoltEditorHandle h, std::string_view breakpointLines) noexcept;
void kolt_editor_set_fold_ranges(KoltEditorHandle h, std::string_view foldRangeLines) noexcept;
void kolt_editor_set_line_diagnostics(KoltEditorHandle h,
                                      std::string_view diagnosticLines) noexcept;
void kolt_editor_clear_diagnostics(KoltEditorHandle h) noexcept;

// Colours (components from 0 to 1) and the font.
void kolt_editor_set_bg_color(KoltEditorHandle h, double r, double g, double b) noexcept;
void kolt_editor_set_fg_color(KoltEditorHandle h, double r, double g, double b) noexcept;
void kolt_editor_set_gutter_fg_color(KoltEditorHandle h, double r, double g, double b) noexcept;
void kolt_editor_set_cursor_color(KoltEditorHandle h, double r, double g, double b) noexcept;
void kolt_editor_set_selection_color(KoltEditorHandle h, double r, double g, double b,
                                     double a) noexcept;
void kolt_editor_set_font(KoltEditorHandle h, std::string_view family, double size) noexcept;
double kolt_editor_measure_text(KoltEditorHandle h, std::string_view text) noexcept;

// The queue of input events, read by index (reading removes nothing).
double kolt_editor_pending_event_count(KoltEditorHandle h) noexcept;
double kolt_editor_get_event_type(KoltEditorHandle h, double index) noexcept;
double kolt_editor_get_event_char(KoltEditorHandle h, double index) noexcept;
double kolt_editor_get_event_action(KoltEditorHandle h, double index) noexcept;
double kolt_editor_get_event_x(KoltEditorHandle h, double index) noexcept;
double kolt_editor_get_event_y(KoltEditorHandle h, double index) noexcept;
void kolt_editor_clear_events(KoltEditorHandle h) noexcept;
// Key presses no binding of the view takes are queued as Key events when the filter takes them;
// without a filter (or with an empty one) none is.
void kolt_editor_set_key_filter(KoltEditorHandle h, KoltKeyFilter filter) noexcept;

// Sizes, modes and scrolling.
double kolt_editor_get_view_width(KoltEditorHandle h) noexcept;
double kolt_editor_get_view_height(KoltEditorHandle h) noexcept;
void kolt_editor_set_gutter_width(KoltEditorHandle h, double width) noexcept;
void kolt_editor_set_read_only(KoltEditorHandle h, double flag) noexcept;
void kolt_editor_set_ts_mode(KoltEditorHandle h, double flag) noexcept;
void kolt_editor_scroll(KoltEditorHandle h, double offset) noexcept;
// How far the host scrolled the lines sideways, in pixels (not a number or below 0 is 0): the
// lines, their find matches and messages are drawn that much further left, clipped at the
// gutter, which stays put. Cursors, selections and the ghost text come placed by the host.
void kolt_editor_set_scroll_left(KoltEditorHandle h, double offset) noexcept;
double kolt_editor_get_scroll_delta(KoltEditorHandle h) noexcept;
void kolt_editor_clear_scroll_delta(KoltEditorHandle h) noexcept;

// The host's wake-up: the view calls handler with context whenever it queues an input event,
// takes over a new size or scrolls by itself, so that the host polls at once instead of on a
// timer. A null handler stops the calls. The handler runs inside the view's event handling and
// must not call back into the view.
using KoltEditorWakeHandler = void (*)(void* context);
void kolt_editor_set_wake_handler(KoltEditorHandle h, KoltEditorWakeHandler handler,
                                  void* context) noexcept;

// Platform services and queries; these ignore their handle.
void kolt_editor_copy_to_clipboard(KoltEditorHandle h, std::string_view text) noexcept;
// The system clipboard's plain text as UTF-8; empty when it holds none.
std::string kolt_editor_clipboard_text(KoltEditorHandle h) noexcept;
double kolt_editor_is_ios() noexcept;
double kolt_editor_poll_touch(KoltEditorHandle h) noexcept;
