#pragma once

#include <cstdint>
#include <string_view>

#include "editor/core/viewport/line_height.h"

namespace zanfo::editor {

// A scroll position: the content's pixel height at the top edge of the visible area, and the
// content's pixel x at its left edge.
struct ScrollPosition {
  double scrollTop = 0;
  double scrollLeft = 0;

  bool operator==(const ScrollPosition&) const = default;
};

// The scroll position over one line geometry, and the rules that move it. After every operation
// that moves it, except ensureColumnVisible, scrollTop lies in [0, max(0, total height − visible
// height)] and scrollLeft in [0, max(0, content width − visible width)]. Changing the geometry or
// the content width alone does not clamp.
class ScrollController {
 public:
  // The cache is shared with the caller, who keeps it alive for as long as this controller.
  explicit ScrollController(const LineHeightCache& lineHeightCache);

  void setViewport(double width, double height);
  // The content width; while it is 0 scrollLeft is pinned to 0 by clamping.
  void setMaxScrollWidth(double width);
  void scrollTo(double scrollTop);
  void scrollBy(double deltaX, double deltaY);
  // "top", "center" or "bottom" put the line's top at the top, its middle at the middle or its
  // bottom at the bottom of the visible area; any other text (letter case counts) only clamps.
  void revealLine(std::int64_t line, std::string_view position);
  // Scrolls vertically as little as shows the whole line.
  void ensureLineVisible(std::int64_t line);
  // Scrolls horizontally so that x keeps a margin of two character widths inside the visible
  // area. It does not clamp, so it may scroll past the content width.
  void ensureColumnVisible(double x, double charWidth);
  void clamp();

  double scrollTop() const { return _scrollTop; }
  double scrollLeft() const { return _scrollLeft; }
  ScrollPosition position() const { return {_scrollTop, _scrollLeft}; }
  double viewportWidth() const { return _viewportWidth; }
  double viewportHeight() const { return _viewportHeight; }
  double maxScrollWidth() const { return _maxScrollWidth; }

 private:
  double _scrollTop = 0;
  double _scrollLeft = 0;
  const LineHeightCache& _lineHeightCache;
  double _viewportHeight = 0;
  double _viewportWidth = 0;
  double _maxScrollWidth = 0;
};

// Module set-up in the editor's start-up order; the module keeps no state, later calls do nothing.
void initCoreViewportScroll();

}  // namespace zanfo::editor
