#pragma once

#include <cstddef>
#include <vector>

#include "platform/mongo/bson_document.h"

namespace zanfo::bench {

inline constexpr int kBenchDocuments = 100000;

// Customer-like documents of about 600 bytes of BSON: an ObjectId, texts (some non-ASCII),
// integers, doubles, a date, a decimal, an array of tags, an array of doubles and a nested
// address. The same seed gives the same documents.
std::vector<platform::BsonDocument> makeBenchDocuments(int count, unsigned seed = 42);

// Documents of one shape, whose answer's text and BSON grow at different rates: small documents
// (an integer identifier and a short name: a text a little longer than the BSON), long strings
// (10,000 letters each: text and BSON alike) and arrays of 10,000 small integers (each two bytes
// of text and about ten of BSON).
enum class DocumentShape { kSmall, kLongString, kSmallIntegers };
std::vector<platform::BsonDocument> makeShapeDocuments(DocumentShape shape, int count);

// Documents that each hold one long value beside an integer identifier: binary data (written as
// base64, a third longer than its bytes) or a string of control characters (each written as a
// six-byte escape, so the text is six times the BSON).
enum class LongValue { kBinary, kControlCharacters };
std::vector<platform::BsonDocument> makeLongValueDocuments(LongValue kind, std::size_t length,
                                                           int count);

}  // namespace zanfo::bench
