#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/mongo/bson_bytes.h"

namespace zanfo::bench {

// Where each element of the one array in a document's text starts and ends, for texts whose
// elements hold no comma (the benchmarks' arrays of small values).
std::vector<std::pair<std::size_t, std::size_t>> elementSpans(const std::string& text);

// The BSON of a document's text as the application reads it; none where it does not read.
std::optional<platform::BsonBytes> bsonOfText(const std::string& text);

}  // namespace zanfo::bench
