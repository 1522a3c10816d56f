// A paste of a large text from the system clipboard, as the host hands it to the view model's
// fast path (one undo step, the bookkeeping of an edit), against the buffer-only insert of the
// same text, timed by turns in the same iterations (counter x_baseline, baseline_us). The text
// goes into the middle of a 1 MB JSON document, at the cursor or in place of a selection of one
// line.                                                 <= 3x the buffer-only insert
// Arguments: the pasted text's size in KB (500, 5,000 and 50,000: 1x, 10x and 100x), and whether
// it replaces a selection.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/editor/fast_mode_editor.h"
#include "bench/editor/paired_timing.h"
#include "editor/view_model/editor_view_model.h"

namespace zanfo::bench {
namespace {

using namespace editor;

// JSON lines with characters of two and four bytes, as text copied from elsewhere holds them.
std::string pastedText(std::int64_t kilobytes) {
  const std::string line = "  \"caf\xC3\xA9\": \"\xF0\x9F\x98\x80 value\",\n";
  const auto bytes = static_cast<std::size_t>(kilobytes) * 1000;
  std::string text;
  text.reserve(bytes + line.size());
  while (text.size() < bytes)
    text += line;
  return text;
}

void BM_PasteFromTheSystemClipboard(benchmark::State& state) {
  const std::string pasted = pastedText(state.range(0));
  const bool overSelection = state.range(1) == 1;
  FastModeEditor editor(1);
  EditorDocument& document = editor.document;
  EditorViewModel& viewModel = editor.viewModel;
  std::int64_t& now = editor.now;
  const std::int64_t middle = document.buffer.getLineCount() / 2;
  const std::int64_t offset = document.buffer.getLineOffset(middle);
  const std::int64_t selected = overSelection ? document.buffer.getLineLength(middle) : 0;
  // The twin keeps its room between iterations, as the document does: both are put back after
  // each paste, untimed.
  TextBuffer twin(document.buffer.getText());
  const std::string selectedText = twin.getTextRange(offset, offset + selected);
  const auto pastedLength = static_cast<std::int64_t>(pasted.size());
  PairedTiming timing;
  for (auto _ : state) {
    viewModel.cursorManager.reset(middle, 0);
    if (overSelection) viewModel.cursorManager.moveToPosition(middle, selected, true);
    CommandArgs args{pasted, {}, {}, {}};
    timing.baseline([&] {
      twin.remove(offset, selected);
      twin.insert(offset, pasted);
    });
    timing.subject(state, [&] { viewModel.executeCommand("editor.action.paste", args); });
    if (document.buffer.getLength() != twin.getLength()) {
      state.SkipWithError("the texts differ");
      break;
    }
    if (viewModel.fastUndoHistory().undoCount() != 1) {
      state.SkipWithError("the paste is not one step");
      break;
    }
    viewModel.executeCommand("editor.action.undo");
    twin.remove(offset, pastedLength);
    twin.insert(offset, selectedText);
    now += 1000;
  }
  if (document.buffer.getText() != twin.getText()) state.SkipWithError("the texts differ");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(pasted.size()));
  timing.report(state);
}

BENCHMARK(BM_PasteFromTheSystemClipboard)
    ->ArgsProduct({{500, 5'000, 50'000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zanfo::bench
