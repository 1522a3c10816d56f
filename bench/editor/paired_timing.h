#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace zanfo::bench {

// Times a subject and its baseline by turns in the same iterations, so that both meet the same
// state of a shared machine; the ratio of the two is the figure to judge. Use with
// UseManualTime(): each iteration's time is the subject's.
class PairedTiming {
 public:
  template <typename Run>
  void baseline(Run&& run) {
    _baseline += seconds(run);
  }

  template <typename Run>
  void subject(benchmark::State& state, Run&& run) {
    const double taken = seconds(run);
    _subject += taken;
    state.SetIterationTime(taken);
  }

  // The baseline's mean time in microseconds and the subject's time as a multiple of it.
  void report(benchmark::State& state) const {
    const auto iterations = static_cast<double>(state.iterations());
    if (iterations == 0 || _baseline == 0) return;
    state.counters["baseline_us"] = _baseline / iterations * 1e6;
    state.counters["x_baseline"] = _subject / _baseline;
  }

 private:
  template <typename Run>
  static double seconds(Run& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  double _baseline = 0;
  double _subject = 0;
};

}  // namespace zanfo::bench
