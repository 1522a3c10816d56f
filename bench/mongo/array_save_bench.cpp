// The update Save builds from an edited array whose values repeat, against the same edit over
// distinct values: the reading of an array edit must cost by distinct values and changes, never
// by copies of one value. Each shape at 1,000, 10,000 and 100,000 elements (1x, 10x, 100x) with
// 3 elements changed and 3 inserted, far apart (changes in the first tenth, inserts past the
// middle, unchanged elements of their own between) or near each other; the largest also with 30
// and 30. What is inserted is the shape's most repeated value, so that every copy of it could be
// the new one; a changed element is typed as a number no element holds. A save that the reading
// refuses is measured too (the counter "saved" says which): a refusal must come as fast.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "array_text_spans.h"
#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"
#include "save_measure.h"

namespace zanfo::bench {
namespace {

// Each shape of repeated values is measured against a baseline of the same types over distinct
// values: numbers against kDistinct, objects against kDistinctObjects, strings and the rest
// against kDistinctStrings.
enum class Shape {
  kDistinct,           // Int32 i, with a Double every 100th
  kDistinctObjects,    // {"n": i}, with {"n": <a Double>} every 100th
  kDistinctStrings,    // "item i"
  kZerosAndDoubles,    // Int32 0, with a Double of its own every 100th
  kObjectsAndDoubles,  // {"n": 0}, with {"n": <a Double of its own>} every 100th
  kAllEqual,           // Int32 0
  kAlternating,        // Int32 0, 1, 0, 1, ...
  kFewRepeated,        // "red", "green", true, false, {"k": "v"} in a fixed pseudo-random order
  kRuns,               // runs of 100 equal Int32 values
  kNonUtf8Repeats,     // the strings "\xff", "\xfe", "\xfd" in turn: all shown as U+FFFD
};

// The next of a fixed pseudo-random sequence.
std::uint32_t nextRandom(std::uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

void appendElement(Shape shape, bson_t* list, const std::string& key, std::int64_t i,
                   std::uint32_t& random) {
  const char* k = key.c_str();
  const bool hundredth = i % 100 == 50;
  switch (shape) {
    case Shape::kDistinct:
      if (hundredth) {
        bson_append_double(list, k, -1, static_cast<double>(i) + 0.5);
      } else {
        bson_append_int32(list, k, -1, static_cast<std::int32_t>(i));
      }
      return;
    case Shape::kDistinctObjects: {
      bson_t object;
      bson_append_document_begin(list, k, -1, &object);
      if (hundredth) {
        bson_append_double(&object, "n", -1, static_cast<double>(i) + 0.5);
      } else {
        bson_append_int32(&object, "n", -1, static_cast<std::int32_t>(i));
      }
      bson_append_document_end(list, &object);
      return;
    }
    case Shape::kDistinctStrings:
      bson_append_utf8(list, k, -1, ("item " + key).c_str(), -1);
      return;
    case Shape::kZerosAndDoubles:
      if (hundredth) {
        bson_append_double(list, k, -1, static_cast<double>(i) + 0.5);
      } else {
        bson_append_int32(list, k, -1, 0);
      }
      return;
    case Shape::kObjectsAndDoubles: {
      bson_t object;
      bson_append_document_begin(list, k, -1, &object);
      if (hundredth) {
        bson_append_double(&object, "n", -1, static_cast<double>(i) + 0.5);
      } else {
        bson_append_int32(&object, "n", -1, 0);
      }
      bson_append_document_end(list, &object);
      return;
    }
    case Shape::kAllEqual:
      bson_append_int32(list, k, -1, 0);
      return;
    case Shape::kAlternating:
      bson_append_int32(list, k, -1, static_cast<std::int32_t>(i % 2));
      return;
    case Shape::kFewRepeated:
      switch (nextRandom(random) % 5) {
        case 0:
          bson_append_utf8(list, k, -1, "red", -1);
          return;
        case 1:
          bson_append_utf8(list, k, -1, "green", -1);
          return;
        case 2:
          bson_append_bool(list, k, -1, true);
          return;
        case 3:
          bson_append_bool(list, k, -1, false);
          return;
        default: {
          bson_t object;
          bson_append_document_begin(list, k, -1, &object);
          bson_append_utf8(&object, "k", -1, "v", -1);
          bson_append_document_end(list, &object);
          return;
        }
      }
    case Shape::kRuns:
      bson_append_int32(list, k, -1, static_cast<std::int32_t>(i / 100));
      return;
    case Shape::kNonUtf8Repeats: {
      const char bytes[] = {static_cast<char>(0xff - i % 3), '\0'};
      bson_append_utf8(list, k, -1, bytes, 1);
      return;
    }
  }
}

// The text a shape's most repeated value is shown as; over distinct values, the `k`th of values
// no element holds.
std::string repeatedText(Shape shape, std::size_t k) {
  const std::string fresh = std::to_string(6'000'000 + k);
  switch (shape) {
    case Shape::kDistinct:
      return fresh;
    case Shape::kDistinctObjects:
      return R"({"n":)" + fresh + "}";
    case Shape::kDistinctStrings:
      return R"("new )" + fresh + R"(")";
    case Shape::kObjectsAndDoubles:
      return R"({"n":0})";
    case Shape::kFewRepeated:
      return R"("red")";
    case Shape::kNonUtf8Repeats:
      return R"("\ufffd")";
    case Shape::kRuns:
      return "500";
    default:
      return "0";
  }
}

// {"list":[<count elements>]} as the application's writer writes it.
const std::string& shapeText(Shape shape, std::int64_t count) {
  static std::map<std::pair<Shape, std::int64_t>, std::string> texts;
  std::string& text = texts[{shape, count}];
  if (!text.empty()) return text;
  const platform::BsonDocument whole(bson_new());
  bson_t list;
  bson_append_array_begin(whole.get(), "list", -1, &list);
  std::uint32_t random = 7;
  for (std::int64_t i = 0; i < count; ++i)
    appendElement(shape, &list, std::to_string(i), i, random);
  bson_append_array_end(whole.get(), &list);
  platform::appendRelaxedJson(text, *whole.get());
  return text;
}

// The text with the elements at `changed` typed as numbers no element holds, and `inserted`
// copies of the shape's repeated value (numbers no element holds over distinct values) before
// the element at `insertAt`.
std::string editedText(Shape shape, const std::string& opened,
                       const std::vector<std::size_t>& changed, std::size_t insertAt,
                       std::size_t inserted) {
  const auto spans = elementSpans(opened);
  std::string edited;
  std::size_t copiedTo = 0;
  std::size_t next = 0;
  for (std::size_t at = 0; at < spans.size(); ++at) {
    const bool changes = next < changed.size() && changed[next] == at;
    if (!changes && at != insertAt) continue;
    edited += opened.substr(copiedTo, spans[at].first - copiedTo);
    copiedTo = spans[at].first;
    if (at == insertAt) {
      for (std::size_t k = 0; k < inserted; ++k) {
        edited += repeatedText(shape, k);
        edited += ',';
      }
    }
    if (changes) {
      edited += std::to_string(7'000'000 + at);
      copiedTo = spans[at].second;
      ++next;
    }
  }
  return edited + opened.substr(copiedTo);
}

enum class Apart { kFar, kNear };

void measureShape(benchmark::State& state, Shape shape, Apart apart) {
  const std::int64_t count = state.range(0);
  const auto edits = static_cast<std::size_t>(state.range(1));
  const std::string& opened = shapeText(shape, count);
  const auto n = static_cast<std::size_t>(count);
  // Where a shape has an element of its own every 100th place, those are changed, as a user
  // types over the few values that stand out.
  const bool marked = shape == Shape::kDistinct || shape == Shape::kDistinctObjects ||
                      shape == Shape::kZerosAndDoubles || shape == Shape::kObjectsAndDoubles;
  const std::size_t from = apart == Apart::kFar ? n / 10 : n / 2;
  std::vector<std::size_t> changed;
  for (std::size_t k = 0; k < edits; ++k)
    changed.push_back(marked ? from / 100 * 100 + 50 + 100 * k : from + 7 * k);
  // Far: inserts past the middle; near: right after the last change.
  const std::size_t insertAt = apart == Apart::kFar ? n * 6 / 10 : changed.back() + 1;
  measureSave(state, opened, editedText(shape, opened, changed, insertAt, edits));
}

void sizes(benchmark::internal::Benchmark* bench) {
  bench->Args({1000, 3})->Args({10000, 3})->Args({100000, 3})->Args({100000, 30});
  bench->Unit(benchmark::kMillisecond);
}

#define ZANFO_ARRAY_SHAPE(name, shape)                             \
  void BM_SaveUpdate_Array##name##_Far(benchmark::State& state) {  \
    measureShape(state, Shape::shape, Apart::kFar);                \
  }                                                                \
  BENCHMARK(BM_SaveUpdate_Array##name##_Far)->Apply(sizes);        \
  void BM_SaveUpdate_Array##name##_Near(benchmark::State& state) { \
    measureShape(state, Shape::shape, Apart::kNear);               \
  }                                                                \
  BENCHMARK(BM_SaveUpdate_Array##name##_Near)->Apply(sizes);

ZANFO_ARRAY_SHAPE(Distinct, kDistinct)
ZANFO_ARRAY_SHAPE(DistinctObjects, kDistinctObjects)
ZANFO_ARRAY_SHAPE(DistinctStrings, kDistinctStrings)
ZANFO_ARRAY_SHAPE(ZerosAndDoubles, kZerosAndDoubles)
ZANFO_ARRAY_SHAPE(ObjectsAndDoubles, kObjectsAndDoubles)
ZANFO_ARRAY_SHAPE(AllEqual, kAllEqual)
ZANFO_ARRAY_SHAPE(Alternating, kAlternating)
ZANFO_ARRAY_SHAPE(FewRepeated, kFewRepeated)
ZANFO_ARRAY_SHAPE(Runs, kRuns)
ZANFO_ARRAY_SHAPE(NonUtf8Repeats, kNonUtf8Repeats)

}  // namespace
}  // namespace zanfo::bench
