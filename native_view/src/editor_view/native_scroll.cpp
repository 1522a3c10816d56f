// Native scrolling: a wheel step moves the current frame by itself, from the line cache, without
// waiting for the host. The distance moved adds up in scroll_delta, which the host reads on its
// next poll tick to scroll its own viewport; a line the cache lacks sets needs_lines.
#include <algorithm>
#include <cmath>
#include <optional>

#include "native_view/src/editor_view/editor_view.h"

namespace zanfo::native_view {
namespace {

constexpr double kSmallestMove = 0.1;

}  // namespace

void EditorView::on_scroll(double dx, double dy) {
  // The host scrolls sideways itself, so while the view scrolls vertically on its own the
  // sideways part still goes to the host.
  if (!ts_mode || dx != 0) {
    EditorEvent event;
    event.x = dx;
    event.y = ts_mode ? 0 : dy;
    event.type = static_cast<std::int32_t>(EditorEventType::Scroll);
    queue_event(event);
  }
  if (frame_lines.empty()) return;

  double lh = 0;
  if (line_height) {
    lh = *line_height;
  } else if (frame_lines.size() == 1) {
    lh = fonts.line_height;
  } else {
    lh = std::abs(frame_lines[1].y - frame_lines[0].y);
  }
  // The content is as tall as the rows of the lines that folding leaves shown.
  const double content_height =
      total_lines > 0 ? lh * static_cast<double>(hidden_lines.shown_up_to(total_lines))
                      : lh * static_cast<double>(frame_lines.size());
  double delta = 0;
  if (content_height > height) {
    const double max_top = content_height - height;
    const RenderLine& first = frame_lines.front();
    const double top = lh * static_cast<double>(hidden_lines.row_of(first.line)) - first.y;
    const double new_top = std::clamp(top - dy, 0.0, max_top);
    delta = top - new_top;
  }
  // Also stops for a NaN, which no comparison lets through.
  if (!(std::abs(delta) >= kSmallestMove)) return;

  scroll_frame(delta);
  if (lh > 1) refill_frame(lh);
  request_redraw();
  // The host's viewport follows with its next poll, which this asks for.
  wake_host();
}

// The extra cursors and the ghost text keep their places: the host sends them anew.
void EditorView::scroll_frame(double delta) {
  scroll_delta += delta;
  for (RenderLine& line : frame_lines)
    line.y += delta;
  if (primary_cursor) primary_cursor->y += delta;
  for (SelectionRegion& region : selections)
    region.y += delta;
  decorations.shift_y(delta);
}

void EditorView::refill_frame(double lh) {
  std::erase_if(frame_lines, [&](const RenderLine& line) {
    return !(line.y + lh > -lh && line.y < height + lh);
  });
  // The most lines added at each end; compared as a float, as a view may be absurdly tall.
  const double most = std::floor(height / lh) + 2;

  std::vector<RenderLine> above;
  for (double added = 0; added < most; ++added) {
    const RenderLine* top =
        above.empty() ? (frame_lines.empty() ? nullptr : &frame_lines.front()) : &above.back();
    if (top == nullptr || !(top->y > 0)) break;
    const std::optional<std::int32_t> previous = hidden_lines.shown_before(top->line);
    if (!previous) break;
    const auto cached = line_cache.find(*previous);
    if (cached == line_cache.end()) {
      needs_lines = true;
      break;
    }
    above.push_back(RenderLine{cached->second, top->y - lh, *previous});
  }
  // Gathered first and put in front in one move, so a tall view costs no quadratic shifting.
  frame_lines.insert(frame_lines.begin(), std::make_move_iterator(above.rbegin()),
                     std::make_move_iterator(above.rend()));

  for (double added = 0; added < most; ++added) {
    if (frame_lines.empty()) break;
    const double next_y = frame_lines.back().y + lh;
    if (!(next_y < height)) break;
    const std::optional<std::int32_t> next =
        hidden_lines.shown_after(frame_lines.back().line, total_lines);
    if (!next) break;
    const auto cached = line_cache.find(*next);
    if (cached == line_cache.end()) {
      needs_lines = true;
      break;
    }
    frame_lines.push_back(RenderLine{cached->second, next_y, *next});
  }
}

}  // namespace zanfo::native_view
