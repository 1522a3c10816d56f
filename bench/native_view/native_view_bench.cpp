// The native view's costs, each beside a baseline measured in the same run, at 1x, 10x and 100x
// the input:
//   record lists and packed tokens: a reading pass over the same bytes (scanning for one byte)
//   fallback tokenizer: the same scan over the line
//   painting a frame: Qt drawing the same lines in one colour with one text layout each
//   painting a frame after one changed line, and an unchanged frame: the same
//   painting forty lines new to the view whose values are CJK and emoji: the same with ASCII
//   painting a view scrolled far right on a long line (a new part of it laid out each time):
//     the same view with a short line laid out anew each time
//   native scroll step: the host's own way, rebuilding the frame from the cache
//   a viewport range of every line number over a cache of 1x, 10x and 100x lines: a range as
//     wide as the cache
//   re-sent decorations: reading the same list
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <string>
#include <tuple>

#include "native_view/src/editor_view/record_reader.h"
#include "native_view/src/lib/kolt_editor.h"
#include "native_view/src/lib/live_editors.h"
#include "native_view/src/text_renderer/packed_tokens.h"
#include "native_view/src/text_renderer/utf8_text.h"
#include "native_view/src/tokenizer/fallback_tokenizer.h"

namespace {

using namespace zanfo::native_view;

std::size_t count_byte(const std::string& text, char byte) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), byte));
}

std::string decoration_list(int count) {
  std::string json = "[";
  for (int i = 0; i < count; ++i) {
    if (i > 0) json += ",";
    json += R"({"x":)" + std::to_string(i * 8) + R"(.5,"y":)" + std::to_string(i % 40 * 20) +
            R"(,"w":24,"h":20,"color":"#f44747","type":"underline-wavy"})";
  }
  return json + "]";
}

std::string packed_line(int tokens) {
  std::string packed = "BG:1e1e1e|";
  for (int i = 0; i < tokens; ++i) {
    packed += std::to_string(i * 6) + "," + std::to_string(i * 6 + 5) + ",569cd6," +
              std::to_string(i % 5) + "|";
  }
  return packed;
}

std::string code_line(int length) {
  const std::string piece = R"(const x = foo("a b", 42); )";
  std::string line;
  while (static_cast<int>(line.size()) < length)
    line += piece;
  line.resize(static_cast<std::size_t>(length));
  return line;
}

void BM_RecordList_Baseline_Scan(benchmark::State& state) {
  const std::string json = decoration_list(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(count_byte(json, '"'));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(json.size()));
}
BENCHMARK(BM_RecordList_Baseline_Scan)->Arg(10)->Arg(100)->Arg(1000);

void BM_RecordList_ReadDecorations(benchmark::State& state) {
  const std::string json = decoration_list(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(read_decoration_list(json));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(json.size()));
}
BENCHMARK(BM_RecordList_ReadDecorations)->Arg(10)->Arg(100)->Arg(1000);

void BM_PackedTokens_Baseline_Scan(benchmark::State& state) {
  const std::string packed = packed_line(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(count_byte(packed, '|'));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(packed.size()));
}
BENCHMARK(BM_PackedTokens_Baseline_Scan)->Arg(10)->Arg(100)->Arg(1000);

void BM_PackedTokens_Parse(benchmark::State& state) {
  const std::string packed = packed_line(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(text_renderer::parse_packed_tokens(packed));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(packed.size()));
}
BENCHMARK(BM_PackedTokens_Parse)->Arg(10)->Arg(100)->Arg(1000);

