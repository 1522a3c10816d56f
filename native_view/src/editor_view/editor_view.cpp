/*
 * Fills the line cache, lays cached lines out as the frame and turns input into queued events.
 * Lines reach the frame by two routes: render_line caches and places a line at once, while
 * cache_line_packed only stores it until set_viewport_range picks it up. Input goes through
 * queue_event, which also wakes the host. Repaints on a poll rest on a changed flag.
 */
#include "native_view/src/editor_view/editor_view.h"

#include <algorithm>
#include <cmath>

#include "base/utf8.h"
#include "native_view/src/editor_view/record_reader.h"
#include "native_view/src/text_renderer/packed_tokens.h"
#include "native_view/src/tokenizer/fallback_tokenizer.h"

namespace zanfo::native_view {
namespace {

constexpr std::size_t kFrameRoom = 64;

}  // namespace

EditorView::EditorView(double width, double height)
    : fonts("Menlo", 14), width(width), height(height) {
  frame_lines.reserve(kFrameRoom);
}

void EditorView::begin_frame() {
  primary_cursor.reset();
  extra_cursors.clear();
  decorations.clear();
  ghost_text.reset();
  needs_lines = false;
}

void EditorView::render_line(std::int32_t line, std::string_view text, std::string_view tokens_json,
                             double y) {
  std::vector<RenderToken> tokens;
  // A list that fails to read leaves tokens empty, just as an empty list does, so both cases go on
  // to the fallback tokenizer.
  if (auto read = read_render_token_list(tokens_json)) tokens = std::move(*read);
  if (tokens.empty() && !text.empty()) tokens = tokenizer::tokenize_line(text);
  CachedLine content = make_line_content(std::string(text), {std::move(tokens), {}, {}});
  total_lines = std::max(total_lines, line);
  line_cache[line] = content;
  frame_lines.push_back(RenderLine{std::move(content), y, line});
  needs_lines = false;
}

void EditorView::cache_line_packed(std::int32_t line, std::string_view text,
                                   std::string_view packed_tokens) {
  // The line's earlier content, if there is one, is handed over as a bare pointer, so its entry
  // must stay in the cache until the new content is built.
  const auto kept = line_cache.find(line);
  CachedLine content =
      make_line_content(std::string(text), text_renderer::parse_packed_tokens(packed_tokens),
                        kept == line_cache.end() ? nullptr : kept->second.get());
  line_cache[line] = std::move(content);
}

void EditorView::set_viewport_range(std::int32_t first, std::int32_t last, std::int32_t total,
                                    double scroll_top, double new_line_height) {
  frame_lines.clear();
  total_lines = total;
  line_height = new_line_height;
  // An inverted range gives an empty frame, yet the new total and line height are already in
  // force.
  if (first > last) return;
  const auto place = [&](std::int32_t line, const CachedLine& content) {
    if (hidden_lines.hides(line)) return;
    // The row is used instead of the line number so that folded lines leave no gap. With line
    // height 20, row 3 and scroll_top 50, y is 20 * 3 - 50 = 10.
    const double y = new_line_height * static_cast<double>(hidden_lines.row_of(line)) - scroll_top;
    frame_lines.push_back(RenderLine{content, y, line});
  };
  // Lines the cache lacks are skipped, so a range wider than the cache is walked through the
  // cache instead: the cost follows the lines there are, not the numbers asked for.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(last) - first) + 1;
  if (span <= line_cache.size()) {
    // The counter is 64 bits wide, because a 32-bit one would overflow when last is the largest
    // int32 value.
    for (std::int64_t line = first; line <= last; ++line) {
      const auto cached = line_cache.find(static_cast<std::int32_t>(line));
      if (cached != line_cache.end()) place(cached->first, cached->second);
    }
    return;
  }
  std::vector<std::int32_t> present;
  for (const auto& [line, content] : line_cache) {
    if (line >= first && line <= last) present.push_back(line);
  }
  // The map has no order, so the lines are sorted to enter the frame in ascending order, as in the
  // branch above.
  std::sort(present.begin(), present.end());
  for (const std::int32_t line : present)
    place(line, line_cache.at(line));
}

void EditorView::render_ghost_text(std::string_view text, std::string_view color, double x,
                                   double y) {
  ghost_text = GhostText{std::string(text), x, y, text_renderer::parse_color(color)};
}

bool EditorView::render_decorations(std::string_view json) {
  const auto records = read_decoration_list(json);
  return records && decorations.append(*records) > 0;
}

void EditorView::on_text_input(std::string_view text) {
  if (read_only) return;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character step = decodeUtf8At(text, at);
    EditorEvent event;
    event.type = static_cast<std::int32_t>(EditorEventType::TextInput);
    event.character = static_cast<std::uint32_t>(step.codePoint);
    queue_event(event);
    // The length counts bytes, so a two-byte character such as é moves at by 2 and still queues
    // one event.
    at += step.length;
  }
}

void EditorView::on_action(std::string_view selector_name) {
  const auto action = action_for_selector(selector_name);
  if (!action || (read_only && is_editing_action(*action))) return;
  EditorEvent event;
  event.type = static_cast<std::int32_t>(EditorEventType::Action);
  event.action = static_cast<std::int32_t>(*action);
  queue_event(event);
}

void EditorView::request_redraw() {
  mark_changed();
  if (view) view->update();
}

void EditorView::redraw_if_changed() const {
  // The flag is not cleared here, so calls before the next paint may ask again; Qt normally merges
  // such requests into one paint.
  if (changed_since_paint_ && view) view->update();
}

double EditorView::frame_line_height() const {
  return line_height ? *line_height : fonts.line_height;
}

void EditorView::set_scroll_left(double offset) {
  // Also takes not-a-number, which no comparison lets through, to 0.
  const double left = offset > 0 && std::isfinite(offset) ? offset : 0;
  // Compared after the clamp, so an offset of -5 while already at 0 marks no change.
  if (left == scroll_left) return;
  scroll_left = left;
  mark_changed();
}

}  // namespace zanfo::native_view
