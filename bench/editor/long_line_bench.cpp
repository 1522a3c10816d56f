// A document that is one long line (a minified JSON array), in the real editor with the real
// native view offscreen, each figure against a baseline timed by turns in the same iterations
// (counters x_baseline, baseline_us):
//   End, then Home: each key with its frame, the poll tick and a paint of the view
//                                                  against copying the line once
//   End, then Home, on a line whose names are CJK and emoji (wide characters, two cells each)
//                                                  against the same on a line of ASCII names
//                                                  of the same length (<= 2x)
//   a key typed at the end of the line of ASCII names, with its frame, the poll tick and a paint
//                                                  against copying the line once (the key may
//                                                  cost no more than its line)
//   the same key on the line of CJK and emoji names (wide characters, clusters of several code
//   points)                                        against the same on the line of ASCII names
// Arguments: the line's length, 50 KB, 500 KB and 5 MB: 1x, 10x and 100x.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <string>
#include <string_view>

#include "bench/editor/paired_timing.h"
#include "editor/core/tokenizer/keyword_syntax_engine.h"
#include "editor/zorva/editor_component.h"
#include "editor/zorva/native_editor_ffi.h"
#include "native_view/src/editor_view/editor_view.h"
#include "native_view/src/lib/live_editors.h"

namespace zanfo::bench {
namespace {

using namespace editor;
using namespace editor::zorva;

// A minified JSON array of about the given size, on one line, each element's name starting
// with the given text.
std::string jsonLine(std::int64_t bytes, std::string_view name = "item ") {
  std::string line = "[";
  for (std::int64_t i = 0; static_cast<std::int64_t>(line.size()) < bytes; ++i) {
    if (i > 0) line += ',';
    line += R"({"_id":")" + std::to_string(100000 + i) + R"(","name":")";
    line += name;
    line += std::to_string(i) + R"(","n":)" + std::to_string(i * 7) + R"(,"ok":true})";
  }
  return line + "]";
}

// Names of as many bytes as "名前 山田 😀 " takes: ASCII, or ideographs and an emoji.
constexpr std::string_view kAsciiName = "name item numbered ";
constexpr std::string_view kWideName =
    "\xE5\x90\x8D\xE5\x89\x8D \xE5\xB1\xB1\xE7\x94\xB0 \xF0\x9F\x98\x80 ";
static_assert(kAsciiName.size() == kWideName.size());

enum class ModuleSetUp { Fresh, Shared };

// The only editor of the module, on the real native view, after its first tick.
class ShownEditor {
 public:
  // A Shared editor joins the module the Fresh one set up, and must go first.
  explicit ShownEditor(std::string content, ModuleSetUp setUp = ModuleSetUp::Fresh)
      : setUp_(setUp) {
    initCoreTokenizerKeywordSyntaxEngine();
    if (setUp == ModuleSetUp::Fresh) resetZorvaEditorComponent(ffi, nullptr);
    EditorOptions options;
    options.content = std::move(content);
    options.language = "json";
    options.fontSize = 13;
    options.fontFamily = "DejaVu Sans Mono";
    options.ffi = ffi;
    editor = std::make_unique<Editor>(1200, 800, options);
    editor->flushEvents();
  }
  ~ShownEditor() {
    editor.reset();
    if (setUp_ == ModuleSetUp::Fresh) resetZorvaEditorComponent(nullptr, nullptr);
  }

  native_view::EditorView& view() {
    return *native_view::live_editors::find(editor->nativeHandle());
  }
  void paint() {
    QPainter painter(&image);
    view().draw(painter, QRectF(0, 0, 1200, 800));
  }
  // End, then Home, each key with its frame and a paint.
  void endThenHome() {
    for (const char* key : {"End", "Home"}) {
      editor->onKeyDown(key);
      editor->flushEvents();
      paint();
    }
  }
  // A letter typed where the caret stands, with its frame and a paint.
  void typeALetter() {
    editor->onTextInput("a");
    editor->flushEvents();
    paint();
  }

  std::shared_ptr<NativeEditorFFI> ffi = std::make_shared<NativeEditorFFI>();
  std::unique_ptr<Editor> editor;
  QImage image{1200, 800, QImage::Format_ARGB32_Premultiplied};

 private:
  ModuleSetUp setUp_;
};

// Times `run` by turns with copying the line once, the most a step on the line may cost.
template <typename Run>
void againstCopyingTheLine(benchmark::State& state, const std::string& line, Run run) {
  PairedTiming timing;
  for (auto _ : state) {
    timing.baseline([&] {
      std::string copy = line;
      benchmark::DoNotOptimize(copy.data());
    });
    timing.subject(state, run);
  }
  timing.report(state);
}

void BM_LongLine_EndThenHome(benchmark::State& state) {
  const std::string line = jsonLine(state.range(0));
  ShownEditor shown(line);
  againstCopyingTheLine(state, line, [&] { shown.endThenHome(); });
  if (shown.editor->getCursorColumn() != 0) state.SkipWithError("Home did not go back");
}

void BM_LongLine_WideEndThenHome(benchmark::State& state) {
  ShownEditor ascii(jsonLine(state.range(0), kAsciiName));
  ShownEditor wide(jsonLine(state.range(0), kWideName), ModuleSetUp::Shared);
  PairedTiming timing;
  for (auto _ : state) {
    timing.baseline([&] { ascii.endThenHome(); });
    timing.subject(state, [&] { wide.endThenHome(); });
  }
  if (wide.editor->getCursorColumn() != 0) state.SkipWithError("Home did not go back");
  timing.report(state);
}

void BM_LongLine_Typing(benchmark::State& state) {
  const std::string line = jsonLine(state.range(0), kAsciiName);
  ShownEditor shown(line);
  shown.editor->onKeyDown("End");
  shown.editor->flushEvents();
  againstCopyingTheLine(state, line, [&] { shown.typeALetter(); });
  if (shown.editor->getContent().back() != 'a') state.SkipWithError("the letters went elsewhere");
}

void BM_LongLine_WideTyping(benchmark::State& state) {
  ShownEditor ascii(jsonLine(state.range(0), kAsciiName));
  ShownEditor wide(jsonLine(state.range(0), kWideName), ModuleSetUp::Shared);
  for (ShownEditor* shown : {&ascii, &wide}) {
    shown->editor->onKeyDown("End");
    shown->editor->flushEvents();
  }
  PairedTiming timing;
  for (auto _ : state) {
    timing.baseline([&] { ascii.typeALetter(); });
    timing.subject(state, [&] { wide.typeALetter(); });
  }
  if (wide.editor->getContent().back() != 'a') state.SkipWithError("the letters went elsewhere");
  timing.report(state);
}

void lineLengths(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(50'000)->Arg(500'000)->Arg(5'000'000)->UseManualTime()->Unit(
      benchmark::kMillisecond);
}

BENCHMARK(BM_LongLine_EndThenHome)->Apply(lineLengths);
BENCHMARK(BM_LongLine_WideEndThenHome)->Apply(lineLengths);
BENCHMARK(BM_LongLine_Typing)->Apply(lineLengths);
BENCHMARK(BM_LongLine_WideTyping)->Apply(lineLengths);

}  // namespace
}  // namespace zanfo::bench
