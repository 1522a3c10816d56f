/*
 * Answers the layout of a line, making it on a miss, and lets go of those a paint left unused.
 * layout_of marks each entry it answers; drop_unused, called once after the paint, erases unmarked
 * entries and clears the marks for the next one.
 */
#include "native_view/src/editor_view/line_layout_cache.h"

#include "native_view/src/editor_view/editor_view.h"

namespace zanfo::native_view {

const text_renderer::PreparedLine& LineLayoutCache::layout_of(
    const std::shared_ptr<const LineContent>& content, const FontSet& fonts, Rgb color,
    std::size_t max_units, double max_width) {
  if (fonts.regular != regular_ || fonts.heading_lg != heading_ || !(color == color_) ||
      max_units != max_units_ || max_width != max_width_) {
    // The key is the content alone, so layouts made with other settings would be found again if
    // they stayed.
    entries_.clear();
    regular_ = fonts.regular;
    heading_ = fonts.heading_lg;
    color_ = color;
    max_units_ = max_units;
    max_width_ = max_width;
  }
  auto found = entries_.find(content.get());
  if (found == entries_.end()) {
    found = entries_
                .emplace(content.get(),
                         Entry{content,
                               text_renderer::PreparedLine(content->text, content->tokens, fonts,
                                                           color, max_units, max_width),
                               false})
                .first;
  }
  found->second.used = true;
  // The reference outlives later insertions, but not the erasing of its entry.
  return found->second.layout;
}

void LineLayoutCache::drop_unused() {
  std::erase_if(entries_, [](const auto& entry) { return !entry.second.used; });
  for (auto& [key, entry] : entries_)
    entry.used = false;
}

}  // namespace zanfo::native_view
