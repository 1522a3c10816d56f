// The visible lines of a 60-line view at the end of a JSON document with a block comment over its
// first lines (so that the state at the view depends on the lines above it), each figure beside
// a baseline of the same run:
//   every frame after the first                <= 1 ms for 10 MB, against tokenizing the same
//                                                 lines alone (the view costs what its lines do)
//   the first frame (the lines that hold         linear in the text, against one memchr pass
//   comment marks found, and the walk from
//   them to the view)
//   a frame after an edit in view                 costs what a steady frame does
//   a frame after an edit near the start          costs what a steady frame does over the edit
//                                                 alone: an edit of no comment mark leaves the
//                                                 states below it as they were
//   in a document with a comment opener in most of its strings (every such line one that the
//   walk must read):
//     a frame at the end after an edit of a        costs what a steady frame does
//     marked line near the start
//     scrolling up a page a frame                  costs what a steady frame does
//   (for comparison: a prefix scan per frame, what each frame would cost without the cache)
// Sizes of 1, 10 and 100 MB show how each cost grows with the document.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "bench/editor/sample_json.h"
#include "editor/view_model/direct_code_tokenizer.h"
#include "editor/view_model/line_start_states.h"
#include "editor/view_model/theme.h"
#include "editor/view_model/visible_lines.h"

namespace zanfo::bench {
namespace {

using editor::computeVisibleLines;
using editor::darkTheme;
using editor::DirectTokenizerState;
using editor::GutterRenderer;
using editor::LineRange;
using editor::LineStartStateCache;
using editor::LineTokenProvider;
using editor::TextBuffer;

// About 265 bytes a document.
constexpr std::int64_t documentsPerMegabyte = 3'770;
// The first line of the first document, just below the comment.
constexpr std::int64_t nearTheStart = 3;
// A 60-line view with the viewport's 10 lines of overscan above it, at the document's end.
constexpr std::int64_t viewLines = 60 + 10;

const DirectTokenizerState& walkedState() {
  static const DirectTokenizerState state = [] {
    editor::initViewModelDirectTokenizer();
    DirectTokenizerState s = editor::directTokenizerState();
    s.selectLanguage("json");
    s.directTokensEnabled = 1;
    return s;
  }();
  return state;
}

// One document per size, built once and kept for the whole run.
const TextBuffer& documentOf(std::int64_t megabytes) {
  static std::map<std::int64_t, std::unique_ptr<TextBuffer>> documents;
  auto& slot = documents[megabytes];
  if (!slot)
    slot = std::make_unique<TextBuffer>("/* exported\n   by hand */\n" +
                                        denseJsonDocuments(megabytes * documentsPerMegabyte));
  return *slot;
}

LineRange endOf(const TextBuffer& buffer) {
  const std::int64_t count = buffer.getLineCount();
  return {std::max<std::int64_t>(0, count - viewLines), count};
}

struct Frame {
  explicit Frame(const TextBuffer& document) : buffer(document) {}
  std::vector<editor::RenderedLine> render(LineRange range) {
    return computeVisibleLines({buffer, linesOf(range), gutter, darkTheme(), provider}, cache,
                               walkedState());
  }
  const TextBuffer& buffer;
  GutterRenderer gutter;
  LineTokenProvider provider;
  LineStartStateCache cache;
};

void setBytes(benchmark::State& state, std::int64_t bytes) {
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_Steady_Baseline_TokenizeViewLines(benchmark::State& state) {
  const TextBuffer& buffer = documentOf(state.range(0));
  const LineRange range = endOf(buffer);
  for (auto _ : state) {
    for (std::int64_t line = range.startLine; line < range.endLine; ++line)
      benchmark::DoNotOptimize(
          editor::directTokenizeCodeLine(buffer.getLineView(line), 0, walkedState()));
  }
  state.counters["MB"] = static_cast<double>(buffer.getLength()) / 1e6;
}

void BM_Steady_VisibleLines(benchmark::State& state) {
  const TextBuffer& buffer = documentOf(state.range(0));
  Frame frame(buffer);
  const LineRange range = endOf(buffer);
  frame.render(range);  // the first frame reads the lines above the view once
  for (auto _ : state)
    benchmark::DoNotOptimize(frame.render(range));
  state.counters["MB"] = static_cast<double>(buffer.getLength()) / 1e6;
}

void BM_FirstFrame_Baseline_MemchrPass(benchmark::State& state) {
  const TextBuffer& buffer = documentOf(state.range(0));
  const std::string& text = buffer.getText();
  for (auto _ : state) {
    std::int64_t lines = 0;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at))) {
      at = static_cast<const char*>(found) + 1;
      ++lines;
    }
    benchmark::DoNotOptimize(lines);
  }
  setBytes(state, buffer.getLength());
}

void BM_FirstFrame_VisibleLines(benchmark::State& state) {
  const TextBuffer& buffer = documentOf(state.range(0));
  const LineRange range = endOf(buffer);
  for (auto _ : state) {
    Frame frame(buffer);
    benchmark::DoNotOptimize(frame.render(range));
  }
  setBytes(state, buffer.getLength());
}

