// A find of every document of a collection through mongoFind, against a plain libmongoc loop
// over the same query that converts each document with libbson and appends it, on 1,000, 10,000
// and 100,000 documents and on a collection without end (both stop at the answer's bound there).
// Both report the peak of memory allocated during one find beyond what was allocated before it,
// per byte of answer.
//
// At the answer's bound, for documents of each shape (bench_documents.h), the peak of memory
// during a find through mongoFind against what the answer keeps (its text and its BSON) and
// against a plain libmongoc loop that keeps the same documents, each one's BSON and libbson JSON
// text in strings of their own, measured in the same iteration.
#include <benchmark/benchmark.h>
#include <mongoc/mongoc.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "bench_documents.h"
#include "bench_server.h"
#include "platform/mongo/bson_document.h"
#include "platform/mongo/mongo_client.h"
#include "platform/mongo/mongoc_handles.h"
#include "runtime/run_loop.h"
#include "services/mongo_service.h"
#include "services/service_state.h"

namespace zanfo::bench {

extern std::string benchServerUri;

namespace {

// The collections by the benchmark's argument: 1,000, 10,000 and 100,000 documents (1x, 10x,
// 100x), and one without end, whose answer stops at its bound.
const char* collectionOf(const benchmark::State& state) {
  switch (state.range(0)) {
    case 0:
      return kBenchTinyCollection;
    case 1:
      return kBenchSmallCollection;
    case 2:
      return kBenchCollection;
    default:
      return kBenchEndlessCollection;
  }
}

// The processor time of this whole process (every thread, the client's worker included, not the
// bench server's), in milliseconds: on a loaded machine it tells the work apart from the waiting.
double processCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void reportMemory(benchmark::State& state, std::size_t peakExtra, std::size_t answerBytes,
                  std::int64_t documents) {
  state.SetItemsProcessed(state.iterations() * documents);
  state.counters["documents"] = static_cast<double>(documents);
  state.counters["answer_MB"] = static_cast<double>(answerBytes) / 1e6;
  state.counters["peak_extra_MB"] = static_cast<double>(peakExtra) / 1e6;
  state.counters["peak_extra_per_answer"] =
      static_cast<double>(peakExtra) / static_cast<double>(answerBytes);
}

// Connects the service functions to the bench server as the application does; false, with the
// benchmark skipped, when that fails.
bool connectServices(benchmark::State& state) {
  const auto connecting = platform::MongoClient::connect(benchServerUri);
  runtime::waitInPlace(connecting);
  if (connecting.isRejected()) {
    state.SkipWithError(connecting.error().c_str());
    return false;
  }
  services::serviceState().mongoClient = connecting.value();
  return true;
}

void BM_Find_MongoFind(benchmark::State& state) {
  if (!connectServices(state)) return;
  std::size_t peakExtra = 0;
  std::size_t answerBytes = 0;
  std::int64_t documents = 0;
  double cpuMs = 0;
  for (auto _ : state) {
    const std::size_t before = liveBytes();
    resetPeak();
    const double cpuBefore = processCpuMs();
    const platform::FindAnswer answer =
        services::mongoFind(kBenchDatabase, collectionOf(state), "{}");
    cpuMs += processCpuMs() - cpuBefore;
    peakExtra = std::max(peakExtra, peakBytes() - before);
    answerBytes = 0;
    for (const std::string& piece : answer.pieces)
      answerBytes += piece.size();
    documents = answer.documents ? static_cast<std::int64_t>(answer.documents->size()) : 0;
    if (answerBytes < 1000) state.SkipWithError(answer.pieces.front().c_str());
    state.counters["cut"] = answer.cut ? 1 : 0;
  }
  reportMemory(state, peakExtra, answerBytes, documents);
  state.counters["process_cpu_ms"] = cpuMs / static_cast<double>(state.iterations());
  services::serviceState().mongoClient = nullptr;
}
BENCHMARK(BM_Find_MongoFind)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_Find_RawLibmongocWithLibbsonJson(benchmark::State& state) {
  mongoc_client_t* client = mongoc_client_new(benchServerUri.c_str());
  mongoc_collection_t* collection =
      mongoc_client_get_collection(client, kBenchDatabase, collectionOf(state));
  bson_t* filter = bson_new();
  std::size_t peakExtra = 0;
  std::size_t answerBytes = 0;
  std::int64_t documents = 0;
  for (auto _ : state) {
    const std::size_t before = liveBytes();
    resetPeak();
    std::string answer = "[";
    mongoc_cursor_t* cursor =
        mongoc_collection_find_with_opts(collection, filter, nullptr, nullptr);
    const bson_t* document = nullptr;
    bool first = true;
    documents = 0;
    // As many documents as the application's answer holds at most.
    while (documents < platform::kAnswerBound.documents && mongoc_cursor_next(cursor, &document)) {
      ++documents;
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
  reportMemory(state, peakExtra, answerBytes, documents);
  bson_destroy(filter);
  mongoc_collection_destroy(collection);
  mongoc_client_destroy(client);
}
BENCHMARK(BM_Find_RawLibmongocWithLibbsonJson)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The bytes an answer keeps: its text and its documents' BSON.
struct KeptBytes {
  std::size_t text = 0;
  std::size_t bson = 0;
};

KeptBytes keptBytesOf(const platform::FindAnswer& answer) {
  KeptBytes kept;
  for (const std::string& piece : answer.pieces)
    kept.text += piece.size();
  for (const std::string& piece : answer.bsonPieces)
    kept.bson += piece.size();
  return kept;
}

// The first `count` documents of the collection as a plain client would keep them: each one's
// BSON copied and its libbson JSON text, in strings of their own.
struct PlainDocument {
  std::string bson;
  std::string json;
};

std::vector<PlainDocument> keepPlainly(mongoc_collection_t& collection, std::int64_t count,
                                       benchmark::State& state) {
  std::vector<PlainDocument> kept;
  kept.reserve(static_cast<std::size_t>(count));
  const platform::BsonDocument filter(bson_new());
  const platform::MongocCursorPtr cursor(
      mongoc_collection_find_with_opts(&collection, filter.get(), nullptr, nullptr));
  const bson_t* document = nullptr;
  while (static_cast<std::int64_t>(kept.size()) < count &&
         mongoc_cursor_next(cursor.get(), &document)) {
    std::size_t length = 0;
    char* json = bson_as_relaxed_extended_json(document, &length);
    kept.push_back(
        {std::string(reinterpret_cast<const char*>(bson_get_data(document)), document->len),
         std::string(json, length)});
    bson_free(json);
  }
  bson_error_t error;
  if (mongoc_cursor_error(cursor.get(), &error)) state.SkipWithError(error.message);
  return kept;
}

void BM_Find_AtTheBound(benchmark::State& state) {
  const char* collectionName = kBenchEndlessShapeCollections[state.range(0)];
  if (!connectServices(state)) return;
  const platform::MongocClientPtr plainClient(mongoc_client_new(benchServerUri.c_str()));
  const platform::MongocCollectionPtr plainCollection(
      mongoc_client_get_collection(plainClient.get(), kBenchDatabase, collectionName));
  std::size_t peak = 0;
  std::size_t plainPeak = 0;
  KeptBytes kept;
  std::int64_t documents = 0;
  bool cut = false;
  double cpuMs = 0;
  for (auto _ : state) {
    std::size_t before = liveBytes();
    resetPeak();
    const auto start = std::chrono::steady_clock::now();
    const double cpuBefore = processCpuMs();
    {
      const platform::FindAnswer answer = services::mongoFind(kBenchDatabase, collectionName, "{}");
      state.SetIterationTime(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      cpuMs += processCpuMs() - cpuBefore;
      peak = std::max(peak, peakBytes() - before);
      kept = keptBytesOf(answer);
      documents = answer.documents ? static_cast<std::int64_t>(answer.documents->size()) : 0;
      cut = answer.cut;
      if (!answer.documents) state.SkipWithError(answer.pieces.front().c_str());
    }
    before = liveBytes();
    resetPeak();
    benchmark::DoNotOptimize(keepPlainly(*plainCollection, documents, state).size());
    plainPeak = std::max(plainPeak, peakBytes() - before);
  }
  const double keptBytes = static_cast<double>(kept.text + kept.bson);
  state.counters["documents"] = static_cast<double>(documents);
  state.counters["cut"] = cut ? 1 : 0;
  state.counters["text_MB"] = static_cast<double>(kept.text) / 1e6;
  state.counters["bson_MB"] = static_cast<double>(kept.bson) / 1e6;
  state.counters["kept_MB"] = keptBytes / 1e6;
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["peak_per_kept"] = static_cast<double>(peak) / keptBytes;
  state.counters["plain_peak_MB"] = static_cast<double>(plainPeak) / 1e6;
  state.counters["peak_per_plain"] = static_cast<double>(peak) / static_cast<double>(plainPeak);
  state.counters["process_cpu_ms"] = cpuMs / static_cast<double>(state.iterations());
  services::serviceState().mongoClient = nullptr;
}
// 0: small documents, 1: long strings, 2: arrays of small integers.
BENCHMARK(BM_Find_AtTheBound)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

}  // namespace
}  // namespace zanfo::bench
