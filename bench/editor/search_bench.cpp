// The search's speed, each figure beside the bare loop it is judged against, at 100 kB, 1 MB and
// 10 MB of JSON text (1x, 10x, 100x):
//   searchAll of a literal            <= 1.5x  a memmem loop that collects the same offsets
//   searchAll of a regular expression <= 1.5x  a bare PCRE2 loop (same flags, JIT) doing the same
//   searchAll of a regular expression <= 1.3x  the bare loop timed by turns with it in the same
//                                              iterations (x_baseline), for a pattern with few
//                                              matches and one that matches every third line
//   one typed byte in an incremental search, against searching the whole text again
//   computeDiff of two texts that differ in ten lines, against hashing both texts' lines
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "bench/editor/paired_timing.h"
#include "bench/editor/sample_json.h"
#include "editor/core/diff/diff_compute.h"
#include "editor/core/diff/line_hash.h"
#include "editor/core/search/incremental.h"
#include "editor/core/search/search_engine.h"

namespace zanfo::bench {
namespace {

using editor::SearchOptions;
using editor::TextBuffer;

// Freed memory stays in the process, as it does in a long-running editor's warm heap. Left to
// itself glibc hands every freed multi-megabyte result list back to the kernel, and each run then
// pays page faults for a fresh one that cost more than the search and vary with the machine's load.
const bool heapKeptWarm = [] {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  return true;
}();

// About 40 bytes a line, like the large text.
const std::string& jsonText(std::int64_t bytes) {
  static std::map<std::int64_t, std::string> texts;
  auto [at, added] = texts.try_emplace(bytes);
  if (added) at->second = bytes == 10'000'000 ? largeJsonText() : makeJsonText(bytes, bytes / 40);
  return at->second;
}

// "field1 starts one key in nine (111,111 matches in 10 MB); the pattern matches the keys whose
// number ends in 7 (25,000).
constexpr const char* literalQuery = "\"field1";
constexpr const char* regexQuery = "field\\d*7\"";
// The keys whose number ends in 1, 4 or 7 (75,000 in 10 MB): each match's record and line cost
// as much as the scan between two matches.
constexpr const char* denseRegexQuery = "field\\d*[147]\"";

void sizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
}

// Two texts of 3.9 MB stay below the diff's limit of 200,000 lines together.
void diffSizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(39'000)->Arg(390'000)->Arg(3'900'000)->Unit(benchmark::kMillisecond);
}

struct Span {
  std::int64_t offset;
  std::int64_t length;
};

void BM_MemmemLoop(benchmark::State& state) {
  const std::string& text = jsonText(state.range(0));
  const std::size_t queryLength = std::strlen(literalQuery);
  for (auto _ : state) {
    std::vector<Span> found;
    std::size_t at = 0;
    while (const void* hit =
               memmem(text.data() + at, text.size() - at, literalQuery, queryLength)) {
      const auto offset = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
      found.push_back({static_cast<std::int64_t>(offset), static_cast<std::int64_t>(queryLength)});
      at = offset + queryLength;
    }
    benchmark::DoNotOptimize(found.data());
    state.counters["matches"] = static_cast<double>(found.size());
  }
}

void BM_SearchAllLiteral(benchmark::State& state) {
  const TextBuffer buffer(jsonText(state.range(0)));
  for (auto _ : state) {
    const auto matches = editor::searchAll(buffer, literalQuery);
    benchmark::DoNotOptimize(matches.data());
    state.counters["matches"] = static_cast<double>(matches.size());
  }
}

// The bare loop that searchAll is measured against: the pattern compiled with the flags searchAll
// uses, JIT, collecting offsets and lengths up to the same number of matches.
class BarePcre2Loop {
 public:
  explicit BarePcre2Loop(const char* pattern) {
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    _code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                          PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &error, &errorOffset, nullptr);
    pcre2_jit_compile(_code, PCRE2_JIT_COMPLETE);
    _data = pcre2_match_data_create_from_pattern(_code, nullptr);
  }
  ~BarePcre2Loop() {
    pcre2_match_data_free(_data);
    pcre2_code_free(_code);
  }
  BarePcre2Loop(const BarePcre2Loop&) = delete;
  BarePcre2Loop& operator=(const BarePcre2Loop&) = delete;

  std::vector<Span> run(const std::string& text) const {
    std::vector<Span> found;
    PCRE2_SIZE at = 0;
    while (static_cast<std::int64_t>(found.size()) < editor::maxRegexMatches &&
           pcre2_jit_match(_code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), at, 0,
                           _data, nullptr) >= 0) {
      const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(_data);
      found.push_back({static_cast<std::int64_t>(ovector[0]),
                       static_cast<std::int64_t>(ovector[1] - ovector[0])});
      at = ovector[1] > ovector[0] ? ovector[1] : ovector[0] + 1;
    }
    return found;
  }

 private:
  pcre2_code* _code = nullptr;
  pcre2_match_data* _data = nullptr;
};

void BM_BarePcre2Loop(benchmark::State& state) {
  const std::string& text = jsonText(state.range(0));
  const BarePcre2Loop bare(regexQuery);
  for (auto _ : state) {
    const std::vector<Span> found = bare.run(text);
    benchmark::DoNotOptimize(found.data());
    state.counters["matches"] = static_cast<double>(found.size());
  }
}

void BM_SearchAllRegex(benchmark::State& state) {
  const TextBuffer buffer(jsonText(state.range(0)));
  constexpr SearchOptions regex{.isRegex = true};
  for (auto _ : state) {
    const auto matches = editor::searchAll(buffer, regexQuery, regex);
    benchmark::DoNotOptimize(matches.data());
    state.counters["matches"] = static_cast<double>(matches.size());
  }
}

