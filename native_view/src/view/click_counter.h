#pragma once

#include <QPointF>
#include <cstdint>
#include <optional>

namespace zanfo::native_view::view {

// Counts the clicks of a multiple click: a press soon enough after the previous one and close
// enough to it continues the count (2 for a double, 3 for a triple click), any other starts at 1.
// Qt reports only double clicks itself.
class ClickCounter {
 public:
  int press(std::uint64_t time_ms, QPointF position, int interval_ms, double distance);

 private:
  std::optional<std::uint64_t> last_time_;
  QPointF last_position_;
  int count_ = 0;
};

}  // namespace zanfo::native_view::view
