// One 8 ms poll tick of a JSON editor as the application opens one, drawing through the call
// recorder, against the buffer-only insert of the same byte, timed by turns in the same
// iterations (counter x_baseline, baseline_us):
//   a tick with one typed key queued: the drain, the view model's keystroke with its frame from
//   the change listener, the tick's own frame, the caret           in a text of 1, 10, 100 MB
//   the same keystroke given to the editor directly, without the poll loop, for its share
//   an idle tick: nothing queued, nothing changed (no frame); paired, and on its own
// Arguments: the text's size in MB.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/editor/paired_timing.h"
#include "bench/editor/sample_json.h"
#include "editor/core/tokenizer/keyword_syntax_engine.h"
#include "editor/native/noop_ffi.h"
#include "editor/view_model/direct_tokenizer_state.h"
#include "editor/zorva/editor_component.h"

namespace zanfo::bench {
namespace {

using namespace editor;
using namespace editor::zorva;

// The only editor of the module, with the cursor in the middle of the text and in view, after
// the first tick.
class PolledEditorBench {
 public:
  explicit PolledEditorBench(std::int64_t megabytes) {
    initCoreTokenizerKeywordSyntaxEngine();
    resetZorvaEditorComponent(ffi, nullptr);
    EditorOptions options;
    options.content = jsonTextOfMegabytes(megabytes);
    options.language = "json";
    options.fontSize = 13;
    options.ffi = ffi;
    editor = std::make_unique<Editor>(1200, 800, options);
    EditorViewModel& viewModel = editor->viewModel();
    viewModel.cursorManager.reset(editor->document().buffer.getLineCount() / 2, 10);
    viewModel.afterEdit();
    onPollTimer();
    ffi->reset();
  }
  ~PolledEditorBench() {
    editor.reset();
    resetZorvaEditorComponent(nullptr, nullptr);
  }

  std::int64_t cursorOffset() const {
    const CursorState& cursor = *editor->viewModel().cursors().front();
    return editor->document().buffer.getLineOffset(cursor.line) + cursor.column;
  }
  void queueKey(char key) {
    ffi->queueEvent(editor->nativeHandle(), {0, 0, 1, static_cast<std::uint32_t>(key), 0});
  }

  std::shared_ptr<native::NoOpFFI> ffi = std::make_shared<native::NoOpFFI>();
  std::unique_ptr<Editor> editor;
};

// kind 0: a tick with one key queued; 1: the key given to the editor directly; 2: an idle tick.
void BM_PollTick(benchmark::State& state) {
  PolledEditorBench bench(state.range(0));
  const auto kind = state.range(1);
  TextBuffer twin(bench.editor->document().buffer.getText());
  PairedTiming timing;
  for (auto _ : state) {
    const std::int64_t at = bench.cursorOffset();
    timing.baseline([&] { twin.insert(at, "a"); });
    if (kind == 0) bench.queueKey('a');
    timing.subject(state, [&] {
      if (kind == 1) {
        bench.editor->onTextInput("a");
      } else {
        onPollTimer();
      }
    });
    // The recorder keeps every call; a long run would otherwise measure its growth.
    bench.ffi->reset();
  }
  const bool typed = kind != 2;
  if (typed && bench.editor->document().buffer.getLength() != twin.getLength()) {
    state.SkipWithError("the texts differ");
  }
  timing.report(state);
}

// An idle tick on its own: between the paired runs above, the baseline's insert into a large
// text evicts what the tick reads from the caches.
void BM_IdleTickAlone(benchmark::State& state) {
  PolledEditorBench bench(state.range(0));
  for (auto _ : state) {
    onPollTimer();
    bench.ffi->reset();
  }
}

BENCHMARK(BM_PollTick)
    ->ArgsProduct({{1, 10, 100}, {0, 1}})
    ->ArgNames({"MB", "kind"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
// An idle tick takes so little of an iteration that the baseline's insert would make a run to
// the minimum time last minutes at 100 MB: a fixed number of iterations instead.
BENCHMARK(BM_PollTick)
    ->ArgsProduct({{1, 10, 100}, {2}})
    ->ArgNames({"MB", "kind"})
    ->Iterations(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleTickAlone)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zanfo::bench
