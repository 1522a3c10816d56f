// Native scrolling: a wheel step moves the current frame by itself, from the line cache, without
// waiting for the host. The distance moved adds up in scroll_delta, which the host reads on its
// next poll tick to scroll its own viewport; a line the cache lacks sets needs_lines.
#include <algorithm>
#include <cmath>

#include "native_view/src/editor_view/editor_view.h"

namespace zanfo::native_view {
namespace {

constexpr double kSmallestMove = 0.1;

}  // namespace

void EditorView::on_scroll(double dx, double dy) {
  if (!ts_mode) {
    EditorEvent event;
    event.x = dx;
    event.y = dy;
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
  const double content_height =
      total_lines > 0 ? lh * total_lines : lh * static_cast<double>(frame_lines.size());
  double delta = 0;
  if (content_height > height) {
    const double max_top = content_height - height;
    const RenderLine& first = frame_lines.front();
    const double top = lh * (static_cast<double>(first.line) - 1) - first.y;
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
    if (top == nullptr || top->line < 2 || !(top->y > 0)) break;
    const auto cached = line_cache.find(top->line - 1);
    if (cached == line_cache.end()) {
      needs_lines = true;
      break;
    }
    above.push_back(RenderLine{cached->second, top->y - lh, top->line - 1});
  }
  // Gathered first and put in front in one move, so a tall view costs no quadratic shifting.
  frame_lines.insert(frame_lines.begin(), std::make_move_iterator(above.rbegin()),
                     std::make_move_iterator(above.rend()));

  for (double added = 0; added < most; ++added) {
    if (frame_lines.empty()) break;
    const double next_y = frame_lines.back().y + lh;
    const std::int32_t last_line = frame_lines.back().line;
    if (!(next_y < height) || last_line >= total_lines) break;
    const auto cached = line_cache.find(last_line + 1);
    if (cached == line_cache.end()) {
      needs_lines = true;
      break;
    }
    frame_lines.push_back(RenderLine{cached->second, next_y, last_line + 1});
  }
}

}  // namespace zanfo::native_view
