// The editor component as the document editor uses it, drawing through the call recorder, each
// figure against a baseline timed by turns in the same iterations (counters x_baseline,
// baseline_us):
//   opening an editor on a text          against making the EditorDocument of the same text
//   replacing its whole text             against removing and inserting the text in a buffer
//   one typed key with its frame         against one key into a std::string (the key is taken
//                                        back with Backspace, so the text keeps its size)
//   reading the text for saving          against copying the text
// Arguments: the number of JSON documents in the text, 100, 1,000 and 10,000 (about 27 KB,
// 270 KB and 2.7 MB): 1x, 10x and 100x.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/editor/paired_timing.h"
#include "bench/editor/sample_json.h"
#include "editor/core/document/document.h"
#include "editor/native/noop_ffi.h"
#include "editor/zorva/editor_component.h"

namespace zanfo::bench {
namespace {

using editor::zorva::Editor;
using editor::zorva::EditorOptions;

EditorOptions applicationOptions(const std::string& text,
                                 std::shared_ptr<editor::native::NoOpFFI> ffi) {
  EditorOptions options;
  options.content = text;
  options.language = "json";
  options.theme = "dark";
  options.fontSize = 13;
  options.fontFamily = "Menlo";
  options.ffi = std::move(ffi);
  return options;
}

void BM_Editor_Open(benchmark::State& state) {
  const std::string text = denseJsonDocuments(state.range(0));
  auto ffi = std::make_shared<editor::native::NoOpFFI>();
  PairedTiming timing;
  for (auto _ : state) {
    timing.baseline([&] {
      editor::EditorDocument document("untitled", text, "json");
      benchmark::DoNotOptimize(document.buffer.getLineCount());
    });
    timing.subject(state, [&] {
      Editor editor(800, 600, applicationOptions(text, ffi));
      benchmark::DoNotOptimize(editor.nativeHandle());
    });
    ffi->reset();
  }
  timing.report(state);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_Editor_SetContent(benchmark::State& state) {
  const std::string text = denseJsonDocuments(state.range(0));
  auto ffi = std::make_shared<editor::native::NoOpFFI>();
  Editor editor(800, 600, applicationOptions(text, ffi));
  editor::TextBuffer buffer(text);
  PairedTiming timing;
  for (auto _ : state) {
    timing.baseline([&] {
      buffer.remove(0, buffer.getLength());
      buffer.insert(0, text);
    });
    timing.subject(state, [&] { editor.setContent(text); });
    ffi->reset();
  }
  timing.report(state);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_Editor_KeyAndFrame(benchmark::State& state) {
  const std::string text = denseJsonDocuments(state.range(0));
  auto ffi = std::make_shared<editor::native::NoOpFFI>();
  Editor editor(800, 600, applicationOptions(text, ffi));
  const std::int64_t middle = editor.document().buffer.getLineCount() / 2;
  editor.viewModel().cursorManager.reset(middle, 6);
  editor.viewModel().afterEdit();
  std::string plain = text;
  const auto offset = static_cast<std::size_t>(editor.document().buffer.getLineOffset(middle) + 6);
  PairedTiming timing;
  for (auto _ : state) {
    timing.baseline([&] {
      plain.insert(offset, 1, 'x');
      plain.erase(offset, 1);
      benchmark::DoNotOptimize(plain.data());
    });
    timing.subject(state, [&] {
      editor.onTextInput("x");
      editor.onKeyDown("Backspace");
    });
    ffi->reset();
  }
  if (editor.document().buffer.getText() != text) state.SkipWithError("the keys did not cancel");
  timing.report(state);
}

void BM_Editor_ContentForSaving(benchmark::State& state) {
  const std::string text = denseJsonDocuments(state.range(0));
  auto ffi = std::make_shared<editor::native::NoOpFFI>();
  Editor editor(800, 600, applicationOptions(text, ffi));
  PairedTiming timing;
  for (auto _ : state) {
    timing.baseline([&] {
      std::string copy = text;
      benchmark::DoNotOptimize(copy.data());
    });
    timing.subject(state, [&] {
      std::string saved = editor.getContent();
      benchmark::DoNotOptimize(saved.data());
    });
    ffi->reset();
  }
  timing.report(state);
}

void sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Editor_Open)->Apply(sizes);
BENCHMARK(BM_Editor_SetContent)->Apply(sizes);
BENCHMARK(BM_Editor_KeyAndFrame)->Apply(sizes);
BENCHMARK(BM_Editor_ContentForSaving)->Apply(sizes);

}  // namespace
}  // namespace zanfo::bench
