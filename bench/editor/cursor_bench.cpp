// The cursor model's speed, each figure beside a plain scan of the same text:
//   selectAllOccurrences of a one-byte word in 1 MB   against counting that byte with memchr
//   one move of 10,000 cursors (1 MB, one per line)    against counting the line breaks
// The ratio of each pair is the figure to watch; the scans bound what any approach can reach.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>

#include "editor/core/buffer/text_buffer.h"
#include "editor/core/cursor/cursor_manager.h"

namespace zanfo::bench {
namespace {

using editor::CursorManager;
using editor::TextBuffer;

constexpr std::int64_t cursorLines = 10000;

// About 1 MB of lines of short lower-case words; one word in eight is the one-byte word "x",
// the only place the byte 'x' occurs.
const std::string& wordText() {
  static const std::string text = [] {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> letter('a', 'w');
    std::uniform_int_distribution<int> wordLength(2, 8);
    std::uniform_int_distribution<int> pick(0, 7);
    std::string built;
    built.reserve(1 << 20);
    while (built.size() < (1u << 20)) {
      for (int word = 0; word < 12; ++word) {
        if (word) built.push_back(' ');
        if (pick(random) == 0) {
          built.push_back('x');
          continue;
        }
        for (int n = wordLength(random); n > 0; --n)
          built.push_back(static_cast<char>(letter(random)));
      }
      built.push_back('\n');
    }
    return built;
  }();
  return text;
}

// 10,000 lines of 100 bytes: 1 MB.
const std::string& cursorText() {
  static const std::string text = [] {
    std::string line(99, 'a');
    for (std::size_t i = 9; i < line.size(); i += 10)
      line[i] = ' ';
    line.push_back('\n');
    std::string built;
    for (std::int64_t i = 0; i < cursorLines; ++i)
      built += line;
    built.pop_back();
    return built;
  }();
  return text;
}

std::int64_t countByte(const std::string& text, char byte) {
  std::int64_t count = 0;
  const char* at = text.data();
  const char* end = at + text.size();
  while (const void* found = std::memchr(at, byte, static_cast<std::size_t>(end - at))) {
    ++count;
    at = static_cast<const char*>(found) + 1;
  }
  return count;
}

void BM_SelectAllOccurrences_Baseline_ScanForTheByte(benchmark::State& state) {
  const std::string& text = wordText();
  for (auto _ : state)
    benchmark::DoNotOptimize(countByte(text, 'x'));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SelectAllOccurrences_Baseline_ScanForTheByte)->Unit(benchmark::kMicrosecond);

void BM_SelectAllOccurrences_OneByteWord(benchmark::State& state) {
  const TextBuffer buffer(wordText());
  CursorManager manager(buffer);
  const auto firstX = static_cast<std::int64_t>(wordText().find(" x "));
  const std::int64_t line = buffer.getOffsetLine(firstX + 1);
  const std::int64_t column = firstX + 1 - buffer.getLineOffset(line);
  for (auto _ : state) {
    manager.reset(line, column);
    manager.selectAllOccurrences();
    benchmark::DoNotOptimize(manager.cursors().data());
  }
  state.counters["occurrences"] = static_cast<double>(manager.cursors().size());
  state.SetBytesProcessed(state.iterations() * buffer.getLength());
}
BENCHMARK(BM_SelectAllOccurrences_OneByteWord)->Unit(benchmark::kMicrosecond);

void BM_MoveCursors_Baseline_ScanTheLines(benchmark::State& state) {
  const std::string& text = cursorText();
  for (auto _ : state)
    benchmark::DoNotOptimize(countByte(text, '\n'));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_MoveCursors_Baseline_ScanTheLines)->Unit(benchmark::kMicrosecond);

// One cursor per line; each iteration is one move of all 10,000 cursors, right and left by turns
// so that they stay apart.
template <bool byWord>
void moveTenThousandCursors(benchmark::State& state) {
  const TextBuffer buffer(cursorText());
  CursorManager manager(buffer);
  for (std::int64_t line = 1; line < cursorLines; ++line)
    manager.addCursorAt(line, 45);
  manager.moveToPosition(0, 45);
  bool right = true;
  for (auto _ : state) {
    if constexpr (byWord) {
      manager.moveByWord(right ? "right" : "left");
    } else {
      manager.move(right ? editor::MoveDirection::right : editor::MoveDirection::left);
    }
    right = !right;
  }
  if (manager.cursors().size() != static_cast<std::size_t>(cursorLines)) {
    state.SkipWithError("cursors merged");
  }
  state.SetItemsProcessed(state.iterations() * cursorLines);
}

void BM_MoveCursors_TenThousand(benchmark::State& state) {
  moveTenThousandCursors<false>(state);
}
BENCHMARK(BM_MoveCursors_TenThousand)->Unit(benchmark::kMicrosecond);

void BM_MoveCursors_TenThousandByWord(benchmark::State& state) {
  moveTenThousandCursors<true>(state);
}
BENCHMARK(BM_MoveCursors_TenThousandByWord)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zanfo::bench
