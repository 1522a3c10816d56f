// The view model's fast path against the buffer-only insert of the same byte, timed by turns in
// the same iterations (counter x_baseline, baseline_us):
//   one keystroke: typing one character through executeCommand, with its bookkeeping (the keyword
//   engine's parse and fold ranges of a JSON document) and the visible lines laid out, in a text
//   of 1, 10 and 50 MB                                    <= 2 ms at 1 MB, <= 16 ms at 10 MB
//   the first undo and redo of a 10,000-key typing run    <= 16 ms each at 10 MB (counters
//                                                          undo_ms, redo_ms and their x_baseline)
//   the keyword engine's parse after an edit near the start and after taking it back, a
//   character, a line break and a comment opener     it follows the lines the edit changed
//   the fast-path history's memory after 10,000 keys     <= 2x the text (counter x_text), keys
//   joining one step (100 ms apart) and each its own step (600 ms apart)
// Arguments: the text's size in MB.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <array>
#include <chrono>
#include <memory>

#include "bench/editor/fast_mode_editor.h"
#include "bench/editor/paired_timing.h"
#include "editor/core/tokenizer/keyword_syntax_engine.h"
#include "editor/view_model/editor_view_model.h"
#include "editor/view_model/line_layout.h"

namespace zanfo::bench {
namespace {

using namespace editor;

// A view model in fast mode over a JSON document, as the host makes it, with a clock the bench
// moves, the cursor in the middle of the text and a view of 60 lines around it.
class ViewModelBench : public FastModeEditor {
 public:
  explicit ViewModelBench(std::int64_t megabytes, bool keywordEngine = true)
      : FastModeEditor(megabytes,
                       keywordEngine ? std::make_shared<KeywordSyntaxEngine>() : nullptr) {
    const std::int64_t middle = document.buffer.getLineCount() / 2;
    viewModel.cursorManager.reset(middle, 10);
    viewModel.afterEdit();
  }

  void typeKey(std::string text) {
    viewModel.executeCommand("editor.action.type", CommandArgs{std::move(text), {}, {}, {}});
  }

  // What the host reads for a frame: the lines in view, coloured by the engine's tokens, or laid
  // out plain as by a host that colours them itself.
  std::size_t layOutFrame(bool engineTokens) {
    const std::vector<std::int64_t> lines = viewModel.viewport.getVisibleLineNumbers();
    return computeRenderedLines(document.buffer, lines, GutterRenderer(),
                                engineTokens ? viewModel.tokenProvider() : LineTokenProvider(),
                                viewModel.theme())
        .size();
  }

