/*
 * Generates code for the native view's functions from a single macro list: the caller passes a
 * macro as X, and the list expands to one use of it per function. Each X picks the fields it needs
 * and ignores the rest. Parameters and arguments stand in parentheses so that their commas do not
 * split them into further macro arguments. Every line of the list but the last must end in a
 * backslash, and comments inside it must use the block form, because a line comment would swallow
 * all the continued lines after it. Every entry except create and isIos takes the handle first.
 */
#pragma once

#include <string>
#include <string_view>

#include "native_view/src/lib/kolt_editor.h"

// The native view's function interface as one list, from which the host's interface object, the
// forwarding to the real view and the call recorder are all made, so the three can never
// disagree on a name or an argument. One entry per kolt_editor_* function, in the order of its
// header:
//   X(result, method, native function, recorder, (parameters), (arguments))
// where recorder is LOGGED when the call recorder only logs the call (and answers nothing) and
// ANSWERED when it also answers or changes what it scripts for the view.
// clang-format off
#define ZANFO_EDITOR_FFI_METHODS(X) \
  /* Lifecycle */ \
  X(KoltEditorHandle, create, kolt_editor_create, ANSWERED, \
    (double width, double height), (width, height)) \
  X(void, destroy, kolt_editor_destroy, ANSWERED, \
    (KoltEditorHandle h), (h)) \
  X(QWidget*, nsview, kolt_editor_nsview, ANSWERED, \
    (KoltEditorHandle h), (h)) \
  X(void, attachToView, kolt_editor_attach_to_view, LOGGED, \
    (KoltEditorHandle h, QWidget* parentView), (h, parentView)) \
  /* Frames and lines */ \
  X(void, beginFrame, kolt_editor_begin_frame, ANSWERED, \
    (KoltEditorHandle h), (h)) \
  X(void, endFrame, kolt_editor_end_frame, LOGGED, \
    (KoltEditorHandle h), (h)) \
  X(void, cacheLine, kolt_editor_cache_line, LOGGED, \
    (KoltEditorHandle h, double lineNumber, std::string_view text, \
     std::string_view packedTokens), \
    (h, lineNumber, text, packedTokens)) \
  X(void, renderLine, kolt_editor_render_line, LOGGED, \
    (KoltEditorHandle h, double lineNumber, std::string_view text, std::string_view tokensJson, \
     double y), \
    (h, lineNumber, text, tokensJson, y)) \
  X(void, setViewport, kolt_editor_set_viewport, LOGGED, \
    (KoltEditorHandle h, double firstLine, double lastLine, double scrollTop, \
     double totalLines, double lineHeight), \
    (h, firstLine, lastLine, scrollTop, totalLines, lineHeight)) \
  X(void, clearLineCache, kolt_editor_clear_line_cache, LOGGED, \
    (KoltEditorHandle h), (h)) \
  X(void, setHiddenLines, kolt_editor_set_hidden_lines, LOGGED, \
    (KoltEditorHandle h, std::string_view hiddenLineRuns), (h, hiddenLineRuns)) \
  X(double, needsLines, kolt_editor_needs_lines, ANSWERED, \
    (KoltEditorHandle h), (h)) \
  X(void, invalidate, kolt_editor_invalidate, LOGGED, \
    (KoltEditorHandle h), (h)) \
  /* Cursors and selections */ \
  X(void, setCursor, kolt_editor_set_cursor, LOGGED, \
    (KoltEditorHandle h, double x, double y, double style), (h, x, y, style)) \
  X(void, setCursors, kolt_editor_set_cursors, LOGGED, \
    (KoltEditorHandle h, std::string_view cursorsJson), (h, cursorsJson)) \
  X(void, setSelection, kolt_editor_set_selection, LOGGED, \
    (KoltEditorHandle h, std::string_view selectionsJson), (h, selectionsJson)) \
  X(void, beginSelections, kolt_editor_begin_selections, LOGGED, \
    (KoltEditorHandle h, double count), (h, count)) \
  X(void, addSelectionRect, kolt_editor_add_selection_rect, LOGGED, \
    (KoltEditorHandle h, double x, double y, double width, double height), \
    (h, x, y, width, height)) \
  /* Decorations, find highlights, ghost text and line backgrounds */ \
  X(void, renderDecorations, kolt_editor_render_decorations, LOGGED, \
    (KoltEditorHandle h, std::string_view decorationsJson), (h, decorationsJson)) \
  X(void, setFindHighlights, kolt_editor_set_find_highlights, LOGGED, \
    (KoltEditorHandle h, std::string_view highlightsJson), (h, highlightsJson)) \
  X(void, clearFindHighlights, kolt_editor_clear_find_highlights, LOGGED, \
    (KoltEditorHandle h), (h)) \
  X(void, renderGhostText, kolt_editor_render_ghost_text, LOGGED, \
    (KoltEditorHandle h, std::string_view text, double x, double y, std::string_view color), \
    (h, text, x, y, color)) \
  X(void, setLineBackground, kolt_editor_set_line_background, LOGGED, \
    (KoltEditorHandle h, double lineNumber, double r, double g, double b, double a), \
    (h, lineNumber, r, g, b, a)) \
  X(void, clearLineBackgrounds, kolt_editor_clear_line_backgrounds, LOGGED, \
    (KoltEditorHandle h), (h)) \
  /* Gutter marks */ \
  X(void, setBreakpoints, kolt_editor_set_breakpoints, LOGGED, \
    (KoltEditorHandle h, std::string_view breakpointLines), (h, breakpointLines)) \
  X(void, setFoldRanges, kolt_editor_set_fold_ranges, LOGGED, \
    (KoltEditorHandle h, std::string_view foldRangeLines), (h, foldRangeLines)) \
  X(void, setLineDiagnostics, kolt_editor_set_line_diagnostics, LOGGED, \
    (KoltEditorHandle h, std::string_view diagnosticLines), (h, diagnosticLines)) \
  X(void, clearDiagnostics, kolt_editor_clear_diagnostics, LOGGED, \
    (KoltEditorHandle h), (h)) \
  /* Colours and the font */ \
  X(void, setBgColor, kolt_editor_set_bg_color, LOGGED, \
    (KoltEditorHandle h, double r, double g, double b), (h, r, g, b)) \
  X(void, setFgColor, kolt_editor_set_fg_color, LOGGED, \
    (KoltEditorHandle h, double r, double g, double b), (h, r, g, b)) \
  X(void, setGutterFgColor, kolt_editor_set_gutter_fg_color, LOGGED, \
    (KoltEditorHandle h, double r, double g, double b), (h, r, g, b)) \
  X(void, setCursorColor, kolt_editor_set_cursor_color, LOGGED, \
    (KoltEditorHandle h, double r, double g, double b), (h, r, g, b)) \
  X(void, setSelectionColor, kolt_editor_set_selection_color, LOGGED, \
    (KoltEditorHandle h, double r, double g, double b, double a), (h, r, g, b, a)) \
  X(void, setFont, kolt_editor_set_font, LOGGED, \
    (KoltEditorHandle h, std::string_view family, double size), (h, family, size)) \
  X(double, measureText, kolt_editor_measure_text, ANSWERED, \
    (KoltEditorHandle h, std::string_view text), (h, text)) \
  /* The queue of input events, read by index */ \
  X(double, pendingEventCount, kolt_editor_pending_event_count, ANSWERED, \
    (KoltEditorHandle h), (h)) \
  X(double, getEventType, kolt_editor_get_event_type, ANSWERED, \
    (KoltEditorHandle h, double index), (h, index)) \
  X(double, getEventChar, kolt_editor_get_event_char, ANSWERED, \
    (KoltEditorHandle h, double index), (h, index)) \
  X(double, getEventAction, kolt_editor_get_event_action, ANSWERED, \
    (KoltEditorHandle h, double index), (h, index)) \
  X(double, getEventX, kolt_editor_get_event_x, ANSWERED, \
    (KoltEditorHandle h, double index), (h, index)) \
  X(double, getEventY, kolt_editor_get_event_y, ANSWERED, \
    (KoltEditorHandle h, double index), (h, index)) \
  X(void, clearEvents, kolt_editor_clear_events, ANSWERED, \
    (KoltEditorHandle h), (h)) \
  X(void, setKeyFilter, kolt_editor_set_key_filter, ANSWERED, \
    (KoltEditorHandle h, KoltKeyFilter filter), (h, filter)) \
  /* Sizes, modes and scrolling */ \
  X(double, getViewWidth, kolt_editor_get_view_width, ANSWERED, \
    (KoltEditorHandle h), (h)) \
  X(double, getViewHeight, kolt_editor_get_view_height, ANSWERED, \
    (KoltEditorHandle h), (h)) \
  X(void, setGutterWidth, kolt_editor_set_gutter_width, LOGGED, \
    (KoltEditorHandle h, double width), (h, width)) \
  X(void, setReadOnly, kolt_editor_set_read_only, LOGGED, \
    (KoltEditorHandle h, double flag), (h, flag)) \
  X(void, setTsMode, kolt_editor_set_ts_mode, LOGGED, \
    (KoltEditorHandle h, double flag), (h, flag)) \
  X(void, scroll, kolt_editor_scroll, LOGGED, \
    (KoltEditorHandle h, double offset), (h, offset)) \
  X(void, setScrollLeft, kolt_editor_set_scroll_left, LOGGED, \
    (KoltEditorHandle h, double offset), (h, offset)) \
  X(double, getScrollDelta, kolt_editor_get_scroll_delta, ANSWERED, \
    (KoltEditorHandle h), (h)) \
  X(void, clearScrollDelta, kolt_editor_clear_scroll_delta, ANSWERED, \
    (KoltEditorHandle h), (h)) \
  X(void, setWakeHandler, kolt_editor_set_wake_handler, ANSWERED, \
    (KoltEditorHandle h, KoltEditorWakeHandler handler, void* context), (h, handler, context)) \
  /* Platform services and queries */ \
  X(void, copyToClipboard, kolt_editor_copy_to_clipboard, ANSWERED, \
    (KoltEditorHandle h, std::string_view text), (h, text)) \
  X(std::string, clipboardText, kolt_editor_clipboard_text, ANSWERED, \
    (KoltEditorHandle h), (h)) \
  X(double, isIos, kolt_editor_is_ios, ANSWERED, \
    (), ()) \
  X(double, pollTouch, kolt_editor_poll_touch, ANSWERED, \
    (KoltEditorHandle h), (h))
// clang-format on

// The arguments of an entry without their parentheses.
#define ZANFO_FFI_UNPARENTHESISED(...) __VA_ARGS__

// A declaration of the interface, and of an implementation of it.
#define ZANFO_FFI_PURE_METHOD(result, method, native, recorder, params, args) \
  virtual result method params = 0;
// For setFont this expands to "void setFont(KoltEditorHandle h, std::string_view family, double
// size) override;". The three unused parameters must stay, since the list passes six arguments to
// whatever macro it is given. The semicolon belongs to the macro because the list puts nothing
// between its entries. It fits only inside a class derived from EditorFFI: override makes the
// compiler reject a method that matches no virtual one there. It only declares, so a new list
// entry also needs a definition in each class that uses this macro.
#define ZANFO_FFI_OVERRIDE(result, method, native, recorder, params, args) \
  result method params override;
