// Typing into large documents, each figure against its baseline timed by turns in the same
// iterations (counter x_baseline):
//   a key with one cursor                  <= 2x   one key into a std::string
//   a key with four cursors                <= 5x   one key into a std::string
//   one- and four-cursor keys by turns      the same bounds, key for key
//   the first key after loading            <= 2x   the second key after loading
//   memory held after the first key        <= 1.1x the text and its line table (memory/text)
// Each key is typed and taken back again, so that the text keeps its size; a key into a
// std::string is one insertion and one erasure at the same offset. The document is an
// EditorDocument, as the editor holds it, with its saved snapshot. The argument is the text's
// size in MB.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <random>

#include "bench/editor/paired_timing.h"
#include "bench/editor/sample_json.h"
#include "editor/core/document/document.h"

namespace zanfo::bench {
namespace {

using editor::EditorDocument;
using editor::TextEdit;


// Offsets fixed before timing, walked in a cycle; each leaves room for four cursors behind it.
std::vector<std::int64_t> randomOffsets(std::int64_t length) {
  std::mt19937_64 random(17);
  std::vector<std::int64_t> offsets(1 << 12);
  for (auto& offset : offsets)
    offset = std::uniform_int_distribution<std::int64_t>(0, length / 2)(random);
  return offsets;
}

void typeIntoString(std::string& text, std::int64_t offset) {
  text.insert(static_cast<std::size_t>(offset), 1, 'x');
  text.erase(static_cast<std::size_t>(offset), 1);
  benchmark::DoNotOptimize(text.data());
}

// With one cursor through insert and remove, as the single-cursor path types; with four through
// applyEdits, as the commands do.
void typeOneCursor(EditorDocument& document, std::int64_t offset) {
  document.buffer.insert(offset, "x");
  benchmark::DoNotOptimize(document.buffer.remove(offset, 1));
}

void typeFourCursors(EditorDocument& document, std::int64_t offset) {
  const std::int64_t step = document.buffer.getLength() / 8;
  std::vector<TextEdit> typed;
  std::vector<TextEdit> taken;
  for (std::int64_t cursor = 0; cursor < 4; ++cursor) {
    typed.push_back({offset + cursor * step, 0, "x"});
    taken.push_back({offset + cursor * (step + 1), 1, ""});
  }
  document.buffer.applyEdits(typed);
  document.buffer.applyEdits(taken);
}

enum class Keys { oneCursor, fourCursors, byTurns };

template <Keys keys>
void typeKeys(benchmark::State& state) {
  const std::string& text = jsonTextOfMegabytes(state.range(0));
  std::string plain = text;
  plain.reserve(plain.size() + 64);
  EditorDocument document("bench.json", text);
  const std::vector<std::int64_t> offsets = randomOffsets(document.buffer.getLength());
  std::size_t next = 0;
  PairedTiming timing;
  for (auto _ : state) {
    const std::int64_t offset = offsets[next++ % offsets.size()];
    const bool four = keys == Keys::fourCursors || (keys == Keys::byTurns && next % 2 == 0);
    timing.baseline([&] { typeIntoString(plain, offset); });
    timing.subject(state, [&] {
      if (four) {
        typeFourCursors(document, offset);
      } else {
        typeOneCursor(document, offset);
      }
    });
  }
  if (document.buffer.getText() != text) state.SkipWithError("the keys did not cancel out");
  timing.report(state);
}

void BM_Typing_OneCursor(benchmark::State& state) {
  typeKeys<Keys::oneCursor>(state);
}
void BM_Typing_FourCursors(benchmark::State& state) {
  typeKeys<Keys::fourCursors>(state);
}
void BM_Typing_OneAndFourCursorsByTurns(benchmark::State& state) {
  typeKeys<Keys::byTurns>(state);
}

// What the allocator has handed out and not taken back, large blocks included.
std::int64_t heldBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

// Each iteration loads the text into a new document and types two keys; the first is the
// subject, the second its baseline. Memory is what the document holds after the first key, over
// the text and its line table.
void BM_FirstKeyAfterLoading(benchmark::State& state) {
  const std::string& text = jsonTextOfMegabytes(state.range(0));
  const auto length = static_cast<std::int64_t>(text.size());
  std::int64_t offset = length / 3;
  double memoryRatio = 0;
  PairedTiming timing;
  for (auto _ : state) {
    const std::int64_t before = heldBytes();
    auto document = std::make_unique<EditorDocument>("bench.json", text);
    timing.subject(state, [&] { document->buffer.insert(offset, "x"); });
    const auto table = static_cast<double>(document->buffer.getLineCount()) * sizeof(std::int64_t);
    memoryRatio = static_cast<double>(heldBytes() - before) / (static_cast<double>(length) + table);
    timing.baseline([&] { document->buffer.insert(offset + 1, "y"); });
    document.reset();
    offset += 7;
  }
  state.counters["memory/text"] = memoryRatio;
  timing.report(state);
}

void sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(1)->Arg(10)->Arg(50)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Typing_OneCursor)->Apply(sizes);
BENCHMARK(BM_Typing_FourCursors)->Apply(sizes);
BENCHMARK(BM_Typing_OneAndFourCursorsByTurns)->Apply(sizes);
BENCHMARK(BM_FirstKeyAfterLoading)->Apply(sizes)->Iterations(10);

}  // namespace
}  // namespace zanfo::bench
