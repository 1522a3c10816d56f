// The editing commands against the buffer-only edits they make, timed by turns in the same
// iterations (counter x_baseline):
//   one typed key with 1 and with 100 cursors in a 1 MB text   <= 3x   the same edits applied
//   one delete-left with 100 cursors in a 1 MB text            <= 3x   the same edits applied
//   indent of a 10,000-line selection                          <= 3x   one applyEdits of its edits
// The baseline edits are the ones the command recorded for undo, applied to a twin buffer of the
// same text. Between iterations, untimed, the command is undone and the twin put back, so that
// every iteration meets the same text and cursors. Arguments: the text's size in MB and the
// number of cursors, or the number of selected lines.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "bench/editor/paired_timing.h"
#include "bench/editor/sample_json.h"
#include "editor/core/commands/editing.h"
#include "editor/core/commands/editor_core.h"
#include "editor/core/history/operation.h"

namespace zanfo::bench {
namespace {

using namespace editor;

class FixedViewport : public EditorViewport {
 public:
  void revealLine(std::int64_t, std::string_view) override {}
  std::int64_t getLinesPerPage() const override { return 30; }
};

// An editor over a text with its cursors, and a twin buffer that gets the same edits directly.
class CommandBench {
 public:
  CommandBench(const std::string& text, LiveCursorList cursors)
      : _document("bench.json", text), _editor(_document, _viewport), _twin(text) {
    for (const auto& cursor : cursors)
      _cursors.push_back(*cursor);
    restoreCursors();
    registerEditingCommands(_registry);
  }

  // Runs the command once to learn its edits, then times it against them.
  void run(benchmark::State& state, std::string_view id, const std::optional<CommandArgs>& args) {
    execute(id, args);
    if (_editor.undoManager.undoStack.size() != 1) {
      state.SkipWithError("the command recorded no single step");
      return;
    }
    const UndoEntry& entry = _editor.undoManager.undoStack.back();
    const std::vector<TextEdit> edits = entry.edits;
    const std::vector<TextEdit> inverse = computeInverseEdits(entry);
    putBack();
    PairedTiming timing;
    for (auto _ : state) {
      timing.baseline([&] { _twin.applyEdits(edits); });
      timing.subject(state, [&] { execute(id, args); });
      _twin.applyEdits(inverse);
      putBack();
    }
    if (_document.buffer.getText() != _twin.getText()) state.SkipWithError("the texts differ");
    state.counters["edits"] = static_cast<double>(edits.size());
    timing.report(state);
  }

 private:
  void execute(std::string_view id, const std::optional<CommandArgs>& args) {
    _registry.execute(id, CommandContext{_editor}, args);
  }

  void putBack() {
    _editor.undoManager.undo();
    _editor.undoManager.clear();
    restoreCursors();
  }

  void restoreCursors() {
    LiveCursorList cursors;
    for (const CursorState& cursor : _cursors)
      cursors.push_back(std::make_shared<CursorState>(cursor));
    _editor.cursorManager.setCursors(std::move(cursors));
  }

  FixedViewport _viewport;
  EditorDocument _document;
  EditorCore _editor;
  CommandRegistry _registry;
  TextBuffer _twin;
  CursorList _cursors;
};

// Cursors spread evenly over the text, each in the middle of its line.
LiveCursorList spreadCursors(const std::string& text, std::int64_t count) {
  const TextBuffer buffer(text);
  LiveCursorList cursors;
  const std::int64_t lines = buffer.getLineCount();
  for (std::int64_t i = 0; i < count; ++i) {
    const std::int64_t line = 1 + i * (lines - 2) / count;
    const std::int64_t column = buffer.getLineLength(line) / 2;
    cursors.push_back(
        std::make_shared<CursorState>(CursorState{line, column, std::nullopt, std::nullopt}));
  }
  return cursors;
}

void BM_TypeKey(benchmark::State& state) {
  const std::string& text = jsonTextOfMegabytes(state.range(0));
  CommandBench bench(text, spreadCursors(text, state.range(1)));
  bench.run(state, "editor.action.type", CommandArgs{"x", {}, {}, {}});
}

void BM_DeleteLeft(benchmark::State& state) {
  const std::string& text = jsonTextOfMegabytes(state.range(0));
  CommandBench bench(text, spreadCursors(text, state.range(1)));
  bench.run(state, "editor.action.deleteLeft", std::nullopt);
}

// A selection over all lines of a text of about 40 bytes a line.
void BM_IndentSelection(benchmark::State& state) {
  const std::int64_t lines = state.range(0);
  const std::string text = makeJsonText(lines * 40, lines);
  const TextBuffer buffer(text);
  const std::int64_t last = buffer.getLineCount() - 1;
  CommandBench bench(text, {std::make_shared<CursorState>(CursorState{
                               last, buffer.getLineLength(last), TextPosition{0, 0}, 0})});
  bench.run(state, "editor.action.indent", std::nullopt);
}

// The text's size at 1, 10 and 100 MB with 1 and with 100 cursors; the number of cursors at 10,
// 100 and 1,000 in 1 MB.
void textsAndCursors(benchmark::internal::Benchmark* benchmark) {
  constexpr std::array<std::array<int, 2>, 8> args{
      {{1, 1}, {10, 1}, {100, 1}, {1, 100}, {10, 100}, {100, 100}, {1, 10}, {1, 1000}}};
  for (const auto& [megabytes, cursors] : args)
    benchmark->Args({megabytes, cursors});
  benchmark->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_TypeKey)->Apply(textsAndCursors);
BENCHMARK(BM_DeleteLeft)->Apply(textsAndCursors);
BENCHMARK(BM_IndentSelection)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zanfo::bench
