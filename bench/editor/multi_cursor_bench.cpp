// A key typed with several cursors through the view model's fast path, which types it at every
// cursor (one step of history and the bookkeeping of an edit included), against the same
// insertions made by the buffer alone in one call, timed by turns in the same iterations
// (counter x_baseline, baseline_us); and the undo of such a key, which puts back the text and
// every cursor, against the same removals made by the buffer alone. The cursors stand on lines
// spread evenly through a 10 MB JSON document.          the cost follows the number of cursors
// Argument: the number of cursors (10, 100 and 1,000: 1x, 10x and 100x).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/editor/fast_mode_editor.h"
#include "bench/editor/paired_timing.h"
#include "editor/view_model/editor_view_model.h"

namespace zanfo::bench {
namespace {

using namespace editor;

// The cursors at the start of lines spread evenly through the text.
void spreadCursors(EditorViewModel& viewModel, std::int64_t count) {
  const std::int64_t step = viewModel.document.buffer.getLineCount() / count;
  LiveCursorList cursors;
  for (std::int64_t i = 0; i < count; ++i)
    cursors.push_back(
        std::make_shared<CursorState>(CursorState{i * step, 0, std::nullopt, std::nullopt}));
  viewModel.cursorManager.setCursors(std::move(cursors));
}

// One edit a cursor, from the last cursor to the first, as the buffer takes a set.
std::vector<TextEdit> editsAtCursors(const EditorViewModel& viewModel, const TextBuffer& twin,
                                     std::int64_t removed, const char* inserted) {
  std::vector<TextEdit> edits;
  const LiveCursorList& list = viewModel.cursors();
  for (auto cursor = list.rbegin(); cursor != list.rend(); ++cursor)
    edits.push_back({twin.getLineOffset((*cursor)->line) + (*cursor)->column, removed, inserted});
  return edits;
}

void BM_KeyAtEveryCursor(benchmark::State& state) {
  const std::int64_t count = state.range(0);
  FastModeEditor editor(10);
  EditorDocument& document = editor.document;
  EditorViewModel& viewModel = editor.viewModel;
  std::int64_t& now = editor.now;
  spreadCursors(viewModel, count);
  TextBuffer twin(document.buffer.getText());
  const CommandArgs key{"a", {}, {}, {}};
  std::vector<TextEdit> typed;
  PairedTiming timing;
  for (auto _ : state) {
    // The same places in the twin, found before the timing.
    typed = editsAtCursors(viewModel, twin, 0, "a");
    timing.baseline([&] { twin.applyEdits(typed); });
    timing.subject(state, [&] { viewModel.executeCommand("editor.action.type", key); });
    now += 100;
  }
  if (static_cast<std::int64_t>(viewModel.cursors().size()) != count)
    state.SkipWithError("cursors were lost");
  if (document.buffer.getText() != twin.getText()) state.SkipWithError("the texts differ");
  timing.report(state);
}

// Each iteration types a key at every cursor, untimed, as a step of its own, then takes it back.
void BM_UndoKeyAtEveryCursor(benchmark::State& state) {
  const std::int64_t count = state.range(0);
  FastModeEditor editor(10);
  EditorDocument& document = editor.document;
  EditorViewModel& viewModel = editor.viewModel;
  spreadCursors(viewModel, count);
  TextBuffer twin(document.buffer.getText());
  const CommandArgs key{"a", {}, {}, {}};
  PairedTiming timing;
  for (auto _ : state) {
    twin.applyEdits(editsAtCursors(viewModel, twin, 0, "a"));
    editor.now += 1000;
    viewModel.executeCommand("editor.action.type", key);
    // The typed keys stand in front of the cursors.
    std::vector<TextEdit> removals = editsAtCursors(viewModel, twin, 1, "");
    for (TextEdit& removal : removals)
      --removal.offset;
    timing.baseline([&] { twin.applyEdits(removals); });
    timing.subject(state, [&] { viewModel.executeCommand("editor.action.undo"); });
  }
  if (static_cast<std::int64_t>(viewModel.cursors().size()) != count)
    state.SkipWithError("the cursors did not come back");
  if (document.buffer.getText() != twin.getText()) state.SkipWithError("the texts differ");
  timing.report(state);
}

BENCHMARK(BM_KeyAtEveryCursor)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_UndoKeyAtEveryCursor)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zanfo::bench