void BM_SearchAllCaselessLiteral(benchmark::State& state) {
  const TextBuffer buffer(jsonText(state.range(0)));
  constexpr SearchOptions caseless{.caseSensitive = false};
  for (auto _ : state) {
    const auto matches = editor::searchAll(buffer, "\"FIELD1", caseless);
    benchmark::DoNotOptimize(matches.data());
    state.counters["matches"] = static_cast<double>(matches.size());
  }
}

// One byte typed at the middle of the text and taken out again, the search kept current by
// `keepCurrent`(search, buffer, offset, deleted length, inserted length) after each edit.
template <typename KeepCurrent>
void typeAndDeleteInTheMiddle(benchmark::State& state, KeepCurrent keepCurrent) {
  TextBuffer buffer(jsonText(state.range(0)));
  editor::IncrementalSearch search;
  search.setQuery(buffer, literalQuery);
  const std::int64_t middle = buffer.getLength() / 2;
  for (auto _ : state) {
    buffer.applyEdits({{middle, 0, "x"}});
    keepCurrent(search, buffer, middle, 0, 1);
    buffer.applyEdits({{middle, 1, ""}});
    keepCurrent(search, buffer, middle, 1, 0);
  }
  state.counters["matches"] = static_cast<double>(search.matchCount());
}

void BM_IncrementalEdit(benchmark::State& state) {
  typeAndDeleteInTheMiddle(
      state, [](editor::IncrementalSearch& search, const TextBuffer& buffer, std::int64_t offset,
                std::int64_t deleted,
                std::int64_t inserted) { search.onBufferEdit(buffer, offset, deleted, inserted); });
}

void BM_FullSearchPerEdit(benchmark::State& state) {
  typeAndDeleteInTheMiddle(
      state, [](editor::IncrementalSearch& search, const TextBuffer& buffer, std::int64_t,
                std::int64_t, std::int64_t) { search.fullSearch(buffer); });
}

// The same text with ten lines spread through it changed.
const std::string& changedText(std::int64_t bytes) {
  static std::map<std::int64_t, std::string> texts;
  auto [at, added] = texts.try_emplace(bytes);
  if (added) {
    std::string text = jsonText(bytes);
    for (int i = 1; i <= 10; ++i) {
      const std::size_t lineStart = text.find('\n', text.size() * i / 11) + 1;
      text.insert(lineStart, "    \"inserted\": true,\n");
    }
    at->second = std::move(text);
  }
  return at->second;
}

void BM_HashLinesOfBoth(benchmark::State& state) {
  const std::string& original = jsonText(state.range(0));
  const std::string& modified = changedText(state.range(0));
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (const auto line : editor::splitDiffLines(original))
      sum += editor::hashLine(line);
    for (const auto line : editor::splitDiffLines(modified))
      sum += editor::hashLine(line);
    benchmark::DoNotOptimize(sum);
  }
}

void BM_ComputeDiff(benchmark::State& state) {
  const std::string& original = jsonText(state.range(0));
  const std::string& modified = changedText(state.range(0));
  for (auto _ : state) {
    const auto result = editor::computeDiff(original, modified);
    benchmark::DoNotOptimize(result.hunks.data());
    state.counters["hunks"] = static_cast<double>(result.hunks.size());
  }
}

void searchAllRegexBesideTheBareLoop(benchmark::State& state, const char* pattern) {
  const std::string& text = jsonText(state.range(0));
  const TextBuffer buffer(text);
  const BarePcre2Loop bare(pattern);
  constexpr SearchOptions regex{.isRegex = true};
  PairedTiming timing;
  std::size_t bareCount = 0;
  std::size_t count = 0;
  for (auto _ : state) {
    // Each side's answer is freed outside its timing.
    std::vector<Span> spans;
    timing.baseline([&] { spans = bare.run(text); });
    bareCount = spans.size();
    std::vector<editor::SearchMatch> matches;
    timing.subject(state, [&] { matches = editor::searchAll(buffer, pattern, regex); });
    count = matches.size();
  }
  if (count != bareCount) state.SkipWithError("the two found different matches");
  state.counters["matches"] = static_cast<double>(count);
  timing.report(state);
}

void BM_SearchAllRegex_BesideBareLoop(benchmark::State& state) {
  searchAllRegexBesideTheBareLoop(state, regexQuery);
}

void BM_SearchAllRegexManyMatches_BesideBareLoop(benchmark::State& state) {
  searchAllRegexBesideTheBareLoop(state, denseRegexQuery);
}

BENCHMARK(BM_MemmemLoop)->Apply(sizes);
BENCHMARK(BM_SearchAllLiteral)->Apply(sizes);
BENCHMARK(BM_BarePcre2Loop)->Apply(sizes);
BENCHMARK(BM_SearchAllRegex)->Apply(sizes);
BENCHMARK(BM_SearchAllCaselessLiteral)->Apply(sizes);
BENCHMARK(BM_SearchAllRegex_BesideBareLoop)->Apply(sizes)->UseManualTime();
BENCHMARK(BM_SearchAllRegexManyMatches_BesideBareLoop)->Apply(sizes)->UseManualTime();
BENCHMARK(BM_FullSearchPerEdit)->Apply(sizes);
BENCHMARK(BM_IncrementalEdit)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HashLinesOfBoth)->Apply(diffSizes);
BENCHMARK(BM_ComputeDiff)->Apply(diffSizes);

}  // namespace
}  // namespace zanfo::bench