void BM_FallbackTokenizer_Baseline_Scan(benchmark::State& state) {
  const std::string line = code_line(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(count_byte(line, ' '));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(BM_FallbackTokenizer_Baseline_Scan)->Arg(100)->Arg(1000)->Arg(10000);

void BM_FallbackTokenizer_Tokenize(benchmark::State& state) {
  const std::string line = code_line(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(tokenizer::tokenize_line(line));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(BM_FallbackTokenizer_Tokenize)->Arg(100)->Arg(1000)->Arg(10000);

// 40 visible lines of the given length with tokens every 6 bytes, in a 1100 x 800 view.
class ShownEditor {
 public:
  explicit ShownEditor(int line_length) : handle_(kolt_editor_create(1100, 800)) {
    const std::string line = code_line(line_length);
    const std::string packed = packed_line(line_length / 6);
    for (int i = 1; i <= 40; ++i)
      kolt_editor_cache_line(handle_, i, line, packed);
    kolt_editor_set_viewport(handle_, 1, 40, 0, 40, 20);
  }
  ~ShownEditor() { kolt_editor_destroy(handle_); }
  EditorView& state() { return *live_editors::find(handle_); }
  KoltEditorHandle handle() const { return handle_; }

 private:
  KoltEditorHandle handle_;
};

void BM_PaintFrame_Baseline_PlainLayouts(benchmark::State& state) {
  ShownEditor editor(static_cast<int>(state.range(0)));
  QImage image(1100, 800, QImage::Format_ARGB32_Premultiplied);
  const FontSet& fonts = editor.state().fonts;
  for (auto _ : state) {
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::black);
    for (const RenderLine& line : editor.state().frame_lines) {
      QTextLayout layout(text_renderer::qstring_of(line.content->text), fonts.regular);
      layout.beginLayout();
      layout.createLine();
      layout.endLayout();
      layout.draw(&painter, QPointF(60, line.y));
    }
  }
  state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_PaintFrame_Baseline_PlainLayouts)
    ->Arg(80)
    ->Arg(800)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond);

void BM_PaintFrame_Draw(benchmark::State& state) {
  ShownEditor editor(static_cast<int>(state.range(0)));
  kolt_editor_set_breakpoints(editor.handle(), "3\n9");
  kolt_editor_set_line_diagnostics(editor.handle(), "5:1:#f44747:a message");
  kolt_editor_add_selection_rect(editor.handle(), 100, 40, 300, 20);
  kolt_editor_set_cursor(editor.handle(), 400, 40, 0);
  QImage image(1100, 800, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    editor.state().draw(painter, QRectF(0, 0, 1100, 800));
  }
  state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_PaintFrame_Draw)->Arg(80)->Arg(800)->Arg(8000)->Unit(benchmark::kMillisecond);

// A document as the application shows it: 40 lines of pretty-printed JSON, each line a key, its
// punctuation and a string value of the given length, coloured like the host colours JSON.
void BM_PaintFrame_JsonDocument(benchmark::State& state) {
  const auto value_length = static_cast<std::size_t>(state.range(0));
  const KoltEditorHandle handle = kolt_editor_create(1100, 800);
  for (int i = 1; i <= 40; ++i) {
    std::string key = "\"field";
    key.append(std::to_string(i)).append("\"");
    std::string line = "  ";
    line.append(key).append(": \"").append(value_length, 'v').append("\",");
    const std::size_t key_end = 2 + key.size();
    const std::size_t value_start = key_end + 2;
    const std::size_t value_end = value_start + value_length + 2;
    std::string packed;
    for (const auto& [from, to, colour] :
         {std::tuple{std::size_t{2}, key_end, "9cdcfe"}, std::tuple{key_end, value_start, "d4d4d4"},
          std::tuple{value_start, value_end, "ce9178"}}) {
      packed.append(std::to_string(from)).append(",").append(std::to_string(to)).append(",");
      packed.append(colour).append(",0|");
    }
    kolt_editor_cache_line(handle, i, line, packed);
  }
  kolt_editor_set_viewport(handle, 1, 40, 0, 40, 20);
  EditorView& view = *live_editors::find(handle);
  QImage image(1100, 800, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    view.draw(painter, QRectF(0, 0, 1100, 800));
  }
  state.SetItemsProcessed(state.iterations() * 40);
  kolt_editor_destroy(handle);
}
BENCHMARK(BM_PaintFrame_JsonDocument)->Arg(8)->Arg(80)->Arg(800)->Unit(benchmark::kMillisecond);

// A typed key: the host sends the changed line again and the viewport, and the view paints. The
// other 39 lines keep their layouts.
void BM_PaintFrame_AfterOneKey(benchmark::State& state) {
  ShownEditor editor(static_cast<int>(state.range(0)));
  const std::string line = code_line(static_cast<int>(state.range(0)));
  const std::string packed = packed_line(static_cast<int>(state.range(0)) / 6);
  QImage image(1100, 800, QImage::Format_ARGB32_Premultiplied);
  int key = 0;
  for (auto _ : state) {
    kolt_editor_cache_line(editor.handle(), 5, line + static_cast<char>('a' + key++ % 26), packed);
    kolt_editor_set_viewport(editor.handle(), 1, 40, 0, 40, 20);
    QPainter painter(&image);
    editor.state().draw(painter, QRectF(0, 0, 1100, 800));
  }
  state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_PaintFrame_AfterOneKey)->Arg(80)->Arg(800)->Arg(8000)->Unit(benchmark::kMillisecond);

// Forty lines new to the view at every paint, as after a scroll to text not shown before, each
// laid out and its glyphs placed in their cells: JSON members whose values are ideographs and an
// emoji (arg 1) against the same with ASCII values of as many bytes (arg 0, the baseline).
void BM_PaintFrame_NewLines(benchmark::State& state) {
  const std::string unit = state.range(0) == 0 ? "name item numbered "
                                               : "\xE5\x90\x8D\xE5\x89\x8D \xE5\xB1\xB1"
                                                 "\xE7\x94\xB0 \xF0\x9F\x98\x80 ";
  std::string value;
  for (int i = 0; i < 4; ++i)
    value += unit;
  const KoltEditorHandle handle = kolt_editor_create(1100, 800);
  EditorView& view = *live_editors::find(handle);
  QImage image(1100, 800, QImage::Format_ARGB32_Premultiplied);
  int round = 0;
  for (auto _ : state) {
    for (int i = 1; i <= 40; ++i) {
      const std::string line = "  \"name" + std::to_string(round % 1000) + "\": \"" + value + "\",";
      kolt_editor_cache_line(handle, i, line, "");
    }
    kolt_editor_set_viewport(handle, 1, 40, 0, 40, 20);
    QPainter painter(&image);
    view.draw(painter, QRectF(0, 0, 1100, 800));
    ++round;
  }
  state.SetItemsProcessed(state.iterations() * 40);
  kolt_editor_destroy(handle);
}
BENCHMARK(BM_PaintFrame_NewLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One long line among 39 short ones, in a view scrolled to the long line's end. Each paint comes
// after a sideways jump to another part of it, which is laid out anew; the baseline lays out a
// short line anew for each paint instead.
void BM_PaintFrame_ScrolledFarRight(benchmark::State& state) {
  const auto length = static_cast<double>(state.range(1));
  const bool baseline = state.range(0) == 0;
  ShownEditor editor(80);
  const std::string long_line = code_line(static_cast<int>(length));
  const std::string packed = packed_line(static_cast<int>(length) / 6);
  const double cw = editor.state().fonts.char_width;
  QImage image(1100, 800, QImage::Format_ARGB32_Premultiplied);
  if (!baseline) kolt_editor_cache_line(editor.handle(), 1, long_line, packed);
  kolt_editor_set_viewport(editor.handle(), 1, 40, 0, 40, 20);
  int step = 0;
  for (auto _ : state) {
    if (baseline) {
      kolt_editor_cache_line(editor.handle(), 1, code_line(80 + step % 2), packed_line(13));
      kolt_editor_set_viewport(editor.handle(), 1, 40, 0, 40, 20);
    } else {
      // Two thousand columns apart: each jump lands on a part not laid out before.
      kolt_editor_set_scroll_left(editor.handle(), (length - 200 - 2000 * (step % 2)) * cw);
    }
    ++step;
    QPainter painter(&image);
    editor.state().draw(painter, QRectF(0, 0, 1100, 800));
  }
  state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_PaintFrame_ScrolledFarRight)
    ->ArgsProduct({{0, 1}, {50'000, 500'000, 5'000'000}})
    ->ArgNames({"scrolled", "length"})
    ->Unit(benchmark::kMillisecond);

// A view of 40 lines over a cache of the given size; one iteration is a step down and back up.
void BM_Scroll_Baseline_ViewportFromCache(benchmark::State& state) {
  ShownEditor editor(80);
  EditorView& view = editor.state();
  for (int i = 41; i <= state.range(0); ++i)
    view.line_cache[i] = view.line_cache.at(1);
  for (auto _ : state) {
    view.set_viewport_range(2, 41, static_cast<std::int32_t>(state.range(0)), 20, 20);
    view.set_viewport_range(1, 40, static_cast<std::int32_t>(state.range(0)), 0, 20);
  }
}
BENCHMARK(BM_Scroll_Baseline_ViewportFromCache)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_Scroll_NativeStep(benchmark::State& state) {
  ShownEditor editor(80);
  EditorView& view = editor.state();
  view.ts_mode = true;
  for (int i = 41; i <= state.range(0); ++i)
    view.line_cache[i] = view.line_cache.at(1);
  view.total_lines = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    view.on_scroll(0, -20);
    view.on_scroll(0, 20);
  }
}
BENCHMARK(BM_Scroll_NativeStep)->Arg(1000)->Arg(10000)->Arg(100000);

// A range of every 32-bit line number costs the lines the cache holds, as a range that spans
// the cache does.
void fill_cache(EditorView& view, std::int64_t lines) {
  for (std::int64_t i = 2; i <= lines; ++i)
    view.line_cache[static_cast<std::int32_t>(i)] = view.line_cache.at(1);
}
void BM_ViewportRange_Baseline_SpanningTheCache(benchmark::State& state) {
  ShownEditor editor(1);
  EditorView& view = editor.state();
  fill_cache(view, state.range(0));
  for (auto _ : state)
    view.set_viewport_range(1, static_cast<std::int32_t>(state.range(0)), 3, 0, 20);
}
BENCHMARK(BM_ViewportRange_Baseline_SpanningTheCache)->Arg(100)->Arg(1000)->Arg(10000);

void BM_ViewportRange_EveryLineNumber(benchmark::State& state) {
  ShownEditor editor(1);
  EditorView& view = editor.state();
  fill_cache(view, state.range(0));
  for (auto _ : state)
    view.set_viewport_range(-2147483647 - 1, 2147483647, 3, 0, 20);
}
BENCHMARK(BM_ViewportRange_EveryLineNumber)->Arg(100)->Arg(1000)->Arg(10000);

// The host re-sends lasting decorations on every tick; all but the first are already held.
void BM_Decorations_Baseline_Read(benchmark::State& state) {
  const std::string json = decoration_list(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(read_decoration_list(json));
}
BENCHMARK(BM_Decorations_Baseline_Read)->Arg(10)->Arg(100)->Arg(1000);

void BM_Decorations_Resent(benchmark::State& state) {
  ShownEditor editor(80);
  const std::string json = decoration_list(static_cast<int>(state.range(0)));
  kolt_editor_render_decorations(editor.handle(), json);
  for (auto _ : state)
    kolt_editor_render_decorations(editor.handle(), json);
  if (editor.state().decorations.items().size() != static_cast<std::size_t>(state.range(0))) {
    state.SkipWithError("decorations piled up");
  }
}
BENCHMARK(BM_Decorations_Resent)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
