#pragma once

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <vector>

// What the benchmarks that time frames in the real event loop share.
namespace zanfo::bench {

// Runs the event loop for about ms milliseconds, as an editor sees the time between two keys.
inline void runEventLoopFor(double ms) {
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(std::lround(ms)), Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

// The median of the times; 0 for none.
inline double medianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace zanfo::bench
