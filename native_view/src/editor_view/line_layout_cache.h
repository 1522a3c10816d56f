#pragma once

#include <QFont>
#include <cstddef>
#include <memory>
#include <unordered_map>

#include "native_view/src/text_renderer/colour.h"
#include "native_view/src/text_renderer/font_set.h"
#include "native_view/src/text_renderer/text_drawing.h"

namespace zanfo::native_view {

struct LineContent;

// The laid-out text of the lines on screen. The host asks for a redraw on every poll tick, and
// most of them show the same lines: a line's content never changes once sent, so its layout is
// made on the first paint that shows it and kept as long as paints go on showing it.
class LineLayoutCache {
 public:
  // The layout of the content, made now unless an earlier paint made it with the same fonts,
  // colour and limits (text_renderer::PreparedLine).
  const text_renderer::PreparedLine& layout_of(const std::shared_ptr<const LineContent>& content,
                                               const FontSet& fonts, Rgb color,
                                               std::size_t max_units, double max_width);
  // Drops the layouts of lines that the paint just finished did not show.
  void drop_unused();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    // Held so that the content's address cannot be taken by another line while it is a key.
    std::shared_ptr<const LineContent> content;
    text_renderer::PreparedLine layout;
    bool used = false;
  };

  std::unordered_map<const LineContent*, Entry> entries_;
  QFont regular_;
  QFont heading_;
  Rgb color_;
  std::size_t max_units_ = 0;
  double max_width_ = 0;
};

}  // namespace zanfo::native_view
