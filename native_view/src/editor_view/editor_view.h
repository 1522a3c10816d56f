#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "native_view/src/editor_view/decoration_list.h"
#include "native_view/src/editor_view/editor_event.h"
#include "native_view/src/editor_view/hidden_lines.h"
#include "native_view/src/editor_view/layout_cache.h"
#include "native_view/src/editor_view/line_content.h"
#include "native_view/src/editor_view/records.h"
#include "native_view/src/text_renderer/colour.h"
#include "native_view/src/text_renderer/font_set.h"
#include "native_view/src/text_renderer/marker_texts.h"

class QPainter;

namespace zanfo::native_view {

// One line of the current frame.
struct RenderLine {
  CachedLine content;
  double y = 0;           // top of the line in view pixels
  std::int32_t line = 0;  // counted from 1
};

struct PrimaryCursor {
  double x = 0;
  double y = 0;
  std::int32_t style = 0;  // a CursorStyle value
  friend bool operator==(const PrimaryCursor&, const PrimaryCursor&) = default;
};

struct GhostText {
  std::string text;
  double x = 0;
  double y = 0;
  Rgb colour;
};

// The whole state of one native editor view: the current frame, the cache of every line the
// host has sent, cursors, selections, marks, fonts, colours, the view's size and the queue of
// input events the host polls. Coordinates are view pixels with y downwards; line numbers count
// from 1. Everything runs on the main thread.
class EditorView {
 public:
  // Defaults: Menlo 14 (or its fallback), a dark palette, no lines, no view.
  EditorView(double width, double height);

  std::optional<PrimaryCursor> primary_cursor;
  std::optional<double> gutter_width;  // unset: computed when drawing
  std::optional<double> line_height;   // unset: the fonts' line height
  std::vector<RenderLine> frame_lines;
  std::vector<CursorData> extra_cursors;
  std::vector<SelectionRegion> selections;
  DecorationList decorations;
  std::vector<FindHighlight> find_highlights;
  std::vector<EditorEvent> events;
  std::optional<GhostText> ghost_text;
  std::unordered_map<std::int32_t, Rgba> line_backgrounds;
  std::unordered_map<std::int32_t, CachedLine> line_cache;
  text_renderer::DiagnosticMap diagnostics;
  text_renderer::SeverityMap diagnostic_severity;
  text_renderer::BreakpointSet breakpoints;
  text_renderer::FoldMap folds;
  FontSet fonts;
  QPointer<QWidget> view;
  QPointer<QWidget> parent_view;
  double width = 0;
  double height = 0;
  double scroll_delta = 0;
  // How far the host scrolled the lines sideways: the text area shows them from this x on.
  double scroll_left = 0;
  // The lines folding takes off the screen; the frame places the others row by row.
  HiddenLines hidden_lines;
  Rgb bg_color{0.118, 0.118, 0.118};
  Rgb gutter_bg_color{0.118, 0.118, 0.118};
  Rgb gutter_fg_color{0.525, 0.525, 0.525};
  Rgb fg_color{0.843, 0.843, 0.843};
  Rgba selection_color{0.153, 0.306, 0.482, 0.4};
  Rgb cursor_color{0.918, 0.918, 0.918};
  std::int32_t total_lines = 0;
  bool ts_mode = false;
  bool read_only = false;
  bool needs_lines = false;
  // Layouts of the lines and line numbers on screen, kept from one paint to the next; drawing
  // changes nothing else.
  mutable LineLayoutCache line_layouts;
  // Whether the host acts on a key press that no binding of the view takes (a Key event); unset,
  // the view leaves every such key to the application.
  std::function<bool(const EditorEvent&)> key_filter;
  mutable NumberLayoutCache number_layouts;

  // Empties what a frame sends anew: the cursors, the decorations and the ghost text; clears
  // needs_lines. The frame's lines, selections and find highlights stay until sent again.
  void begin_frame();

  // Caches the line with tokens from tokens_json (the fallback tokenizer's when that list is
  // empty and the text is not) and appends it to the frame at y; raises total_lines to line.
  void render_line(std::int32_t line, std::string_view text, std::string_view tokens_json,
                   double y);
  // Caches the line with the tokens, background and coloured part of a PackedTokens text; nothing
  // else changes.
  void cache_line_packed(std::int32_t line, std::string_view text, std::string_view packed_tokens);
  // Rebuilds the frame from the cache: the shown lines first to last at y = line_height x their
  // row - scroll_top; hidden lines and lines missing from the cache are left out.
  void set_viewport_range(std::int32_t first, std::int32_t last, std::int32_t total,
                          double scroll_top, double new_line_height);

  void render_ghost_text(std::string_view text, std::string_view color, double x, double y);
  // Appends the decorations of a JSON list; a text that does not read appends nothing. Answers
  // whether any was added.
  bool render_decorations(std::string_view json);

  // Input from the view: typed text, a responder selector, a wheel step.
  void on_text_input(std::string_view text);
  void on_action(std::string_view selector_name);
  // Whether the host takes the Key event, by key_filter.
  bool takes_key(const EditorEvent& key) const { return key_filter && key_filter(key); }
  void on_scroll(double dx, double dy);
  void queue_event(const EditorEvent& event) {
    events.push_back(event);
    wake_host();
  }

  // Called with its context whenever the host's next poll has something new to take: an event
  // queued, a new size taken over, the view scrolled by itself. Without one nobody is told.
  using WakeHandler = void (*)(void* context);
  void set_wake_handler(WakeHandler handler, void* context) {
    wake_handler_ = handler;
    wake_context_ = context;
  }
  void wake_host() const {
    if (wake_handler_ != nullptr) wake_handler_(wake_context_);
  }

  // Paints the whole frame; of dirty only the height is used. Changes nothing.
  void draw(QPainter& painter, const QRectF& dirty) const;

  // Asks the view to repaint on its next display pass.
  void request_redraw();
  // Notes a change of what is drawn, for redraw_if_changed.
  void mark_changed() { changed_since_paint_ = true; }
  // Asks for a repaint only when something drawn changed since the last paint: the host asks on
  // every poll tick, and a repaint of an unchanged frame would show nothing new.
  void redraw_if_changed() const;

  // The line height frames are laid out with: line_height when set, else the fonts'.
  double frame_line_height() const;
  // The sideways offset the host set; never negative.
  void set_scroll_left(double offset);

 private:
  mutable bool changed_since_paint_ = true;
  WakeHandler wake_handler_ = nullptr;
  void* wake_context_ = nullptr;

  void scroll_frame(double delta);
  void refill_frame(double lh);
};

}  // namespace zanfo::native_view
