// Reading a document back from its JSON text, as Save sends it: the application's reader
// (parseJsonObject) against libbson's own, and the update that Save builds from an edited text
// against a bare read and write of that text. Each on a document of 100, 1,000 and 10,000 bench
// documents in one array member (1x, 10x, 100x: about 0.08, 0.8 and 8 MB of JSON); the saves
// that change an array's elements (one removed, one changed, one in six changed, all reversed,
// one moved and changed, one inserted beside a change far off) on an array of 1,000, 10,000 and
// 100,000 small values.
#include <benchmark/benchmark.h>

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "array_text_spans.h"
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
  const std::optional<platform::BsonBytes> read = bsonOfText(opened);
  if (!read) {
    state.SkipWithError("the opened document does not read");
    return;
  }
  const platform::BsonBytes& openedBson = *read;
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

// {"list":[<count values>]}, the values mixing the types a save keeps apart (Int32, Int64 beyond
// 32 bits, Double, string), as the application's writer writes it.
const std::string& arrayText(std::int64_t count) {
  static std::map<std::int64_t, std::string> texts;
  std::string& text = texts[count];
  if (!text.empty()) return text;
  const platform::BsonDocument whole(bson_new());
  bson_t list;
  bson_append_array_begin(whole.get(), "list", -1, &list);
  for (std::int64_t i = 0; i < count; ++i) {
    const std::string key = std::to_string(i);
    switch (i % 4) {
      case 0:
        bson_append_int32(&list, key.c_str(), -1, static_cast<std::int32_t>(i));
        break;
      case 1:
        bson_append_int64(&list, key.c_str(), -1, 5'000'000'000 + i);
        break;
      case 2:
        bson_append_double(&list, key.c_str(), -1, static_cast<double>(i) + 0.5);
        break;
      default:
        bson_append_utf8(&list, key.c_str(), -1, ("item " + key).c_str(), -1);
    }
  }
  bson_append_array_end(whole.get(), &list);
  platform::appendRelaxedJson(text, *whole.get());
  return text;
}

// One element near the front removed: every element after it moves one place.
void BM_SaveUpdate_ArrayElementRemoved(benchmark::State& state) {
  const std::string& opened = arrayText(state.range(0));
  const auto spans = elementSpans(opened);
  measureSaveUpdate(state, opened.substr(0, spans[1].first) + opened.substr(spans[2].first),
                    opened);
}
BENCHMARK(BM_SaveUpdate_ArrayElementRemoved)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(kMs);

// The elements in reverse order: no common run to trim, the pairing past its bound.
void BM_SaveUpdate_ArrayReversed(benchmark::State& state) {
  const std::string& opened = arrayText(state.range(0));
  const auto spans = elementSpans(opened);
  std::string edited = opened.substr(0, spans.front().first);
  for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
    if (span != spans.rbegin()) edited += ',';
    edited += opened.substr(span->first, span->second - span->first);
  }
  edited += opened.substr(spans.back().second);
  measureSaveUpdate(state, edited, opened);
}
BENCHMARK(BM_SaveUpdate_ArrayReversed)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(kMs);

// The array's text with the elements at `changed` typed anew: each a whole number no element
// holds, at its own place.
std::string withElementsChanged(const std::string& opened,
                                const std::vector<std::size_t>& changed) {
  const auto spans = elementSpans(opened);
  std::string edited;
  std::size_t copiedTo = 0;
  for (const std::size_t at : changed) {
    edited += opened.substr(copiedTo, spans[at].first - copiedTo);
    edited += std::to_string(7'000'000 + at);
    copiedTo = spans[at].second;
  }
  return edited + opened.substr(copiedTo);
}

// One element in the middle changed in place.
void BM_SaveUpdate_ArrayOneElementChanged(benchmark::State& state) {
  const std::string& opened = arrayText(state.range(0));
  measureSaveUpdate(
      state, withElementsChanged(opened, {static_cast<std::size_t>(state.range(0) / 2)}), opened);
}
BENCHMARK(BM_SaveUpdate_ArrayOneElementChanged)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(kMs);

// One element in six changed in place, scattered over the whole array: far more differences
// than the diff searches through at once.
void BM_SaveUpdate_ArraySixthChanged(benchmark::State& state) {
  const std::string& opened = arrayText(state.range(0));
  std::vector<std::size_t> changed;
  for (std::size_t at = 3; at < static_cast<std::size_t>(state.range(0)); at += 6)
    changed.push_back(at);
  measureSaveUpdate(state, withElementsChanged(opened, changed), opened);
}
BENCHMARK(BM_SaveUpdate_ArraySixthChanged)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(kMs);

// An element near the front moved near the end and changed: the reading searches the whole
// array for it, the best reading one move.
void BM_SaveUpdate_ArrayMovedAndChanged(benchmark::State& state) {
  const std::string& opened = arrayText(state.range(0));
  const auto spans = elementSpans(opened);
  const std::size_t to = spans.size() - 3;
  std::string edited = opened.substr(0, spans[3].first);
  edited += opened.substr(spans[4].first, spans[to].first - spans[4].first);
  edited += "7000003,";
  edited += opened.substr(spans[to].first);
  measureSaveUpdate(state, edited, opened);
}
BENCHMARK(BM_SaveUpdate_ArrayMovedAndChanged)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(kMs);

// A number inserted near the front and an element near the end changed in place: no common end
// holds both, so the reading searches the whole array.
void BM_SaveUpdate_ArrayInsertedAndChanged(benchmark::State& state) {
  const std::string& opened = arrayText(state.range(0));
  const auto spans = elementSpans(opened);
  const std::size_t changed = spans.size() - 3;
  std::string edited = opened.substr(0, spans[2].first) + "6000002,";
  edited += opened.substr(spans[2].first, spans[changed].first - spans[2].first);
  edited += "7000001";
  edited += opened.substr(spans[changed].second);
  measureSaveUpdate(state, edited, opened);
}
BENCHMARK(BM_SaveUpdate_ArrayInsertedAndChanged)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(kMs);

// The least any save does: read the edited text and write it again.
void measureReadAndWrite(benchmark::State& state, const std::string& opened) {
  for (auto _ : state) {
    const auto value = nlohmann::ordered_json::parse(opened);
    std::string text = value.dump();
    benchmark::DoNotOptimize(text.data());
  }
  setCounters(state, opened);
}

void BM_SaveUpdate_ArrayBaselineReadAndWrite(benchmark::State& state) {
  measureReadAndWrite(state, arrayText(state.range(0)));
}
BENCHMARK(BM_SaveUpdate_ArrayBaselineReadAndWrite)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(kMs);

void BM_SaveUpdate_BaselineReadAndWrite(benchmark::State& state) {
  measureReadAndWrite(state, documentText(state.range(0)));
}
BENCHMARK(BM_SaveUpdate_BaselineReadAndWrite)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kMs);

}  // namespace
}  // namespace zanfo::bench
