#include "editor/zorva/native_editor_ffi.h"

namespace zanfo::editor::zorva {

KoltEditorHandle NativeEditorFFI::create(double width, double height) {
  return kolt_editor_create(width, height);
}

void NativeEditorFFI::destroy(KoltEditorHandle h) {
  kolt_editor_destroy(h);
}

QWidget* NativeEditorFFI::nsview(KoltEditorHandle h) {
  return kolt_editor_nsview(h);
}

void NativeEditorFFI::attachToView(KoltEditorHandle h, QWidget* parentView) {
  kolt_editor_attach_to_view(h, parentView);
}

void NativeEditorFFI::beginFrame(KoltEditorHandle h) {
  kolt_editor_begin_frame(h);
}

void NativeEditorFFI::endFrame(KoltEditorHandle h) {
  kolt_editor_end_frame(h);
}

void NativeEditorFFI::cacheLine(KoltEditorHandle h, double lineNumber, std::string_view text,
                                std::string_view packedTokens) {
  kolt_editor_cache_line(h, lineNumber, text, packedTokens);
}

void NativeEditorFFI::renderLine(KoltEditorHandle h, double lineNumber, std::string_view text,
                                 std::string_view tokensJson, double y) {
  kolt_editor_render_line(h, lineNumber, text, tokensJson, y);
}

void NativeEditorFFI::setViewport(KoltEditorHandle h, double firstLine, double lastLine,
                                  double scrollTop, double totalLines, double lineHeight) {
  kolt_editor_set_viewport(h, firstLine, lastLine, scrollTop, totalLines, lineHeight);
}

void NativeEditorFFI::clearLineCache(KoltEditorHandle h) {
  kolt_editor_clear_line_cache(h);
}

double NativeEditorFFI::needsLines(KoltEditorHandle h) {
  return kolt_editor_needs_lines(h);
}

void NativeEditorFFI::invalidate(KoltEditorHandle h) {
  kolt_editor_invalidate(h);
}

void NativeEditorFFI::setCursor(KoltEditorHandle h, double x, double y, double style) {
  kolt_editor_set_cursor(h, x, y, style);
}

void NativeEditorFFI::setCursors(KoltEditorHandle h, std::string_view cursorsJson) {
  kolt_editor_set_cursors(h, cursorsJson);
}

void NativeEditorFFI::setSelection(KoltEditorHandle h, std::string_view selectionsJson) {
  kolt_editor_set_selection(h, selectionsJson);
}

void NativeEditorFFI::beginSelections(KoltEditorHandle h, double count) {
  kolt_editor_begin_selections(h, count);
}

void NativeEditorFFI::addSelectionRect(KoltEditorHandle h, double x, double y, double width,
                                       double height) {
  kolt_editor_add_selection_rect(h, x, y, width, height);
}

void NativeEditorFFI::renderDecorations(KoltEditorHandle h, std::string_view decorationsJson) {
  kolt_editor_render_decorations(h, decorationsJson);
}

void NativeEditorFFI::setFindHighlights(KoltEditorHandle h, std::string_view highlightsJson) {
  kolt_editor_set_find_highlights(h, highlightsJson);
}

void NativeEditorFFI::clearFindHighlights(KoltEditorHandle h) {
  kolt_editor_clear_find_highlights(h);
}

void NativeEditorFFI::renderGhostText(KoltEditorHandle h, std::string_view text, double x, double y,
                                      std::string_view color) {
  kolt_editor_render_ghost_text(h, text, x, y, color);
}

void NativeEditorFFI::setLineBackground(KoltEditorHandle h, double lineNumber, double r, double g,
                                        double b, double a) {
  kolt_editor_set_line_background(h, lineNumber, r, g, b, a);
}

void NativeEditorFFI::clearLineBackgrounds(KoltEditorHandle h) {
  kolt_editor_clear_line_backgrounds(h);
}

void NativeEditorFFI::setBreakpoints(KoltEditorHandle h, std::string_view breakpointLines) {
  kolt_editor_set_breakpoints(h, breakpointLines);
}

void NativeEditorFFI::setFoldRanges(KoltEditorHandle h, std::string_view foldRangeLines) {
  kolt_editor_set_fold_ranges(h, foldRangeLines);
}

void NativeEditorFFI::setLineDiagnostics(KoltEditorHandle h, std::string_view diagnosticLines) {
  kolt_editor_set_line_diagnostics(h, diagnosticLines);
}

void NativeEditorFFI::clearDiagnostics(KoltEditorHandle h) {
  kolt_editor_clear_diagnostics(h);
}

void NativeEditorFFI::setBgColor(KoltEditorHandle h, double r, double g, double b) {
  kolt_editor_set_bg_color(h, r, g, b);
}

void NativeEditorFFI::setFgColor(KoltEditorHandle h, double r, double g, double b) {
  kolt_editor_set_fg_color(h, r, g, b);
}

void NativeEditorFFI::setGutterFgColor(KoltEditorHandle h, double r, double g, double b) {
  kolt_editor_set_gutter_fg_color(h, r, g, b);
}

void NativeEditorFFI::setCursorColor(KoltEditorHandle h, double r, double g, double b) {
  kolt_editor_set_cursor_color(h, r, g, b);
}

void NativeEditorFFI::setSelectionColor(KoltEditorHandle h, double r, double g, double b,
                                        double a) {
  kolt_editor_set_selection_color(h, r, g, b, a);
}

void NativeEditorFFI::setFont(KoltEditorHandle h, std::string_view family, double size) {
  kolt_editor_set_font(h, family, size);
}

double NativeEditorFFI::measureText(KoltEditorHandle h, std::string_view text) {
  return kolt_editor_measure_text(h, text);
}

double NativeEditorFFI::pendingEventCount(KoltEditorHandle h) {
  return kolt_editor_pending_event_count(h);
}

double NativeEditorFFI::getEventType(KoltEditorHandle h, double index) {
  return kolt_editor_get_event_type(h, index);
}

double NativeEditorFFI::getEventChar(KoltEditorHandle h, double index) {
  return kolt_editor_get_event_char(h, index);
}

double NativeEditorFFI::getEventAction(KoltEditorHandle h, double index) {
  return kolt_editor_get_event_action(h, index);
}

double NativeEditorFFI::getEventX(KoltEditorHandle h, double index) {
  return kolt_editor_get_event_x(h, index);
}

double NativeEditorFFI::getEventY(KoltEditorHandle h, double index) {
  return kolt_editor_get_event_y(h, index);
}

void NativeEditorFFI::clearEvents(KoltEditorHandle h) {
  kolt_editor_clear_events(h);
}

double NativeEditorFFI::getViewWidth(KoltEditorHandle h) {
  return kolt_editor_get_view_width(h);
}

double NativeEditorFFI::getViewHeight(KoltEditorHandle h) {
  return kolt_editor_get_view_height(h);
}

void NativeEditorFFI::setGutterWidth(KoltEditorHandle h, double width) {
  kolt_editor_set_gutter_width(h, width);
}

void NativeEditorFFI::setReadOnly(KoltEditorHandle h, double flag) {
  kolt_editor_set_read_only(h, flag);
}

void NativeEditorFFI::setTsMode(KoltEditorHandle h, double flag) {
  kolt_editor_set_ts_mode(h, flag);
}

void NativeEditorFFI::scroll(KoltEditorHandle h, double offset) {
  kolt_editor_scroll(h, offset);
}

double NativeEditorFFI::getScrollDelta(KoltEditorHandle h) {
  return kolt_editor_get_scroll_delta(h);
}

void NativeEditorFFI::clearScrollDelta(KoltEditorHandle h) {
  kolt_editor_clear_scroll_delta(h);
}

void NativeEditorFFI::copyToClipboard(KoltEditorHandle h, std::string_view text) {
  kolt_editor_copy_to_clipboard(h, text);
}

double NativeEditorFFI::isIos() {
  return kolt_editor_is_ios();
}

double NativeEditorFFI::pollTouch(KoltEditorHandle h) {
  return kolt_editor_poll_touch(h);
}

}  // namespace zanfo::editor::zorva
