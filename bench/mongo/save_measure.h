#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "allocation_counter.h"
#include "array_text_spans.h"
#include "screens/document_editor/document_update.h"

namespace zanfo::bench {

// Times the update Save builds from `edited` over the document `opened` as the application reads
// it, with the counters "saved" (whether it went through), "peak_MB" (the most the save held at
// once) and "bson_MB" (the document's own bytes).
inline void measureSave(benchmark::State& state, const std::string& opened,
                        const std::string& edited) {
  const std::optional<platform::BsonBytes> read = bsonOfText(opened);
  if (!read) {
    state.SkipWithError("the opened document does not read");
    return;
  }
  const platform::BsonBytes& openedBson = *read;
  bool sends = false;
  std::size_t peak = 0;
  for (auto _ : state) {
    resetPeak();
    const std::size_t before = liveBytes();
    const document_editor::DocumentUpdate update =
        document_editor::setUpdateFor(edited, openedBson);
    sends = update.sends();
    benchmark::DoNotOptimize(update.update.bytes.data());
    peak = std::max(peak, peakBytes() - before);
  }
  state.counters["saved"] = sends ? 1 : 0;
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["bson_MB"] = static_cast<double>(openedBson.bytes.size()) / 1e6;
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(opened.size()));
}

}  // namespace zanfo::bench
