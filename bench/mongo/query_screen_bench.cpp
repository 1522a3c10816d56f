// From a query's request to its first screen of cards, against the raw fetch of the same
// documents, at 1,000, 10,000 and 100,000 results of about 650 bytes of JSON each. "Request to
// first screen" is runQuery as "Run Query" calls it, then the layout and painting that bring the
// first cards on screen; the raw fetch is a plain libmongoc loop over the same query that only
// reads each document, on the benchmark's thread and on a worker thread as the application's client
// runs (and, as a further baseline, also converts it with libbson's own JSON writer).
// Each reports the peak of memory allocated beyond what was allocated before, per byte of the
// answer text. Answers of long values at the answer's bound, with their cards shown, are measured
// against what the answer keeps. Runs offscreen; measure the Release build.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <mongoc/mongoc.h>

#include <QApplication>
#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "allocation_counter.h"
#include "bench_server.h"
#include "minimal_workspace.h"
#include "platform/mongo/bson_document.h"
#include "platform/mongo/mongoc_handles.h"
#include "runtime/run_loop.h"
#include "screens/workspace/lazy_card_list.h"
#include "screens/workspace/query_runner.h"
#include "screens/workspace/result_list.h"
#include "screens/workspace/workspace_widgets.h"
#include "services/mongo_service.h"
#include "services/service_state.h"
#include "shell_state/module_state.h"
#include "ui/ui.h"

namespace zanfo::bench {
namespace {

std::string serverUri;
// The JSON size of the answer of each collection, as the application writes it.
std::size_t answerBytes[3] = {};

// The collection of `count` documents, and its place in answerBytes.
int sizeIndex(std::int64_t count) {
  return count == kBenchTinyDocuments ? 0 : count == kBenchSmallDocuments ? 1 : 2;
}

const char* collectionFor(std::int64_t count) {
  const char* collections[] = {kBenchTinyCollection, kBenchSmallCollection, kBenchCollection};
  return collections[sizeIndex(count)];
}

// Every benchmark here runs at 1x, 10x and 100x the documents, five times each, in wall time.
void atEachSize(benchmark::internal::Benchmark* run) {
  run->Arg(kBenchTinyDocuments)
      ->Arg(kBenchSmallDocuments)
      ->Arg(kBenchDocuments)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(5);
}

// The processor time of this whole process (every thread, the client's worker included, not the
// bench server's), in milliseconds: on a loaded machine it tells the work apart from the waiting.
double processCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// What a run adds up while it is timed: the peak of extra memory and the processor time.
struct RunCosts {
  std::size_t peakExtra = 0;
  double cpuMs = 0;
  std::size_t before = 0;
  double cpuBefore = 0;

