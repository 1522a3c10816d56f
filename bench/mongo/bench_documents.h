#pragma once

#include <vector>

#include "platform/mongo/bson_document.h"

namespace zanfo::bench {

inline constexpr int kBenchDocuments = 100000;

// Customer-like documents of about 600 bytes of BSON: an ObjectId, texts (some non-ASCII),
// integers, doubles, a date, a decimal, an array of tags, an array of doubles and a nested
// address. The same seed gives the same documents.
std::vector<platform::BsonDocument> makeBenchDocuments(int count, unsigned seed = 42);

}  // namespace zanfo::bench
