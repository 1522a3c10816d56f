// A find of every bench document through mongoFind, against a plain libmongoc loop over the
// same query that converts each document with libbson and appends it. Both report the peak of
// memory allocated during one find beyond what was allocated before it, per byte of answer.
#include <benchmark/benchmark.h>
#include <mongoc/mongoc.h>

#include <string>

#include "allocation_counter.h"
#include "bench_documents.h"
#include "bench_server.h"
#include "platform/mongo/mongo_client.h"
#include "runtime/run_loop.h"
#include "services/mongo_service.h"
#include "services/service_state.h"

namespace zanfo::bench {

extern std::string benchServerUri;

namespace {

void reportMemory(benchmark::State& state, std::size_t peakExtra, std::size_t answerBytes) {
  state.SetItemsProcessed(state.iterations() * kBenchDocuments);
  state.counters["answer_MB"] = static_cast<double>(answerBytes) / 1e6;
  state.counters["peak_extra_MB"] = static_cast<double>(peakExtra) / 1e6;
  state.counters["peak_extra_per_answer"] =
      static_cast<double>(peakExtra) / static_cast<double>(answerBytes);
}

void BM_Find_MongoFind(benchmark::State& state) {
  const auto connecting = platform::MongoClient::connect(benchServerUri);
  runtime::waitInPlace(connecting);
  if (connecting.isRejected()) {
    state.SkipWithError(connecting.error().c_str());
    return;
  }
  services::serviceState().mongoClient = connecting.value();
  std::size_t peakExtra = 0;
  std::size_t answerBytes = 0;
  for (auto _ : state) {
    const std::size_t before = liveBytes();
    resetPeak();
    const std::string answer = services::mongoFind(kBenchDatabase, kBenchCollection, "{}");
    peakExtra = std::max(peakExtra, peakBytes() - before);
    answerBytes = answer.size();
    if (answer.size() < 1000) state.SkipWithError(answer.c_str());
  }
  reportMemory(state, peakExtra, answerBytes);
  services::serviceState().mongoClient = nullptr;
}
BENCHMARK(BM_Find_MongoFind)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Find_RawLibmongocWithLibbsonJson(benchmark::State& state) {
  mongoc_client_t* client = mongoc_client_new(benchServerUri.c_str());
  mongoc_collection_t* collection =
      mongoc_client_get_collection(client, kBenchDatabase, kBenchCollection);
  bson_t* filter = bson_new();
  std::size_t peakExtra = 0;
  std::size_t answerBytes = 0;
  for (auto _ : state) {
    const std::size_t before = liveBytes();
    resetPeak();
    std::string answer = "[";
    mongoc_cursor_t* cursor =
        mongoc_collection_find_with_opts(collection, filter, nullptr, nullptr);
    const bson_t* document = nullptr;
    bool first = true;
    while (mongoc_cursor_next(cursor, &document)) {
      if (!first) answer.push_back(',');
      first = false;
      std::size_t length = 0;
      char* json = bson_as_relaxed_extended_json(document, &length);
      answer.append(json, length);
      bson_free(json);
    }
    answer.push_back(']');
    bson_error_t error;
    if (mongoc_cursor_error(cursor, &error)) state.SkipWithError(error.message);
    mongoc_cursor_destroy(cursor);
    peakExtra = std::max(peakExtra, peakBytes() - before);
    answerBytes = answer.size();
  }
  reportMemory(state, peakExtra, answerBytes);
  bson_destroy(filter);
  mongoc_collection_destroy(collection);
  mongoc_client_destroy(client);
}
BENCHMARK(BM_Find_RawLibmongocWithLibbsonJson)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
}  // namespace zanfo::bench
