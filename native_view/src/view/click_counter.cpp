/*
 * Tells how many presses in a row make up the current click, comparing each press only with the
 * one just before it.
 */
#include "native_view/src/view/click_counter.h"

#include <cmath>

namespace zanfo::native_view::view {

int ClickCounter::press(std::uint64_t time_ms, QPointF position, int interval_ms, double distance) {
  const QPointF moved = position - last_position_;
  // The order test must precede the subtraction, which would wrap round on unsigned times.
  const bool continues = last_time_ && time_ms >= *last_time_ &&
                         time_ms - *last_time_ <= static_cast<std::uint64_t>(interval_ms) &&
                         std::abs(moved.x()) <= distance && std::abs(moved.y()) <= distance;
  count_ = continues ? count_ + 1 : 1;
  last_time_ = time_ms;
  last_position_ = position;
  return count_;
}

}  // namespace zanfo::native_view::view
