// Reading a document back from its JSON text, as Save sends it: the application's reader
// (parseJsonObject) against libbson's own, and the update that Save builds from an edited text
// against a bare read and write of that text. Each on a document of 100, 1,000 and 10,000 bench
// documents in one array member (1x, 10x, 100x: about 0.08, 0.8 and 8 MB of JSON).
#include <benchmark/benchmark.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "bench_documents.h"
#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"
#include "screens/document_editor/document_update.h"

namespace zanfo::bench {
namespace {

constexpr benchmark::TimeUnit kMs = benchmark::kMillisecond;

// {"n":1,"docs":[<count bench documents>]} as the application's writer writes it.
const std::string& documentText(std::int64_t count) {
  static std::map<std::int64_t, std::string> texts;
  std::string& text = texts[count];
  if (!text.empty()) return text;
  const auto documents = makeBenchDocuments(static_cast<int>(count));
  bson_t* whole = bson_new();
  bson_append_int32(whole, "n", -1, 1);
  bson_t docs;
  bson_append_array_begin(whole, "docs", -1, &docs);
  for (std::size_t i = 0; i < documents.size(); ++i) {
    bson_append_document(&docs, std::to_string(i).c_str(), -1, documents[i].get());
  }
  bson_append_array_end(whole, &docs);
  platform::appendRelaxedJson(text, *whole);
  bson_destroy(whole);
  return text;
}

void setCounters(benchmark::State& state, const std::string& text) {
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  state.counters["json_MB"] = static_cast<double>(text.size()) / 1e6;
}

void BM_Read_Ours(benchmark::State& state) {
  const std::string& text = documentText(state.range(0));
  for (auto _ : state) {
    platform::JsonObjectParse parsed = platform::parseJsonObject(text);
    if (!std::holds_alternative<platform::BsonDocument>(parsed)) state.SkipWithError("not read");
    benchmark::DoNotOptimize(parsed);
  }
  setCounters(state, text);
}
BENCHMARK(BM_Read_Ours)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kMs);

void BM_Read_Libbson(benchmark::State& state) {
  const std::string& text = documentText(state.range(0));
  for (auto _ : state) {
    bson_error_t error;
    bson_t* read = bson_new_from_json(reinterpret_cast<const std::uint8_t*>(text.data()),
                                      static_cast<ssize_t>(text.size()), &error);
    if (read == nullptr) state.SkipWithError(error.message);
    bson_destroy(read);
  }
  setCounters(state, text);
}
BENCHMARK(BM_Read_Libbson)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kMs);

// The update Save builds from `edited` against the document as it was opened.
void measureSaveUpdate(benchmark::State& state, const std::string& edited,
                       const std::string& opened) {
  platform::JsonObjectParse read = platform::parseJsonObject(opened);
  const auto* document = std::get_if<platform::BsonDocument>(&read);
  if (document == nullptr) {
    state.SkipWithError("the opened document does not read");
    return;
  }
  const platform::BsonBytes openedBson = platform::bytesOf(*document->get());
  for (auto _ : state) {
    const document_editor::DocumentUpdate update =
        document_editor::setUpdateFor(edited, openedBson);
    if (!update.sends()) state.SkipWithError("nothing to send");
    benchmark::DoNotOptimize(update.update.bytes.data());
  }
  setCounters(state, opened);
}

// The edited text changes the one small member "n"; the large array is left as it was.
void BM_SaveUpdate_SmallMemberEdited(benchmark::State& state) {
  const std::string& opened = documentText(state.range(0));
  // Built by joining: GCC 12 warns falsely about std::string::replace here.
  const std::size_t at = opened.find("\"n\":1");
  measureSaveUpdate(state, opened.substr(0, at) + "\"n\":2" + opened.substr(at + 5), opened);
}
BENCHMARK(BM_SaveUpdate_SmallMemberEdited)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kMs);

// The edited text changes the large array (the age of its first document): the whole member is
// compared, built against the stored one (every other value copied) and sent.
void BM_SaveUpdate_LargeMemberEdited(benchmark::State& state) {
  const std::string& opened = documentText(state.range(0));
  const std::size_t number = opened.find("\"age\":", opened.find("\"docs\"")) + 6;
  measureSaveUpdate(state, opened.substr(0, number) + "1" + opened.substr(number), opened);
}
BENCHMARK(BM_SaveUpdate_LargeMemberEdited)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kMs);

// The least any save does: read the edited text and write it again.
void BM_SaveUpdate_BaselineReadAndWrite(benchmark::State& state) {
  const std::string& opened = documentText(state.range(0));
  for (auto _ : state) {
    const auto value = nlohmann::ordered_json::parse(opened);
    std::string text = value.dump();
    benchmark::DoNotOptimize(text.data());
  }
  setCounters(state, opened);
}
BENCHMARK(BM_SaveUpdate_BaselineReadAndWrite)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kMs);

}  // namespace
}  // namespace zanfo::bench