  void start() {
    before = liveBytes();
    resetPeak();
    cpuBefore = processCpuMs();
  }
  void stop() {
    cpuMs += processCpuMs() - cpuBefore;
    peakExtra = std::max(peakExtra, peakBytes() - before);
  }
};

void report(benchmark::State& state, const RunCosts& costs, std::size_t answer) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["answer_MB"] = static_cast<double>(answer) / 1e6;
  state.counters["peak_extra_per_answer"] =
      static_cast<double>(costs.peakExtra) / static_cast<double>(answer);
  state.counters["process_cpu_ms"] = costs.cpuMs / static_cast<double>(state.iterations());
}

std::size_t& answerBytesFor(std::int64_t count) {
  return answerBytes[sizeIndex(count)];
}

// Reads every document of the query, as JSON text with libbson's writer when asked; answers how
// many it read.
std::int64_t fetchOnce(mongoc_collection_t* collection, const bson_t* filter, bool asJson,
                       benchmark::State& state) {
  std::string answer;
  std::int64_t read = 0;
  mongoc_cursor_t* cursor = mongoc_collection_find_with_opts(collection, filter, nullptr, nullptr);
  const bson_t* document = nullptr;
  while (mongoc_cursor_next(cursor, &document)) {
    ++read;
    if (!asJson) {
      benchmark::DoNotOptimize(document->len);
      continue;
    }
    answer.push_back(answer.empty() ? '[' : ',');
    std::size_t length = 0;
    char* json = bson_as_relaxed_extended_json(document, &length);
    answer.append(json, length);
    bson_free(json);
  }
  bson_error_t error;
  if (mongoc_cursor_error(cursor, &error)) state.SkipWithError(error.message);
  mongoc_cursor_destroy(cursor);
  return read;
}

// Where the fetch runs: on the benchmark's own thread, or on a thread of its own for each fetch,
// as the application's client runs its operations on its worker thread. Which thread frees and
// allocates the batches decides how often glibc's allocator hands their pages back to the system
// and takes them again, which shows here, so both are measured.
enum class FetchThread { Caller, Worker };

void fetch(benchmark::State& state, bool asJson, FetchThread where = FetchThread::Caller) {
  mongoc_client_t* client = mongoc_client_new(serverUri.c_str());
  mongoc_collection_t* collection =
      mongoc_client_get_collection(client, kBenchDatabase, collectionFor(state.range(0)));
  bson_t* filter = bson_new();
  // Connected and warm, as the application's client is when "Run Query" is pressed.
  fetchOnce(collection, filter, false, state);
  RunCosts costs;
  for (auto _ : state) {
    costs.start();
    std::int64_t read = 0;
    if (where == FetchThread::Caller) {
      read = fetchOnce(collection, filter, asJson, state);
    } else {
      std::thread([&] { read = fetchOnce(collection, filter, asJson, state); }).join();
    }
    costs.stop();
    if (read != state.range(0)) state.SkipWithError("the collection holds another count");
  }
  report(state, costs, answerBytesFor(state.range(0)));
  bson_destroy(filter);
  mongoc_collection_destroy(collection);
  mongoc_client_destroy(client);
}

void BM_RawFetch(benchmark::State& state) {
  fetch(state, false);
}
BENCHMARK(BM_RawFetch)->Apply(atEachSize);

void BM_RawFetchOnAWorkerThread(benchmark::State& state) {
  fetch(state, false, FetchThread::Worker);
}
BENCHMARK(BM_RawFetchOnAWorkerThread)->Apply(atEachSize);

void BM_RawFetchWithLibbsonJson(benchmark::State& state) {
  fetch(state, true);
}
BENCHMARK(BM_RawFetchWithLibbsonJson)->Apply(atEachSize);

// The application's own fetch: mongoFind's answer (the driver and the document writer on the
// client's worker thread), without rendering it. What "Run Query" adds to it is the rendering.
void BM_FetchThroughMongoFind(benchmark::State& state) {
  const char* collection = collectionFor(state.range(0));
  RunCosts costs;
  for (auto _ : state) {
    costs.start();
    const platform::FindAnswer answer = services::mongoFind(kBenchDatabase, collection, "{}");
    costs.stop();
    if (!answer.documents ||
        static_cast<std::int64_t>(answer.documents->size()) != state.range(0)) {
      state.SkipWithError("documents missing");
    }
  }
  report(state, costs, answerBytesFor(state.range(0)));
}
BENCHMARK(BM_FetchThroughMongoFind)->Apply(atEachSize);

// What "Run Query" does after the fetch: the rendering of an answer already in, to the first
// screen of cards laid out and painted.
void BM_FirstScreenOfAFetchedAnswer(benchmark::State& state) {
  const std::unique_ptr<QWidget> window = test_support::buildMinimalWorkspaceWidgets(1100, 750);
  window->show();
  QCoreApplication::processEvents();
  const char* collection = collectionFor(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    platform::FindAnswer answer = services::mongoFind(kBenchDatabase, collection, "{}");
    state.ResumeTiming();
    workspace::renderResults(std::move(answer));
    QCoreApplication::sendPostedEvents();
    window->repaint();
    state.PauseTiming();
    workspace::renderResults("[]");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FirstScreenOfAFetchedAnswer)->Apply(atEachSize);

void BM_RequestToFirstScreen(benchmark::State& state) {
  const std::unique_ptr<QWidget> window = test_support::buildMinimalWorkspaceWidgets(1100, 750);
  window->show();
  QCoreApplication::processEvents();
  const char* collection = collectionFor(state.range(0));

  RunCosts costs;
  for (auto _ : state) {
    costs.start();
    workspace::runQuery(kBenchDatabase, collection, "{}");
    QCoreApplication::sendPostedEvents();  // layout: the visible cards are built here
    window->repaint();
    costs.stop();
    state.PauseTiming();
    if (workspace::renderedDocumentCount() != state.range(0)) state.SkipWithError("cards missing");
    workspace::renderResults("[]");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  report(state, costs, answerBytesFor(state.range(0)));
}
BENCHMARK(BM_RequestToFirstScreen)->Apply(atEachSize);

// The process's resident memory and its high-water mark, in bytes.
std::size_t residentField(std::string_view field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(field)) return std::stoull(line.substr(field.size())) * 1024;
  }
  return 0;
}
std::size_t residentBytes() {
  return residentField("VmRSS:");
}
std::size_t residentPeak() {
  return residentField("VmHWM:");
}

// Hands freed memory back to the system and starts the high-water mark afresh, at what is
// resident now.
std::size_t resetResidentPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  return residentBytes();
}

// The first `count` documents of the collection as a plain client would keep them: each one's
// BSON copied and its libbson JSON text, in strings of their own.
std::size_t keepPlainly(const char* collectionName, std::size_t count, benchmark::State& state) {
  const platform::MongocClientPtr client(mongoc_client_new(serverUri.c_str()));
  const platform::MongocCollectionPtr collection(
      mongoc_client_get_collection(client.get(), kBenchDatabase, collectionName));
  const platform::BsonDocument filter(bson_new());
  std::vector<std::pair<std::string, std::string>> kept;
  const platform::MongocCursorPtr cursor(
      mongoc_collection_find_with_opts(collection.get(), filter.get(), nullptr, nullptr));
  const bson_t* document = nullptr;
  while (kept.size() < count && mongoc_cursor_next(cursor.get(), &document)) {
    std::size_t length = 0;
    char* json = bson_as_relaxed_extended_json(document, &length);
    kept.emplace_back(
        std::string(reinterpret_cast<const char*>(bson_get_data(document)), document->len),
        std::string(json, length));
    bson_free(json);
  }
  bson_error_t error;
  if (mongoc_cursor_error(cursor.get(), &error)) state.SkipWithError(error.message);
  return kept.size();
}

