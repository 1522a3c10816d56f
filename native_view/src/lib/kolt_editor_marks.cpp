// The interface's functions for decorations, find highlights, ghost text, line backgrounds,
// gutter marks, colours and the font.
#include "native_view/src/editor_view/record_reader.h"
#include "native_view/src/lib/editor_access.h"
#include "native_view/src/lib/kolt_editor.h"
#include "native_view/src/lib/native_numbers.h"
#include "native_view/src/text_renderer/marker_texts.h"

using namespace zanfo::native_view;

namespace {

// Stands in when the host sends the ghost text with an empty colour.
constexpr std::string_view kDefaultGhostColour = "#808080";

}  // namespace

void kolt_editor_render_decorations(KoltEditorHandle h, std::string_view decorationsJson) noexcept {
  with_editor_unchanged(h, [&](EditorView& e) {
    // The change is marked only when render_decorations answers true, hence the variant of
    // with_editor that does not mark by itself.
    if (e.render_decorations(json_list_or_empty(decorationsJson))) e.mark_changed();
  });
}

void kolt_editor_set_find_highlights(KoltEditorHandle h, std::string_view highlightsJson) noexcept {
  with_editor(h, [&](EditorView& e) {
    e.find_highlights.clear();
    // This return leaves only the lambda: with_editor still marks the change, so the removal of
    // the old highlights gets painted. Only these two spellings skip the reader; "[ ]" goes
    // through it.
    if (highlightsJson.empty() || highlightsJson == "[]") return;
    if (auto highlights = read_find_highlight_list(highlightsJson)) {
      e.find_highlights = std::move(*highlights);
    }
  });
}

void kolt_editor_clear_find_highlights(KoltEditorHandle h) noexcept {
  with_editor(h, [](EditorView& e) { e.find_highlights.clear(); });
}

void kolt_editor_render_ghost_text(KoltEditorHandle h, std::string_view text, double x, double y,
                                   std::string_view color) noexcept {
  with_editor(h, [&](EditorView& e) {
    e.render_ghost_text(text, color.empty() ? kDefaultGhostColour : color, x, y);
  });
}

void kolt_editor_set_line_background(KoltEditorHandle h, double lineNumber, double r, double g,
                                     double b, double a) noexcept {
  with_editor(h, [&](EditorView& e) {
    e.line_backgrounds[to_int32(lineNumber)] = Rgba{r, g, b, a};
  });
}

void kolt_editor_clear_line_backgrounds(KoltEditorHandle h) noexcept {
  with_editor(h, [](EditorView& e) { e.line_backgrounds.clear(); });
}

void kolt_editor_set_breakpoints(KoltEditorHandle h, std::string_view breakpointLines) noexcept {
  with_editor(h, [&](EditorView& e) {
    text_renderer::read_breakpoint_lines(breakpointLines, e.breakpoints);
    // The gutter marks ask for their redraw at once, whereas line backgrounds wait for the next
    // kolt_editor_invalidate.
    e.request_redraw();
  });
}

void kolt_editor_set_fold_ranges(KoltEditorHandle h, std::string_view foldRangeLines) noexcept {
  with_editor(h, [&](EditorView& e) {
    text_renderer::read_fold_range_lines(foldRangeLines, e.folds);
    e.request_redraw();
  });
}

void kolt_editor_set_line_diagnostics(KoltEditorHandle h,
                                      std::string_view diagnosticLines) noexcept {
  with_editor(h, [&](EditorView& e) {
    // One text fills both containers, so they have to be kept in step;
    // kolt_editor_clear_diagnostics empties the two together for the same reason.
    text_renderer::read_diagnostic_lines(diagnosticLines, e.diagnostics, e.diagnostic_severity);
    // An empty text is still read and marked as a change, but its repaint waits for
    // kolt_editor_invalidate.
    if (!diagnosticLines.empty()) e.request_redraw();
  });
}

void kolt_editor_clear_diagnostics(KoltEditorHandle h) noexcept {
  with_editor(h, [](EditorView& e) {
    e.diagnostics.clear();
    e.diagnostic_severity.clear();
    e.request_redraw();
  });
}

void kolt_editor_set_bg_color(KoltEditorHandle h, double r, double g, double b) noexcept {
  with_editor(h, [&](EditorView& e) {
    // The gutter takes the same background as the text, as the interface has no separate call for
    // it. Its foreground does have one, kolt_editor_set_gutter_fg_color.
    e.bg_color = e.gutter_bg_color = Rgb{r, g, b};
    e.request_redraw();
  });
}

void kolt_editor_set_fg_color(KoltEditorHandle h, double r, double g, double b) noexcept {
  with_editor(h, [&](EditorView& e) {
    e.fg_color = Rgb{r, g, b};
    e.request_redraw();
  });
}

void kolt_editor_set_gutter_fg_color(KoltEditorHandle h, double r, double g, double b) noexcept {
  with_editor(h, [&](EditorView& e) {
    e.gutter_fg_color = Rgb{r, g, b};
    e.request_redraw();
  });
}

void kolt_editor_set_cursor_color(KoltEditorHandle h, double r, double g, double b) noexcept {
  with_editor(h, [&](EditorView& e) {
    e.cursor_color = Rgb{r, g, b};
    e.request_redraw();
  });
}

void kolt_editor_set_selection_color(KoltEditorHandle h, double r, double g, double b,
                                     double a) noexcept {
  with_editor(h, [&](EditorView& e) {
    // Unlike the other colours set here, this one carries an alpha component.
    e.selection_color = Rgba{r, g, b, a};
    e.request_redraw();
  });
}

void kolt_editor_set_font(KoltEditorHandle h, std::string_view family, double size) noexcept {
  // Without a family the whole call is dropped, the size included, so the size cannot be changed
  // alone.
  if (family.empty()) return;
  with_editor(h, [&](EditorView& e) {
    // The whole set is rebuilt, and kolt_editor_measure_text reads from it, so widths the host
    // measured earlier no longer apply.
    e.fonts = FontSet(family, size);
    e.request_redraw();
  });
}

double kolt_editor_measure_text(KoltEditorHandle h, std::string_view text) noexcept {
  // Measures with the regular font of the current set. An unknown handle answers 0, the same as a
  // text without width.
  return answer_of(
      h, [&](const EditorView& e) { return text_renderer::measure_text(e.fonts.regular, text); });
}
