// The text model's speed, each figure beside the plain-string baseline it is judged against:
//   construction        <= 2x   copying the text and scanning its line breaks
//   one-byte edits      <= 1.2x std::string insert/erase plus a shift of the line-start table
//   applyEdits          <= 3 ms for 10,000 edits spread over 1 MB (absolute)
//   getLineOffset       <= 10 ns; getOffsetLine <= 1.5x a plain binary search
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "bench/editor/sample_json.h"
#include "editor/core/buffer/text_buffer.h"

namespace zanfo::bench {
namespace {

using editor::TextBuffer;
using editor::TextEdit;

// The table opens with 0, so an empty text still counts as one line, and a break at the very end
// adds a start equal to the text's size: "a\nb\n" gives 0, 2, 4.
std::vector<std::int64_t> scanLineStarts(const std::string& text) {
  std::vector<std::int64_t> starts{0};
  const char* begin = text.data();
  const char* end = begin + text.size();
  for (const char* cursor = begin; cursor < end;) {
    const void* found = std::memchr(cursor, '\n', static_cast<std::size_t>(end - cursor));
    if (found == nullptr) break;
    cursor = static_cast<const char*>(found) + 1;
    starts.push_back(cursor - begin);
  }
  return starts;
}

// Random values fixed before timing, walked in a cycle.
std::vector<std::int64_t> randomValues(std::int64_t below, std::size_t count = 1 << 14) {
  // The fixed seed gives equal bounds equal sequences, so a baseline and its subject can walk the
  // same positions. The distribution includes both ends, hence below - 1, and below must be at
  // least 1.
  std::mt19937_64 random(7);
  // The lookup benchmarks wrap their index with a mask of size - 1, which works only while the
  // count is a power of two.
  std::vector<std::int64_t> values(count);
  for (auto& value : values)
    value = std::uniform_int_distribution<std::int64_t>(0, below - 1)(random);
  return values;
}

void BM_Construct_Baseline_CopyAndScanLines(benchmark::State& state) {
  const std::string& source = largeJsonText();
  for (auto _ : state) {
    std::string copy = source;
    std::vector<std::int64_t> starts = scanLineStarts(copy);
    benchmark::DoNotOptimize(copy.data());
    benchmark::DoNotOptimize(starts.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.size()));
}
BENCHMARK(BM_Construct_Baseline_CopyAndScanLines)->Unit(benchmark::kMillisecond);

void BM_Construct_TextBuffer(benchmark::State& state) {
  const std::string& source = largeJsonText();
  for (auto _ : state) {
    TextBuffer buffer(source);
    benchmark::DoNotOptimize(buffer.getLineCount());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.size()));
}
BENCHMARK(BM_Construct_TextBuffer)->Unit(benchmark::kMillisecond);

// One iteration: a one-byte insertion at a random offset and its removal again.
void BM_OneByteEdit_Baseline_StringAndLineShift(benchmark::State& state) {
  // A copy of its own, because the loop edits it while other benchmarks read the shared text.
  std::string text = largeJsonText();
  std::vector<std::int64_t> starts = scanLineStarts(text);
  const std::vector<std::int64_t> offsets = randomValues(static_cast<std::int64_t>(text.size()));
  std::size_t next = 0;
  for (auto _ : state) {
    const std::int64_t offset = offsets[next++ % offsets.size()];
    text.insert(static_cast<std::size_t>(offset), 1, 'x');
    // Only starts strictly beyond the offset move, since a byte inserted at a line's start belongs
    // to that line. With starts 0, 5, 9 and an insertion at 5, the 5 stays and the 9 becomes 10.
    for (auto it = std::upper_bound(starts.begin(), starts.end(), offset); it != starts.end();
         ++it) {
      *it += 1;
    }
    text.erase(static_cast<std::size_t>(offset), 1);
    // The shifted starts are all still beyond the offset, so the same search finds the same
    // entries and puts the table back as it was.
    for (auto it = std::upper_bound(starts.begin(), starts.end(), offset); it != starts.end();
         ++it) {
      *it -= 1;
    }
    benchmark::DoNotOptimize(text.data());
    benchmark::DoNotOptimize(starts.data());
  }
}
BENCHMARK(BM_OneByteEdit_Baseline_StringAndLineShift)->Unit(benchmark::kMicrosecond);

void BM_OneByteEdit_TextBuffer(benchmark::State& state) {
  TextBuffer buffer(largeJsonText());
  const std::vector<std::int64_t> offsets = randomValues(buffer.getLength());
  std::size_t next = 0;
  for (auto _ : state) {
    const std::int64_t offset = offsets[next++ % offsets.size()];
    buffer.insert(offset, "x");
    // Taking the byte out again keeps the length constant, so offsets drawn from the initial
    // length stay valid in every iteration.
    benchmark::DoNotOptimize(buffer.remove(offset, 1));
  }
}
BENCHMARK(BM_OneByteEdit_TextBuffer)->Unit(benchmark::kMicrosecond);

// 10,000 edits spread over 1 MB: insertions, removals and replacements, some with line breaks.
std::vector<TextEdit> spreadEdits(std::int64_t length, std::size_t count) {
  std::mt19937 random(11);
  std::vector<TextEdit> edits;
  // An edit starts at most 7 bytes into its stride and removes at most 3, so a stride of 10 or
  // more keeps edits from overlapping. A length of 1,000,000 with 10,000 edits gives 100. The
  // count must not be zero.
  const std::int64_t stride = length / static_cast<std::int64_t>(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::int64_t offset =
        static_cast<std::int64_t>(i) * stride + static_cast<std::int64_t>(random() % 8);
    switch (random() % 4) {
      case 0:
        edits.push_back({offset, 0, "x"});
        break;
      case 1:
        edits.push_back({offset, 3, ""});
        break;
      case 2:
        edits.push_back({offset, 2, "yz"});
        break;
      default:
        // Eleven bytes with two line breaks replace one byte, so these edits change the line table
        // as well as the length.
        edits.push_back({offset, 1, "\n  \"k\": 1,\n"});
        break;
    }
  }
  // The offsets all refer to the text before any edit, and shuffling hands them to applyEdits in
  // no order, so coping with that is part of the timed work.
  std::shuffle(edits.begin(), edits.end(), random);
  return edits;
}

void BM_ApplyEdits_10000_Over1MB(benchmark::State& state) {
  const std::string text = makeJsonText(1'000'000, 25'000);
  const std::vector<TextEdit> edits = spreadEdits(static_cast<std::int64_t>(text.size()), 10'000);
  for (auto _ : state) {
    state.PauseTiming();
    // The edits change the buffer, so each iteration needs a fresh one. It lives on the heap so
    // that both its construction and its destruction can fall while the timer is paused.
    auto buffer = std::make_unique<TextBuffer>(text);
    state.ResumeTiming();
    buffer->applyEdits(edits);
    benchmark::DoNotOptimize(buffer->getLineCount());
    state.PauseTiming();
    buffer.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ApplyEdits_10000_Over1MB)->Unit(benchmark::kMillisecond);

void BM_GetLineOffset(benchmark::State& state) {
  TextBuffer buffer(largeJsonText());
  const std::vector<std::int64_t> lines = randomValues(buffer.getLineCount());
  std::size_t next = 0;
  for (auto _ : state) {
    // The mask wraps 16384 back to 0 without a division, whose cost would show in a figure of a
    // few nanoseconds.
    benchmark::DoNotOptimize(buffer.getLineOffset(lines[next++ & (lines.size() - 1)]));
  }
}
BENCHMARK(BM_GetLineOffset);

void BM_GetOffsetLine_Baseline_BinarySearch(benchmark::State& state) {
  const std::string& text = largeJsonText();
  const std::vector<std::int64_t> starts = scanLineStarts(text);
  const std::vector<std::int64_t> offsets = randomValues(static_cast<std::int64_t>(text.size()));
  std::size_t next = 0;
  for (auto _ : state) {
    const std::int64_t offset = offsets[next++ & (offsets.size() - 1)];
    benchmark::DoNotOptimize(std::upper_bound(starts.begin(), starts.end(), offset) -
                             starts.begin() - 1);
  }
}
BENCHMARK(BM_GetOffsetLine_Baseline_BinarySearch);

void BM_GetOffsetLine(benchmark::State& state) {
  TextBuffer buffer(largeJsonText());
  const std::vector<std::int64_t> offsets = randomValues(buffer.getLength());
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(buffer.getOffsetLine(offsets[next++ & (offsets.size() - 1)]));
  }
}
BENCHMARK(BM_GetOffsetLine);

}  // namespace
}  // namespace zanfo::bench