// How many cards the result list holds built now.
std::int64_t builtCards() {
  for (const ui::Widget& child : ui::childrenOf(workspace::workspaceWidgets().resultsList)) {
    if (auto* cards = qobject_cast<workspace::LazyCardList*>(child.data()))
      return cards->builtCount();
  }
  return 0;
}

// At the answer's bound, for documents of one long value (binary data or a string of control
// characters, 150 kB, 1.5 MB and 15 MB long): the peak of resident memory during a find through
// mongoFind, and then with its cards built and painted in the result list (those in view and
// those built ahead while idle), against what the answer keeps (its text and BSON) and against a
// plain libmongoc loop that keeps the same documents, each one's BSON and libbson JSON text.
void BM_FindAndShow_LongValuesAtTheBound(benchmark::State& state) {
  const char* collection = kBenchLongValueCollections[state.range(0)][state.range(1)];
  const std::unique_ptr<QWidget> window = test_support::buildMinimalWorkspaceWidgets(1100, 750);
  window->show();
  QCoreApplication::processEvents();
  std::size_t findPeak = 0;
  std::size_t shownPeak = 0;
  std::size_t plainPeak = 0;
  std::size_t kept = 0;
  std::size_t documents = 0;
  std::int64_t built = 0;
  for (auto _ : state) {
    const std::size_t before = resetResidentPeak();
    const auto start = std::chrono::steady_clock::now();
    platform::FindAnswer answer = services::mongoFind(kBenchDatabase, collection, "{}");
    findPeak = std::max(findPeak, residentPeak() - before);
    kept = 0;
    for (const auto* pieces : {&answer.pieces, &answer.bsonPieces}) {
      for (const std::string& piece : *pieces)
        kept += piece.size();
    }
    documents = answer.documents ? answer.documents->size() : 0;
    if (documents == 0 || !answer.cut) state.SkipWithError("the answer did not reach its bound");
    workspace::renderResults(std::move(answer));
    // Shown, then the cards beyond the view built one per idle pass of the event loop.
    for (int pass = 0; pass < 40; ++pass) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
    window->repaint();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    shownPeak = std::max(shownPeak, residentPeak() - before);
    built = builtCards();
    workspace::renderResults("[]");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const std::size_t plainBefore = resetResidentPeak();
    benchmark::DoNotOptimize(keepPlainly(collection, documents, state));
    plainPeak = std::max(plainPeak, residentPeak() - plainBefore);
  }
  const auto megabytes = [](std::size_t bytes) { return static_cast<double>(bytes) / 1e6; };
  state.counters["value_MB"] = megabytes(kBenchLongValueLengths[state.range(1)]);
  state.counters["documents"] = static_cast<double>(documents);
  state.counters["cards_built"] = static_cast<double>(built);
  state.counters["kept_MB"] = megabytes(kept);
  state.counters["find_peak_MB"] = megabytes(findPeak);
  state.counters["shown_peak_MB"] = megabytes(shownPeak);
  state.counters["shown_peak_per_kept"] =
      static_cast<double>(shownPeak) / static_cast<double>(kept);
  state.counters["plain_peak_MB"] = megabytes(plainPeak);
  state.counters["shown_peak_per_plain"] =
      static_cast<double>(shownPeak) / static_cast<double>(plainPeak);
}
// Binary data (0) and strings of control characters (1), at 150 kB, 1.5 MB and 15 MB.
BENCHMARK(BM_FindAndShow_LongValuesAtTheBound)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

}  // namespace
}  // namespace zanfo::bench

int main(int argc, char** argv) {
  // The server's process forks off before any thread exists, and before the counters start.
  zanfo::bench::serverUri = zanfo::bench::startBenchServer();
  zanfo::bench::installBsonAllocationCounter();
  zanfo::platform::ensureMongoDriver();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The application's client, connected once; the answers' sizes are what every run divides by.
  zanfo::shell_state::initModuleState(
      zanfo::shell_state::SystemQueries{4, [] { return 0; }, [] { return 0; }});
  zanfo::services::initServiceState(4);
  if (!zanfo::services::mongoConnect(zanfo::bench::serverUri)) return 1;
  for (const int count : {zanfo::bench::kBenchTinyDocuments, zanfo::bench::kBenchSmallDocuments,
                          zanfo::bench::kBenchDocuments}) {
    for (const std::string& piece :
         zanfo::services::mongoFind(zanfo::bench::kBenchDatabase,
                                    zanfo::bench::collectionFor(count), "{}")
             .pieces) {
      zanfo::bench::answerBytesFor(count) += piece.size();
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  zanfo::services::serviceState().mongoClient.reset();
  zanfo::bench::stopBenchServer();
  return 0;
}
