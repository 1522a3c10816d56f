// Throughput of the workspace's JSON text helpers on writer-form documents. formatJson is
// measured next to a plain copy of the same input so that the two can be compared: both write a
// fresh 50 MB+ string per iteration, so on machines where first-touch page faults are slow both
// are bound by them. Running with GLIBC_TUNABLES=glibc.malloc.hugetlb=1 (transparent huge pages
// for large allocations) takes most of that cost out and shows the scan itself.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "document_corpus.h"
#include "screens/workspace/connection_mask.h"
#include "screens/workspace/document_id.h"
#include "screens/workspace/format_json.h"
#include "screens/workspace/top_level_fields.h"

namespace {

using zanfo::bench::DocumentCorpus;

constexpr std::size_t kCorpusBytes = 50u << 20;

const DocumentCorpus& corpus() {
  static const DocumentCorpus instance = zanfo::bench::makeDocumentCorpus(kCorpusBytes);
  return instance;
}

std::int64_t documentBytes() {
  std::int64_t total = 0;
  for (const std::string& document : corpus().documents)
    total += document.size();
  return total;
}

void BM_CopyInput(benchmark::State& state) {
  const std::string& input = corpus().array;
  for (auto _ : state) {
    std::string copy = input;
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}
BENCHMARK(BM_CopyInput)->Unit(benchmark::kMillisecond);

void BM_FormatJson(benchmark::State& state) {
  const std::string& input = corpus().array;
  std::size_t outputBytes = 0;
  for (auto _ : state) {
    std::string output = zanfo::workspace::formatJson(input);
    outputBytes = output.size();
    benchmark::DoNotOptimize(output.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
  state.counters["out/in"] = static_cast<double>(outputBytes) / static_cast<double>(input.size());
}
BENCHMARK(BM_FormatJson)->Unit(benchmark::kMillisecond);

// Per document, as the result cards call it.
void BM_SplitTopLevelFields(benchmark::State& state) {
  const std::int64_t bytes = documentBytes();
  for (auto _ : state) {
    for (const std::string& document : corpus().documents) {
      auto fields = zanfo::workspace::splitTopLevelFields(document);
      benchmark::DoNotOptimize(fields.data());
    }
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_SplitTopLevelFields)->Unit(benchmark::kMillisecond);

void BM_DocumentIdLabel(benchmark::State& state) {
  const std::int64_t bytes = documentBytes();
  for (auto _ : state) {
    for (const std::string& document : corpus().documents) {
      std::string label = zanfo::workspace::documentIdLabel(document);
      benchmark::DoNotOptimize(label.data());
    }
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_DocumentIdLabel)->Unit(benchmark::kMillisecond);

// The two that parse run once per opened or deleted document; measured for scale only.
void BM_IdFilterOf(benchmark::State& state) {
  const std::int64_t bytes = documentBytes();
  for (auto _ : state) {
    for (const std::string& document : corpus().documents) {
      auto filter = zanfo::workspace::idFilterOf(document);
      benchmark::DoNotOptimize(filter.filter);
    }
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_IdFilterOf)->Unit(benchmark::kMillisecond);

void BM_StripId(benchmark::State& state) {
  const std::int64_t bytes = documentBytes();
  for (auto _ : state) {
    for (const std::string& document : corpus().documents) {
      std::string stripped = zanfo::workspace::stripId(document);
      benchmark::DoNotOptimize(stripped.data());
    }
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_StripId)->Unit(benchmark::kMillisecond);

void BM_MaskConnectionString(benchmark::State& state) {
  const std::string uri =
      "mongodb://app-user:correct-horse-battery@db0.example.net:27017,db1.example.net:27017/"
      "shop?replicaSet=rs0&authSource=admin&tls=true";
  for (auto _ : state) {
    std::string masked = zanfo::workspace::maskConnectionString(uri);
    benchmark::DoNotOptimize(masked.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(uri.size()));
}
BENCHMARK(BM_MaskConnectionString);

}  // namespace

BENCHMARK_MAIN();
