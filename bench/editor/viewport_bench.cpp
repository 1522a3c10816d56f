// The viewport's and the line layout's speed, each figure beside a baseline of the same run, at
// 10,000, 100,000 and 1,000,000 lines (1x, 10x, 100x):
//   the visible range without overrides          constant, against reading the scroll position
//   the visible range with overrides (sums built) a binary search, against std::upper_bound
//   the first query after an override changed     one pass over the lines, against summing a
//                                                 plain array of the same heights
//   the visible line numbers with half the lines folded, against listing the range
//   laying out one screen of JSON lines          constant, against the token provider alone
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

#include "bench/editor/sample_json.h"
#include "editor/core/tokenizer/keyword_syntax_engine.h"
#include "editor/core/viewport/viewport_manager.h"
#include "editor/view_model/line_layout.h"
#include "editor/view_model/theme.h"

namespace zanfo::bench {
namespace {

using editor::LineRange;
using editor::ViewportManager;

void sizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(10'000)->Arg(100'000)->Arg(1'000'000);
}

// A viewport of the built-in themes' line height over `lines` lines, scrolled to the middle.
void setUp(ViewportManager& viewport, std::int64_t lines) {
  viewport.setTotalLines(lines);
  viewport.lineHeightCache.setBaseLineHeight(21);
  viewport.update(800, 1260);  // 60 lines
  viewport.scroll.scrollTo(static_cast<double>(lines) * 21 / 2);
}

// One override in every hundred lines: a wrapped line of three rows.
void wrapEveryHundredthLine(ViewportManager& viewport, std::int64_t lines) {
  for (std::int64_t line = 0; line < lines; line += 100)
    viewport.lineHeightCache.setWrapped(line, 3);
}

void BM_ReadScrollPosition(benchmark::State& state) {
  ViewportManager viewport;
  setUp(viewport, state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(viewport.scroll.position());
}
BENCHMARK(BM_ReadScrollPosition)->Apply(sizes);

void BM_VisibleRangeWithoutOverrides(benchmark::State& state) {
  ViewportManager viewport;
  setUp(viewport, state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(viewport.getVisibleRange());
}
BENCHMARK(BM_VisibleRangeWithoutOverrides)->Apply(sizes);

// Two upper_bound searches over a sorted array of the line tops, as the range needs two lines.
void BM_UpperBoundOverTops(benchmark::State& state) {
  const auto lines = static_cast<std::size_t>(state.range(0));
  std::vector<double> tops(lines + 1);
  for (std::size_t i = 0; i <= lines; ++i)
    tops[i] = static_cast<double>(i) * 21 + static_cast<double>(i / 100) * 42;
  const double y = tops[lines / 2];
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::upper_bound(tops.begin(), tops.end(), y));
    benchmark::DoNotOptimize(std::upper_bound(tops.begin(), tops.end(), y + 1260));
  }
}
BENCHMARK(BM_UpperBoundOverTops)->Apply(sizes);

void BM_VisibleRangeWithOverrides(benchmark::State& state) {
  ViewportManager viewport;
  setUp(viewport, state.range(0));
  wrapEveryHundredthLine(viewport, state.range(0));
  viewport.getVisibleRange();
  for (auto _ : state)
    benchmark::DoNotOptimize(viewport.getVisibleRange());
}
BENCHMARK(BM_VisibleRangeWithOverrides)->Apply(sizes);

void BM_SumPlainHeights(benchmark::State& state) {
  const auto lines = static_cast<std::size_t>(state.range(0));
  std::vector<double> heights(lines, 21);
  for (std::size_t i = 0; i < lines; i += 100)
    heights[i] = 63;
  std::vector<double> sums(lines + 1);
  for (auto _ : state) {
    sums[0] = 0;
    std::partial_sum(heights.begin(), heights.end(), sums.begin() + 1);
    benchmark::DoNotOptimize(sums.data());
  }
}
BENCHMARK(BM_SumPlainHeights)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// A code-lens band changes on one line: the next range rebuilds the prefix sums once.
void BM_VisibleRangeAfterAnOverrideChanged(benchmark::State& state) {
  ViewportManager viewport;
  setUp(viewport, state.range(0));
  wrapEveryHundredthLine(viewport, state.range(0));
  double extra = 0;
  for (auto _ : state) {
    viewport.lineHeightCache.setCodeLens(5, extra = 10 - extra);
    benchmark::DoNotOptimize(viewport.getVisibleRange());
  }
}
BENCHMARK(BM_VisibleRangeAfterAnOverrideChanged)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_ListVisibleRange(benchmark::State& state) {
  ViewportManager viewport;
  setUp(viewport, state.range(0));
  for (auto _ : state) {
    const LineRange range = viewport.getVisibleRange();
    std::vector<std::int64_t> lines;
    lines.reserve(static_cast<std::size_t>(range.lineCount()));
    for (std::int64_t line = range.startLine; line < range.endLine; ++line)
      lines.push_back(line);
    benchmark::DoNotOptimize(lines.data());
  }
}
BENCHMARK(BM_ListVisibleRange)->Apply(sizes);

void BM_VisibleLineNumbersWithHalfTheLinesFolded(benchmark::State& state) {
  ViewportManager viewport;
  setUp(viewport, state.range(0));
  std::set<std::int64_t> hidden;
  for (std::int64_t line = 1; line < state.range(0); line += 2)
    hidden.insert(hidden.end(), line);
  viewport.setHiddenLines(std::move(hidden));
  for (auto _ : state)
    benchmark::DoNotOptimize(viewport.getVisibleLineNumbers());
}
BENCHMARK(BM_VisibleLineNumbersWithHalfTheLinesFolded)->Apply(sizes);

// A JSON document of the given number of lines, parsed, with the screen in its middle.
struct Screen {
  explicit Screen(std::int64_t lines) : buffer(makeJsonText(lines * 40, lines)) {
    engine.setLanguage("json");
    engine.parse(buffer);
    setUp(viewport, buffer.getLineCount());
    lineNumbers = viewport.getVisibleLineNumbers();
  }
  editor::TextBuffer buffer;
  editor::KeywordSyntaxEngine engine;
  ViewportManager viewport;
  std::vector<std::int64_t> lineNumbers;
};

void BM_TokensOfOneScreen(benchmark::State& state) {
  Screen screen(state.range(0));
  for (auto _ : state) {
    for (const std::int64_t line : screen.lineNumbers)
      benchmark::DoNotOptimize(
          screen.engine.getLineTokens(screen.buffer, line, editor::darkTheme()));
  }
  state.counters["lines"] = static_cast<double>(screen.lineNumbers.size());
}
BENCHMARK(BM_TokensOfOneScreen)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_LayoutOfOneScreen(benchmark::State& state) {
  Screen screen(state.range(0));
  const editor::GutterRenderer gutter;
  const editor::LineTokenProvider provider = [&](std::int64_t line) {
    return screen.engine.getLineTokens(screen.buffer, line, editor::darkTheme());
  };
  for (auto _ : state) {
    benchmark::DoNotOptimize(editor::computeRenderedLines(screen.buffer, screen.lineNumbers, gutter,
                                                          provider, editor::darkTheme()));
  }
  state.counters["lines"] = static_cast<double>(screen.lineNumbers.size());
}
BENCHMARK(BM_LayoutOfOneScreen)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zanfo::bench
