// Array edits whose values repeat in shapes that once made the reading of an array edit cost far
// more than the same edit over distinct values (its twin), each beside that twin:
// - copies typed beside their value: stored [Int32 k, Double k + 0.5] for each k, the doubles
//   typed as k, so every value stands twice edited and once stored (the twin types each double as
//   a number no element holds); and the same with objects {"n": k} and {"n": k + 0.5};
// - edits scattered between anchors: Int32 0 with a Double of its own every 50th place, and a
//   quarter of the edits of each kind far apart: a double typed over, a 0 inserted, a 0 removed,
//   a 0 typed over (the twin holds Int32 i in place of each 0 and inserts numbers no element
//   holds).
// - past the search's bound: Int32, Int64 and Double numbers by turns, the first 65 moved before
//   the last and an Int64 and a Double near the end typed anew, which only the longest runs read
//   (the twin types the same two without the move); and the same with the Int32 at [33], inside
//   the moved block, typed anew too, which the runs tell apart from the two near the end.
// Each at 1,000, 10,000 and 100,000 elements (1x, 10x, 100x); the counter "saved" says whether the
// save went through, "peak_MB" the most the save held at once against the array's "bson_MB".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "array_text_spans.h"
#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"
#include "save_measure.h"

namespace zanfo::bench {
namespace {

// What an edit does at one stored element: keep it, type it over, remove it, or insert texts
// before it.
struct ElementEdit {
  std::optional<std::string> typed;
  bool removed = false;
  std::vector<std::string> insertedBefore;
};

// {"list":[...]} with the elements `append` makes, as the application's writer writes it.
template <typename Append>
std::string arrayText(std::int64_t count, const Append& append) {
  const platform::BsonDocument whole(bson_new());
  bson_t list;
  bson_append_array_begin(whole.get(), "list", -1, &list);
  for (std::int64_t i = 0; i < count; ++i)
    append(&list, std::to_string(i).c_str(), i);
  bson_append_array_end(whole.get(), &list);
  std::string text;
  platform::appendRelaxedJson(text, *whole.get());
  return text;
}

// The opened text with the edits of `edits` (by stored element) made.
std::string editedText(const std::string& opened, const std::vector<ElementEdit>& edits) {
  const auto spans = elementSpans(opened);
  std::string edited;
  std::size_t copiedTo = 0;
  for (std::size_t at = 0; at < spans.size() && at < edits.size(); ++at) {
    const ElementEdit& edit = edits[at];
    if (!edit.typed && !edit.removed && edit.insertedBefore.empty()) continue;
    edited += opened.substr(copiedTo, spans[at].first - copiedTo);
    copiedTo = spans[at].first;
    for (const std::string& inserted : edit.insertedBefore)
      edited += inserted + ',';
    if (edit.typed) {
      edited += *edit.typed;
      copiedTo = spans[at].second;
    } else if (edit.removed) {
      // The element and the comma after it (the last element: the comma before it).
      const bool last = at + 1 == spans.size();
      copiedTo = last ? spans[at].second : spans[at + 1].first;
      if (last && edited.back() == ',') edited.pop_back();
    }
  }
  return edited + opened.substr(copiedTo);
}

enum class Copies { kTypedBeside, kTwin };
enum class Values { kNumbers, kObjects };

// Stored [k, k + 0.5] for k below half the count; every double typed as k, or (the twin) as a
// number no element holds.
void measureCopiesTypedBeside(benchmark::State& state, Values values, Copies copies) {
  const std::int64_t count = state.range(0);
  const bool objects = values == Values::kObjects;
  const std::string opened = arrayText(count, [&](bson_t* list, const char* key, std::int64_t i) {
    bson_t object;
    bson_t* into = list;
    const char* name = key;
    if (objects) {
      bson_append_document_begin(list, key, -1, &object);
      into = &object;
      name = "n";
    }
    if (i % 2 == 0) {
      bson_append_int32(into, name, -1, static_cast<std::int32_t>(i / 2));
    } else {
      bson_append_double(into, name, -1, static_cast<double>(i / 2) + 0.5);
    }
    if (objects) bson_append_document_end(list, &object);
  });
  std::vector<ElementEdit> edits(static_cast<std::size_t>(count));
  for (std::int64_t i = 1; i < count; i += 2) {
    const std::string number =
        std::to_string(copies == Copies::kTypedBeside ? i / 2 : 7'000'000 + i);
    edits[static_cast<std::size_t>(i)].typed = objects ? R"({"n":)" + number + "}" : number;
  }
  measureSave(state, opened, editedText(opened, edits));
}

enum class Anchored { kRepeated, kTwin };

// Int32 0 (the twin: Int32 i) with a Double i + 0.5 wherever i % 50 == 25; `edits` edits `gap`
// elements apart, a quarter of each kind in turn: the double at 75 + gap * t typed as 7000000 + t,
// then 0s inserted, removed and typed over two places after such a double (inserts take the rest).
void measureScatteredBetweenAnchors(benchmark::State& state, Anchored anchored) {
  const std::int64_t count = state.range(0);
  const auto edits = static_cast<std::size_t>(state.range(1));
  const auto gap = static_cast<std::size_t>(state.range(2));
  const bool repeated = anchored == Anchored::kRepeated;
  const std::string opened = arrayText(count, [&](bson_t* list, const char* key, std::int64_t i) {
    if (i % 50 == 25) {
      bson_append_double(list, key, -1, static_cast<double>(i) + 0.5);
    } else {
      bson_append_int32(list, key, -1, repeated ? 0 : static_cast<std::int32_t>(i));
    }
  });
  std::vector<ElementEdit> at(static_cast<std::size_t>(count));
  const std::size_t quarter = edits / 4;
  const std::size_t inserts = edits - 3 * quarter;
  for (std::size_t t = 0; t < edits; ++t) {
    const std::size_t place = 75 + gap * t;
    if (place + 2 >= at.size()) break;
    const std::string typed = std::to_string(7'000'000 + place);
    if (t < quarter) {
      at[place].typed = typed;
    } else if (t < quarter + inserts) {
      at[place + 2].insertedBefore.push_back(repeated ? "0" : std::to_string(8'000'000 + t));
    } else if (t < 2 * quarter + inserts) {
      at[place + 2].removed = true;
    } else {
      at[place + 2].typed = typed;
    }
  }
  measureSave(state, opened, editedText(opened, at));
}

enum class Moved { kPastTheBound, kTwin };
enum class TypedInside { kNone, kOne };

// Int32 i, Int64 i and Double i + 0.5 by turns; an Int64 and the Double after it, 10 places from
// the end, and (kOne) the Int32 at [33] typed as whole numbers, and (past the bound) the first 65
// elements moved before the last one.
void measureBlockMoved(benchmark::State& state, Moved moved, TypedInside inside) {
  const std::int64_t count = state.range(0);
  const std::string opened = arrayText(count, [&](bson_t* list, const char* key, std::int64_t i) {
    if (i % 3 == 1) {
      bson_append_int64(list, key, -1, i);
    } else if (i % 3 == 2) {
      bson_append_double(list, key, -1, static_cast<double>(i) + 0.5);
    } else {
      bson_append_int32(list, key, -1, static_cast<std::int32_t>(i));
    }
  });
  const auto spans = elementSpans(opened);
  std::vector<ElementEdit> edits(spans.size());
  const std::size_t int64At = spans.size() - 10 - (spans.size() - 10) % 3 + 1;
  edits[int64At].typed = std::to_string(7'000'000 + int64At);
  edits[int64At + 1].typed = std::to_string(7'000'000 + int64At + 1);
  if (inside == TypedInside::kOne) edits[33].typed = std::to_string(7'000'033);
  if (moved == Moved::kPastTheBound) {
    for (std::size_t at = 0; at < 65; ++at) {
      edits[at].removed = true;
      edits.back().insertedBefore.push_back(
          opened.substr(spans[at].first, spans[at].second - spans[at].first));
    }
  }
  measureSave(state, opened, editedText(opened, edits));
}

void pairCounts(benchmark::internal::Benchmark* bench) {
  bench->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

// {elements, edits, gap}: the issue's shapes first (17 edits 5,000 apart and 62 edits 1,500
// apart at 100,000; 26 edits 150 apart at 10,000), then 1x and 10x of the first.
void scatteredSizes(benchmark::internal::Benchmark* bench) {
  bench->Args({100000, 17, 5000})->Args({100000, 62, 1500})->Args({10000, 26, 150});
  bench->Args({1000, 17, 50})->Args({10000, 17, 500});
  bench->Unit(benchmark::kMillisecond);
}

void BM_SaveUpdate_ArrayCopiesTypedBeside(benchmark::State& state) {
  measureCopiesTypedBeside(state, Values::kNumbers, Copies::kTypedBeside);
}
BENCHMARK(BM_SaveUpdate_ArrayCopiesTypedBeside)->Apply(pairCounts);
void BM_SaveUpdate_ArrayCopiesTypedBeside_Twin(benchmark::State& state) {
  measureCopiesTypedBeside(state, Values::kNumbers, Copies::kTwin);
}
BENCHMARK(BM_SaveUpdate_ArrayCopiesTypedBeside_Twin)->Apply(pairCounts);
void BM_SaveUpdate_ArrayCopiesTypedBesideObjects(benchmark::State& state) {
  measureCopiesTypedBeside(state, Values::kObjects, Copies::kTypedBeside);
}
BENCHMARK(BM_SaveUpdate_ArrayCopiesTypedBesideObjects)->Apply(pairCounts);
void BM_SaveUpdate_ArrayCopiesTypedBesideObjects_Twin(benchmark::State& state) {
  measureCopiesTypedBeside(state, Values::kObjects, Copies::kTwin);
}
BENCHMARK(BM_SaveUpdate_ArrayCopiesTypedBesideObjects_Twin)->Apply(pairCounts);
void BM_SaveUpdate_ArrayScatteredBetweenAnchors(benchmark::State& state) {
  measureScatteredBetweenAnchors(state, Anchored::kRepeated);
}
BENCHMARK(BM_SaveUpdate_ArrayScatteredBetweenAnchors)->Apply(scatteredSizes);
void BM_SaveUpdate_ArrayScatteredBetweenAnchors_Twin(benchmark::State& state) {
  measureScatteredBetweenAnchors(state, Anchored::kTwin);
}
BENCHMARK(BM_SaveUpdate_ArrayScatteredBetweenAnchors_Twin)->Apply(scatteredSizes);

void BM_SaveUpdate_ArrayBlockMovedPastTheBound(benchmark::State& state) {
  measureBlockMoved(state, Moved::kPastTheBound, TypedInside::kNone);
}
BENCHMARK(BM_SaveUpdate_ArrayBlockMovedPastTheBound)->Apply(pairCounts);
void BM_SaveUpdate_ArrayBlockMovedPastTheBound_Twin(benchmark::State& state) {
  measureBlockMoved(state, Moved::kTwin, TypedInside::kNone);
}
BENCHMARK(BM_SaveUpdate_ArrayBlockMovedPastTheBound_Twin)->Apply(pairCounts);
void BM_SaveUpdate_ArrayBlockMovedTypedInsidePastTheBound(benchmark::State& state) {
  measureBlockMoved(state, Moved::kPastTheBound, TypedInside::kOne);
}
BENCHMARK(BM_SaveUpdate_ArrayBlockMovedTypedInsidePastTheBound)->Apply(pairCounts);
void BM_SaveUpdate_ArrayBlockMovedTypedInsidePastTheBound_Twin(benchmark::State& state) {
  measureBlockMoved(state, Moved::kTwin, TypedInside::kOne);
}
BENCHMARK(BM_SaveUpdate_ArrayBlockMovedTypedInsidePastTheBound_Twin)->Apply(pairCounts);

}  // namespace
}  // namespace zanfo::bench