  std::int64_t cursorOffset() const {
    const CursorState& cursor = *viewModel.cursors().front();
    return document.buffer.getLineOffset(cursor.line) + cursor.column;
  }
};

void BM_Keystroke(benchmark::State& state) {
  ViewModelBench bench(state.range(0), state.range(1) >= 1);
  const bool engineTokens = state.range(1) == 2;
  TextBuffer twin(bench.document.buffer.getText());
  PairedTiming timing;
  for (auto _ : state) {
    const std::int64_t at = bench.cursorOffset();
    timing.baseline([&] { twin.insert(at, "a"); });
    timing.subject(state, [&] {
      bench.typeKey("a");
      benchmark::DoNotOptimize(bench.layOutFrame(engineTokens));
    });
    bench.now += 100;
  }
  if (bench.document.buffer.getText() != twin.getText()) state.SkipWithError("the texts differ");
  timing.report(state);
}

// What the bookkeeping of an edit may ask of the keyword engine: a parse, the fold ranges.
// The parse after one edit near the start of the text and after taking it back, against making
// and taking back the same edit alone: a character, a line break (every later line moves), and
// "/*", which puts every later line inside a comment. Second argument: which edit.
void BM_EngineParse(benchmark::State& state) {
  TextBuffer buffer(jsonTextOfMegabytes(state.range(0)));
  TextBuffer twin(buffer.getText());
  const std::string edit = std::array<const char*, 3>{"a", "\n", "/*"}[state.range(1)];
  const auto length = static_cast<std::int64_t>(edit.size());
  const std::int64_t at = buffer.getLineOffset(2) + 1;
  KeywordSyntaxEngine engine;
  engine.setLanguage("json");
  engine.parse(buffer);
  PairedTiming timing;
  for (auto _ : state) {
    timing.baseline([&] {
      twin.insert(at, edit);
      twin.remove(at, length);
    });
    timing.subject(state, [&] {
      buffer.insert(at, edit);
      engine.parse(buffer);
      buffer.remove(at, length);
      engine.parse(buffer);
    });
  }
  timing.report(state);
}

void BM_EngineFoldRanges(benchmark::State& state) {
  const TextBuffer buffer(jsonTextOfMegabytes(state.range(0)));
  KeywordSyntaxEngine engine;
  engine.setLanguage("json");
  for (auto _ : state)
    benchmark::DoNotOptimize(engine.getFoldRanges(buffer));
}

// The first undo after a run of 10,000 quick keys (one step), and the redo after it: the undo
// rebuilds the text from the way back the step kept. Each iteration types the run anew,
// untimed; the keys are typed without an engine, whose share (the fold ranges after the edit)
// BM_EngineFoldRanges gives.
void BM_UndoRedoTypingRun(benchmark::State& state) {
  double undoSeconds = 0;
  double redoSeconds = 0;
  double baselineSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto bench = std::make_unique<ViewModelBench>(state.range(0), false);
    for (int key = 0; key < 10'000; ++key) {
      bench->typeKey("b");
      bench->now += 100;
    }
    if (bench->viewModel.fastUndoHistory().undoCount() != 1) {
      state.SkipWithError("the run is not one step");
      break;
    }
    TextBuffer twin(bench->document.buffer.getText());
    const std::int64_t at = bench->cursorOffset();
    state.ResumeTiming();
    const auto baselineStart = std::chrono::steady_clock::now();
    twin.insert(at, "a");
    baselineSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - baselineStart).count();
    const auto start = std::chrono::steady_clock::now();
    bench->viewModel.executeCommand("editor.action.undo");
    const auto undone = std::chrono::steady_clock::now();
    bench->viewModel.executeCommand("editor.action.redo");
    const auto redone = std::chrono::steady_clock::now();
    undoSeconds += std::chrono::duration<double>(undone - start).count();
    redoSeconds += std::chrono::duration<double>(redone - undone).count();
    state.SetIterationTime(std::chrono::duration<double>(redone - start).count());
    state.PauseTiming();
    bench.reset();
    state.ResumeTiming();
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["undo_ms"] = undoSeconds / iterations * 1e3;
  state.counters["redo_ms"] = redoSeconds / iterations * 1e3;
  state.counters["baseline_us"] = baselineSeconds / iterations * 1e6;
  state.counters["undo_x_baseline"] = undoSeconds / baselineSeconds;
  state.counters["redo_x_baseline"] = redoSeconds / baselineSeconds;
}

// The heap the history keeps after 10,000 keys, as a multiple of the text.
void BM_HistoryMemory(benchmark::State& state) {
  const std::int64_t gapMs = state.range(1);
  for (auto _ : state) {
    state.PauseTiming();
    auto bench = std::make_unique<ViewModelBench>(state.range(0), false);
    const std::size_t before = mallinfo2().uordblks;
    state.ResumeTiming();
    for (int key = 0; key < 10'000; ++key) {
      bench->typeKey(key % 40 == 39 ? "\n" : "c");
      bench->now += gapMs;
    }
    state.PauseTiming();
    const auto grown = static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before);
    // The text itself grew by 10,000 bytes and may have moved to a bigger block: counted apart.
    state.counters["x_text"] = grown / static_cast<double>(bench->document.buffer.getLength());
    state.counters["steps"] = static_cast<double>(bench->viewModel.fastUndoHistory().undoCount());
    bench.reset();
    state.ResumeTiming();
  }
}

// Second argument: 0 no engine, 1 the keyword engine with plain lines, 2 the keyword engine
// colouring the lines.
BENCHMARK(BM_Keystroke)
    ->ArgsProduct({{1, 10, 50}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineParse)
    ->ArgsProduct({{1, 10, 50}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFoldRanges)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedoTypingRun)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryMemory)
    ->Args({10, 100})
    ->Args({10, 600})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zanfo::bench
