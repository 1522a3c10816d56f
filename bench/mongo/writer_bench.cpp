// The document writer against libbson's relaxed extended JSON converter, on the same documents
// held as BSON, each appended to one growing text as a find does.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_documents.h"
#include "platform/mongo/bson_json_writer.h"

namespace zanfo::bench {
namespace {

// The static is built on the first call and kept, so both benchmarks write the very same
// documents.
const std::vector<platform::BsonDocument>& documents() {
  static const auto docs = makeBenchDocuments(kBenchDocuments);
  return docs;
}

// Throughput is counted in BSON bytes read, not JSON written, so the two writers compare fairly
// even if their texts differ in length. `jsonBytes` is the text of one pass, separators included:
// two documents of 300 characters each give 602 / 2 = 301 per document.
void setCounters(benchmark::State& state, std::size_t jsonBytes) {
  std::size_t bsonBytes = 0;
  for (const auto& d : documents())
    bsonBytes += d.get()->len;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(documents().size()));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bsonBytes));
  state.counters["bson_bytes_per_doc"] = static_cast<double>(bsonBytes) / documents().size();
  state.counters["json_bytes_per_doc"] = static_cast<double>(jsonBytes) / documents().size();
}

void BM_Writer_Ours(benchmark::State& state) {
  documents();  // made before the clock starts
  std::string out;
  for (auto _ : state) {
    // Emptied on each pass, so after the loop the size is that of one pass; the capacity stays,
    // and later passes seldom reallocate.
    out.clear();
    for (const auto& d : documents()) {
      if (!platform::appendRelaxedJson(out, *d.get())) state.SkipWithError("not written");
      out.push_back(',');
    }
    benchmark::DoNotOptimize(out.data());
  }
  setCounters(state, out.size());
}
BENCHMARK(BM_Writer_Ours)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Writer_Libbson(benchmark::State& state) {
  documents();
  std::string out;
  for (auto _ : state) {
    out.clear();
    for (const auto& d : documents()) {
      std::size_t length = 0;
      // Libbson allocates a new string per document, which the caller must release with bson_free;
      // that and the copy into `out` are timed too.
      char* json = bson_as_relaxed_extended_json(d.get(), &length);
      out.append(json, length);
      bson_free(json);
      out.push_back(',');
    }
    benchmark::DoNotOptimize(out.data());
  }
  setCounters(state, out.size());
}
BENCHMARK(BM_Writer_Libbson)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace zanfo::bench
