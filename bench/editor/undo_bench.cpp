// Undo and redo of one merged run of typed keys, against one copy of the same text timed by
// turns in the same iterations (counter x_baseline):
//   one undo (or redo) of a run of 10,000 keys at 10 MB   <= 3x   copying the text
// and a push into a history full to its depth limit, against the same push into a history of
// 100 entries: its cost must not grow with the depth.
// The run is typed as a user types within the merge window: a burst, a move, another burst, in
// four places of the text, so its steps are not adjacent. Arguments: the text's size in MB and
// the number of keys.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>

#include "bench/editor/paired_timing.h"
#include "bench/editor/sample_json.h"
#include "editor/core/history/undo_manager.h"

namespace zanfo::bench {
namespace {

using editor::CursorList;
using editor::TextBuffer;
using editor::UndoManager;

constexpr std::int64_t megabyte = 1'000'000;

struct MergedRun {
  std::string before;
  std::unique_ptr<TextBuffer> buffer;
  std::unique_ptr<UndoManager> undo;
  std::int64_t now = 0;
};

// The keys are recorded as typed, each against the text the one before left; the buffer is made
// from the text they leave, so that building a run of any length costs one pass over the text.
MergedRun& mergedRun(std::int64_t megabytes, std::int64_t keys) {
  static std::map<std::pair<std::int64_t, std::int64_t>, MergedRun> runs;
  auto [it, added] = runs.try_emplace({megabytes, keys});
  MergedRun& run = it->second;
  if (!added) return run;
  run.before = makeJsonText(megabytes * megabyte, megabytes * megabyte / 40);
  struct Key {
    std::int64_t offset;
    char byte;
  };
  std::vector<Key> typed;
  std::string after = run.before;
  const auto length = static_cast<std::int64_t>(after.size());
  for (std::int64_t burst = 0; burst < 4; ++burst) {
    std::int64_t offset = length * (2 * burst + 1) / 8 + burst * keys / 4;
    for (std::int64_t key = 0; key < keys / 4; ++key) {
      const char byte = static_cast<char>('a' + key % 26);
      typed.push_back({offset, byte});
      ++offset;
    }
  }
  // Applied to a copy in one pass per burst, which gives the same text as typing key by key.
  for (std::int64_t burst = 3; burst >= 0; --burst) {
    const Key& first = typed[static_cast<std::size_t>(burst * keys / 4)];
    std::string inserted;
    for (std::int64_t key = 0; key < keys / 4; ++key)
      inserted.push_back(typed[static_cast<std::size_t>(burst * keys / 4 + key)].byte);
    after.insert(static_cast<std::size_t>(first.offset - burst * keys / 4), inserted);
  }
  run.buffer = std::make_unique<TextBuffer>(after);
  run.undo = std::make_unique<UndoManager>(*run.buffer, [&run] { return run.now; });
  for (const Key& key : typed) {
    run.now += 60;
    run.undo->push({{key.offset, 0, std::string(1, key.byte)}}, {""}, CursorList{}, CursorList{});
  }
  return run;
}

void checkOneEntry(benchmark::State& state, const MergedRun& run) {
  if (run.undo->undoStack.size() + run.undo->redoStack.size() != 1)
    state.SkipWithError("the run did not merge into one entry");
}

// Into a block kept from one iteration to the next: the copy itself, not the allocation.
void copyTheText(const std::string& text, std::string& copy) {
  copy.assign(text);
  benchmark::DoNotOptimize(copy.data());
}

// The subject is one undo, or one redo; the other way back is not timed.
template <bool undoing>
void replayMergedRun(benchmark::State& state) {
  MergedRun& run = mergedRun(state.range(0), state.range(1));
  checkOneEntry(state, run);
  PairedTiming timing;
  std::string copy;
  for (auto _ : state) {
    if (!undoing) run.undo->undo();
    timing.baseline([&] { copyTheText(run.before, copy); });
    timing.subject(state, [&] { undoing ? run.undo->undo() : run.undo->redo(); });
    if (undoing && run.buffer->getText() != run.before)
      state.SkipWithError("undo left another text");
    if (undoing) run.undo->redo();
  }
  timing.report(state);
}

void BM_UndoMergedRun(benchmark::State& state) {
  replayMergedRun<true>(state);
}

void BM_RedoMergedRun(benchmark::State& state) {
  replayMergedRun<false>(state);
}

// Text size at 10,000 keys, then the run's length at 10 MB.
void runs(benchmark::internal::Benchmark* benchmark) {
  benchmark->Args({1, 10'000})->Args({10, 10'000})->Args({100, 10'000});
  benchmark->Args({10, 1'000})->Args({10, 100'000});
  benchmark->UseManualTime()->Unit(benchmark::kMillisecond);
}

// A history full to its limit: every push drops the oldest entry.
struct FullHistory {
  explicit FullHistory(std::size_t depth)
      : buffer("x"), undo(buffer, [this] { return now += 1000; }) {
    undo.maxDepth = depth;
    for (std::size_t i = 0; i < depth; ++i)
      push();
  }
  void push() { undo.push({{0, 0, "x"}}, {""}, CursorList{}, CursorList{}, true); }
  std::int64_t now = 0;
  TextBuffer buffer;
  UndoManager undo;
};

void BM_PushAtTheDepthLimit(benchmark::State& state) {
  FullHistory full(static_cast<std::size_t>(state.range(0)));
  FullHistory shallow(100);
  PairedTiming timing;
  for (auto _ : state) {
    timing.baseline([&] { shallow.push(); });
    timing.subject(state, [&] { full.push(); });
  }
  if (full.undo.undoStack.size() != static_cast<std::size_t>(state.range(0)))
    state.SkipWithError("the history is not at its limit");
  timing.report(state);
}

BENCHMARK(BM_PushAtTheDepthLimit)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoMergedRun)->Apply(runs);
BENCHMARK(BM_RedoMergedRun)->Apply(runs);

}  // namespace
}  // namespace zanfo::bench
