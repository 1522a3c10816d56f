/*
 * Keeps a vertical and a horizontal pixel offset and moves them on request. The scroll, reveal and
 * resize operations first write a raw target, which may lie outside the content, and then call
 * clamp, which pulls both offsets back into range. Line tops, line heights and the total height
 * are read from the shared LineHeightCache at each call, so a change there affects the offsets
 * only at the next operation. The cache's line count, the viewport size and the content width
 * therefore have to be set before a scroll that depends on them.
 */
#include "editor/core/viewport/scroll.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "base/module_set_up.h"

namespace zanfo::editor {
namespace {

// value held to [0, max(0, limit)]; a value that is not a number goes to 0.
double heldTo(double value, double limit) {
  // A NaN passes through no ordinary comparison in a useful way, so it is settled before the min
  // and max below.
  if (std::isnan(value)) return 0;
  // The inner max covers content smaller than the view: 400 pixels of lines in a 600 pixel view
  // give a limit of -200, which becomes 0, so the position is 0.
  return std::max(0.0, std::min(value, std::max(0.0, limit)));
}

}  // namespace

ScrollController::ScrollController(const LineHeightCache& lineHeightCache)
    : _lineHeightCache(lineHeightCache) {}

void ScrollController::setViewport(double width, double height) {
  _viewportWidth = width;
  _viewportHeight = height;
  clamp();
}

// The new width counts from the next clamp on. A horizontal scrollBy made while the width is still
// 0 ends at 0, so the width has to be set first.
void ScrollController::setMaxScrollWidth(double width) {
  _maxScrollWidth = width;
}

void ScrollController::scrollTo(double scrollTop) {
  _scrollTop = scrollTop;
  clamp();
}

// Overshoot is dropped, not remembered: from scrollTop 10 a delta of -50 gives -40, held to 0, and
// a following delta of 20 lands on 20.
void ScrollController::scrollBy(double deltaX, double deltaY) {
  _scrollTop += deltaY;
  _scrollLeft += deltaX;
  clamp();
}

// The number indexes the line height cache directly. ViewportManager, whose cache holds one row
// per shown line, turns a line into its row before calling this.
void ScrollController::revealLine(std::int64_t line, std::string_view position) {
  const double top = _lineHeightCache.getLineTop(line);
  const double height = _lineHeightCache.getLineHeight(line);
  if (position == "top") {
    _scrollTop = top;
  } else if (position == "center") {
    // With a top of 1000, a line height of 20 and a view of 600 this gives 1000 - 290 = 710, so
    // the line's middle, 1010, lies 300 below the view's top.
    _scrollTop = top - (_viewportHeight - height) / 2;
  } else if (position == "bottom") {
    _scrollTop = top - _viewportHeight + height;
  }
  clamp();
}

void ScrollController::ensureLineVisible(std::int64_t line) {
  const double top = _lineHeightCache.getLineTop(line);
  const double bottom = top + _lineHeightCache.getLineHeight(line);
  // A line already fully in view matches neither branch and leaves the position alone. With
  // scrollTop 0 and a view of 600, a line from 590 to 610 moves it to 10.
  if (top < _scrollTop) {
    _scrollTop = top;
  } else if (bottom > _scrollTop + _viewportHeight) {
    _scrollTop = bottom - _viewportHeight;
  }
  clamp();
}

// With 8 pixel characters the margin is 16. In a 400 pixel view at scrollLeft 0, x = 500 lies past
// 384, so scrollLeft becomes 500 - 400 + 16 = 116. Going left, the max stops at 0 when x is less
// than a margin from the content's start.
void ScrollController::ensureColumnVisible(double x, double charWidth) {
  const double margin = 2 * charWidth;
  if (x < _scrollLeft + margin) {
    _scrollLeft = std::max(0.0, x - margin);
  } else if (x > _scrollLeft + _viewportWidth - margin) {
    _scrollLeft = x - _viewportWidth + margin;
  }
}

// Both limits are worked out afresh here, so calling this after lines were removed or resized
// brings a stale position back into range.
void ScrollController::clamp() {
  _scrollTop = heldTo(_scrollTop, _lineHeightCache.getTotalHeight() - _viewportHeight);
  _scrollLeft = heldTo(_scrollLeft, _maxScrollWidth - _viewportWidth);
}

void initCoreViewportScroll() {
  static std::atomic<bool> setUp{false};
  // Nothing to set up: the class keeps no module state.
  setUpModuleOnce(setUp, "initCoreViewportScroll");
}

}  // namespace zanfo::editor