// An edit on the view's first line, undone in the same step, then a frame: the lines between
// the edit and the view are read again, nothing above it.
void BM_AfterEdit_VisibleLines(benchmark::State& state) {
  TextBuffer buffer(documentOf(state.range(0)).getText());
  Frame frame(buffer);
  const LineRange range = endOf(buffer);
  frame.render(range);
  const std::int64_t offset = buffer.getLineOffset(range.startLine);
  for (auto _ : state) {
    buffer.insert(offset, "x");
    buffer.remove(offset, 1);
    benchmark::DoNotOptimize(frame.render(range));
  }
  state.counters["MB"] = static_cast<double>(buffer.getLength()) / 1e6;
}

// The baseline of the next: the same key typed near the start and taken back, without a frame.
void BM_AfterEditNearTheStart_Baseline_EditAlone(benchmark::State& state) {
  TextBuffer buffer(documentOf(state.range(0)).getText());
  const std::int64_t offset = buffer.getLineOffset(nearTheStart);
  for (auto _ : state) {
    buffer.insert(offset, "x");
    buffer.remove(offset, 1);
  }
  state.counters["MB"] = static_cast<double>(buffer.getLength()) / 1e6;
}

// A key typed near the start and taken back, then a frame at the end: neither edit touches a
// comment mark, so no line is read again.
void BM_AfterEditNearTheStart_VisibleLinesAtTheEnd(benchmark::State& state) {
  TextBuffer buffer(documentOf(state.range(0)).getText());
  Frame frame(buffer);
  const LineRange range = endOf(buffer);
  frame.render(range);
  const std::int64_t offset = buffer.getLineOffset(nearTheStart);
  for (auto _ : state) {
    buffer.insert(offset, "x");
    buffer.remove(offset, 1);
    benchmark::DoNotOptimize(frame.render(range));
  }
  state.counters["MB"] = static_cast<double>(buffer.getLength()) / 1e6;
}

// The same document with a comment opener inside most of its strings: every such line is one the
// walk of the comment states must read. Built once per size.
const TextBuffer& markedDocumentOf(std::int64_t megabytes) {
  static std::map<std::int64_t, std::unique_ptr<TextBuffer>> documents;
  auto& slot = documents[megabytes];
  if (!slot) {
    const std::string& plain = documentOf(megabytes).getText();
    std::string text;
    text.reserve(plain.size() + plain.size() / 16);
    std::size_t copied = 0;
    for (std::size_t at = plain.find(": \""); at != std::string::npos;
         at = plain.find(": \"", copied)) {
      text.append(plain, copied, at + 3 - copied);
      text += "/*";
      copied = at + 3;
    }
    text.append(plain, copied, std::string::npos);
    slot = std::make_unique<TextBuffer>(std::move(text));
  }
  return *slot;
}

// In the marked document: a key typed on a marked line near the start and taken back, then a
// frame at the end. The edit touches a comment mark, so the states below it are in doubt until
// a walk finds them as they were.
void BM_Marked_AfterEditNearTheStart_VisibleLinesAtTheEnd(benchmark::State& state) {
  TextBuffer buffer(markedDocumentOf(state.range(0)).getText());
  Frame frame(buffer);
  const LineRange range = endOf(buffer);
  frame.render(range);
  // The first document's "_id" line holds a marked string.
  const std::int64_t offset = buffer.getLineOffset(nearTheStart + 1) + 12;
  for (auto _ : state) {
    buffer.insert(offset, "x");
    buffer.remove(offset, 1);
    benchmark::DoNotOptimize(frame.render(range));
  }
  state.counters["MB"] = static_cast<double>(buffer.getLength()) / 1e6;
}

// In the marked document, after a first frame at the end: a frame a page higher each time, back
// to the end once the top is reached, as when scrolling up through the text.
void BM_Marked_ScrollingUp_VisibleLines(benchmark::State& state) {
  const TextBuffer& buffer = markedDocumentOf(state.range(0));
  Frame frame(buffer);
  const LineRange end = endOf(buffer);
  frame.render(end);
  LineRange range = end;
  for (auto _ : state) {
    range = range.startLine >= viewLines ? LineRange{range.startLine - viewLines, range.startLine}
                                         : end;
    benchmark::DoNotOptimize(frame.render(range));
  }
  state.counters["MB"] = static_cast<double>(buffer.getLength()) / 1e6;
}

// For comparison: the block-comment state of the view's first line read from a scan of every
// line above it, as each frame would cost without the per-line cache.
void BM_Steady_Uncached_PrefixScan(benchmark::State& state) {
  const TextBuffer& buffer = documentOf(state.range(0));
  editor::setZorvaLanguageState("json");
  const LineRange range = endOf(buffer);
  for (auto _ : state)
    benchmark::DoNotOptimize(editor::directBlockCommentStateAt(buffer, range.startLine));
  state.counters["MB"] = static_cast<double>(buffer.getLength()) / 1e6;
}

void sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(1)->Arg(10)->Arg(100);
}

BENCHMARK(BM_Steady_Baseline_TokenizeViewLines)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Steady_VisibleLines)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Steady_Uncached_PrefixScan)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AfterEdit_VisibleLines)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AfterEditNearTheStart_Baseline_EditAlone)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AfterEditNearTheStart_VisibleLinesAtTheEnd)
    ->Apply(sizes)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Marked_AfterEditNearTheStart_VisibleLinesAtTheEnd)
    ->Apply(sizes)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Marked_ScrollingUp_VisibleLines)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstFrame_Baseline_MemchrPass)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrame_VisibleLines)->Apply(sizes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zanfo::bench
