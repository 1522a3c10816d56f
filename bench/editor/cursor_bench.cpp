// The cursor model's speed, each figure beside a plain scan of the same text:
//   selectAllOccurrences of a one-byte word in 1 MB   against counting that byte with memchr
//   one move of 10,000 cursors (1 MB, one per line)    against counting the line breaks
// The ratio of each pair is the figure to watch; the scans bound what any approach can reach.
// Adding cursors one at a time, against absolute bounds, and against what any way of adding them
// must do, timed by turns in the same iterations (counter x_baseline): making the records and
// sorting them, or finding each occurrence and making its record.
//   10,000 addCursorAt calls         <= 20 ms
//   10,000 addNextOccurrence calls   <= 50 ms
// 100 keys that each add a cursor below (or above) a stack of 200, 2,000 and 20,000 cursors (1x,
// 10x, 100x): the same time at every size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/editor/paired_timing.h"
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

// 100,000 lines of 100 bytes: room for a million cursors at distinct places.
const TextBuffer& manyLines() {
  static const TextBuffer buffer([] {
    std::string line(99, 'a');
    line.push_back('\n');
    std::string built;
    built.reserve(line.size() * 100'000);
    for (int i = 0; i < 100'000; ++i)
      built += line;
    return built;
  }());
  return buffer;
}

std::vector<editor::TextPosition> cursorPlaces(std::int64_t count, bool inOrder) {
  std::vector<editor::TextPosition> places;
  places.reserve(static_cast<std::size_t>(count));
  // In order: ten per line, line by line; else anywhere, in no order.
  std::mt19937_64 random(5);
  for (std::int64_t i = 0; i < count; ++i) {
    if (inOrder) {
      places.push_back({i / 10, (i % 10) * 9});
    } else {
      places.push_back({std::uniform_int_distribution<std::int64_t>(0, 99'999)(random),
                        std::uniform_int_distribution<std::int64_t>(0, 99)(random)});
    }
  }
  return places;
}

editor::LiveCursorList makeAndSortRecords(const std::vector<editor::TextPosition>& places) {
  editor::LiveCursorList records;
  records.reserve(places.size());
  for (const editor::TextPosition& place : places) {
    records.push_back(std::make_shared<editor::CursorState>(
        editor::CursorState{place.line, place.column, std::nullopt, std::nullopt}));
  }
  std::stable_sort(records.begin(), records.end(),
                   [](const auto& a, const auto& b) { return editor::comesBefore(*a, *b); });
  return records;
}

// One iteration adds all the cursors to a new manager and reads the list once.
template <bool inOrder>
void addCursorsOneByOne(benchmark::State& state) {
  const std::vector<editor::TextPosition> places = cursorPlaces(state.range(0), inOrder);
  std::size_t cursors = 0;
  PairedTiming timing;
  for (auto _ : state) {
    // Each side's records are freed outside its timing.
    editor::LiveCursorList made;
    timing.baseline([&] { made = makeAndSortRecords(places); });
    auto manager = std::make_unique<CursorManager>(manyLines());
    timing.subject(state, [&] {
      for (const editor::TextPosition& place : places)
        manager->addCursorAt(place.line, place.column);
      cursors = manager->cursors().size();
    });
  }
  state.counters["cursors"] = static_cast<double>(cursors);
  timing.report(state);
}

void BM_AddCursorAt_InOrder(benchmark::State& state) {
  addCursorsOneByOne<true>(state);
}
void BM_AddCursorAt_AnyOrder(benchmark::State& state) {
  addCursorsOneByOne<false>(state);
}

// A line per occurrence of "needle", among other words.
const TextBuffer& occurrenceText(std::int64_t occurrences) {
  static std::map<std::int64_t, std::unique_ptr<TextBuffer>> buffers;
  auto& buffer = buffers[occurrences];
  if (!buffer) {
    std::string built;
    for (std::int64_t i = 0; i < occurrences; ++i)
      built += "alpha beta needle gamma delta\n";
    buffer = std::make_unique<TextBuffer>(built);
  }
  return *buffer;
}

editor::LiveCursorList findEachAndMakeRecords(const std::string& text) {
  editor::LiveCursorList records;
  for (std::size_t found = text.find("needle"); found != std::string::npos;
       found = text.find("needle", found + 6)) {
    const auto column = static_cast<std::int64_t>(found);
    records.push_back(std::make_shared<editor::CursorState>(
        editor::CursorState{0, column + 6, editor::TextPosition{0, column}, column + 6}));
  }
  return records;
}

void BM_AddNextOccurrence(benchmark::State& state) {
  const TextBuffer& buffer = occurrenceText(state.range(0));
  std::size_t cursors = 0;
  PairedTiming timing;
  for (auto _ : state) {
    editor::LiveCursorList made;
    timing.baseline([&] { made = findEachAndMakeRecords(buffer.getText()); });
    auto manager = std::make_unique<CursorManager>(buffer);
    manager->reset(0, 12);
    timing.subject(state, [&] {
      for (std::int64_t call = 0; call < state.range(0); ++call)
        manager->addNextOccurrence();
      cursors = manager->cursors().size();
    });
  }
  if (cursors != static_cast<std::size_t>(state.range(0)))
    state.SkipWithError("occurrences missed");
  state.counters["cursors"] = static_cast<double>(cursors);
  timing.report(state);
}

void counts(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(10'000)->Arg(100'000)->Arg(1'000'000);
  benchmark->UseManualTime()->Unit(benchmark::kMillisecond);
}

// A stack of cursors, one a line at column 45 from the first line down, and the manager's first
// key after it (which may look at the whole stack once), made outside the timing; then 100 keys
// that each add one cursor to the stack, below or above it.
template <std::int64_t lineStep>
void addToAStack(benchmark::State& state) {
  constexpr int keys = 100;
  const std::int64_t stack = state.range(0);
  const std::int64_t firstLine = lineStep > 0 ? 0 : 50'000;
  std::size_t cursors = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto manager = std::make_unique<CursorManager>(manyLines());
    editor::LiveCursorList records;
    for (std::int64_t i = 0; i < stack; ++i) {
      records.push_back(std::make_shared<editor::CursorState>(
          editor::CursorState{firstLine + i, 45, std::nullopt, std::nullopt}));
    }
    manager->setCursors(std::move(records));
    const auto press = [&] {
      if constexpr (lineStep > 0) {
        manager->addCursorBelow();
      } else {
        manager->addCursorAbove();
      }
    };
    press();
    state.ResumeTiming();
    for (int key = 0; key < keys; ++key)
      press();
    state.PauseTiming();
    cursors = manager->cursors().size();
    manager.reset();
    state.ResumeTiming();
  }
  if (cursors != static_cast<std::size_t>(stack + 1 + keys))
    state.SkipWithError("keys added no cursor");
}

void BM_AddCursorBelowAStack(benchmark::State& state) {
  addToAStack<1>(state);
}
void BM_AddCursorAboveAStack(benchmark::State& state) {
  addToAStack<-1>(state);
}

// Each iteration makes its stack anew, which takes far longer than its keys: a fixed number of
// iterations keeps the run short.
void stacks(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(200)->Arg(2'000)->Arg(20'000)->Iterations(200)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_AddCursorBelowAStack)->Apply(stacks);
BENCHMARK(BM_AddCursorAboveAStack)->Apply(stacks);
BENCHMARK(BM_AddCursorAt_InOrder)->Apply(counts);
BENCHMARK(BM_AddCursorAt_AnyOrder)->Apply(counts);
BENCHMARK(BM_AddNextOccurrence)->Apply(counts);

}  // namespace
}  // namespace zanfo::bench
