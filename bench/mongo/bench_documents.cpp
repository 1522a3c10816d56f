/*
 * Builds the BSON documents that the benchmarks store and query, and holds each requested set in
 * memory at once. The customer records draw varied values from one seeded generator, while the
 * other two makers use no randomness and derive their values from the document's number or the
 * byte's position. Each maker numbers its documents from 0, so identifiers are unique within one
 * set but repeat between sets. Texts appended with length -1 are measured up to their terminating
 * zero.
 */
#include "bench_documents.h"

#include <random>
#include <string>

namespace zanfo::bench {
namespace {

// The draws below use fixed moduli (7, 6 and 6) that must match these tables' sizes; a modulus
// larger than its table would read past the end.
const char* const kFirstNames[] = {"Ada", "Grace", "Linus", "Zoë", "Jürgen", "Ming", "Amara"};
const char* const kCities[] = {"Zürich", "Lisbon", "Osaka", "Nairobi", "Montréal", "Oslo"};
const char* const kTags[] = {"vip", "newsletter", "beta", "churn-risk", "b2b", "mobile"};

// Advances the caller's generator by one draw per word, so the 28 words of a document's notes come
// before the next document's first draw. A count of 0 gives an empty text.
std::string words(std::mt19937& random, int count) {
  static const char* const kWords[] = {"order",   "shipped", "late",   "refund", "customer",
                                       "called",  "about",   "the",    "parcel", "address",
                                       "changed", "twice",   "before", "noon",   "warehouse"};
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ' ';
    text += kWords[random() % 15];
  }
  return text;
}

}  // namespace

std::vector<platform::BsonDocument> makeBenchDocuments(int count, unsigned seed) {
  // One generator runs through all the documents, so adding, removing or reordering a draw shifts
  // the values drawn after it, in later documents too.
  std::mt19937 random(seed);
  std::vector<platform::BsonDocument> documents;
  documents.reserve(static_cast<std::size_t>(count));
  for (int n = 0; n < count; ++n) {
    platform::BsonDocument document(bson_new());
    bson_t* d = document.get();
    // Four fixed bytes, four zero bytes, then n with its highest byte first, so identifiers sort
    // in order of creation: n = 258 ends in 00 00 01 02.
    std::uint8_t oidBytes[12] = {0x65, 0xa1, 0xb2, 0xc3};
    for (int i = 0; i < 4; ++i)
      oidBytes[8 + i] = static_cast<std::uint8_t>(n >> (8 * (3 - i)));
    bson_oid_t oid;
    bson_oid_init_from_data(&oid, oidBytes);
    bson_append_oid(d, "_id", -1, &oid);
    const std::string first = kFirstNames[random() % 7];
    bson_append_utf8(d, "name", -1, (first + " Customer " + std::to_string(n)).c_str(), -1);
    bson_append_utf8(d, "email", -1, ("customer" + std::to_string(n) + "@example.com").c_str(), -1);
    bson_append_int32(d, "age", -1, 18 + static_cast<int>(random() % 70));
    // Widened before multiplying: the largest draw, 4294967295, gives 73014444015, which needs 64
    // bits.
    bson_append_int64(d, "loyaltyPoints", -1, static_cast<std::int64_t>(random()) * 17);
    bson_append_double(d, "balance", -1, static_cast<double>(random() % 1000000) / 100.0);
    bson_append_double(d, "rating", -1, 1.0 + static_cast<double>(random() % 400) / 100.0);
    bson_append_bool(d, "active", -1, random() % 4 != 0);
    bson_append_date_time(d, "createdAt", -1, 1600000000000 + static_cast<std::int64_t>(random()));
    bson_decimal128_t decimal;
    bson_decimal128_from_string(std::to_string(random() % 100000).append(".25").c_str(), &decimal);
    bson_append_decimal128(d, "creditLimit", -1, &decimal);

    // Reused for three nested values in turn; each must be ended before the parent is appended to
    // again.
    bson_t child;
    bson_append_array_begin(d, "tags", -1, &child);
    for (int i = 0; i < 3; ++i) {
      // BSON keys array elements by their index as text. The draws are independent, so a tag can
      // repeat.
      bson_append_utf8(&child, std::to_string(i).c_str(), -1, kTags[random() % 6], -1);
    }
    bson_append_array_end(d, &child);
    bson_append_array_begin(d, "recentOrderTotals", -1, &child);
    for (int i = 0; i < 6; ++i) {
      bson_append_double(&child, std::to_string(i).c_str(), -1,
                         static_cast<double>(random() % 100000) / 100.0);
    }
    bson_append_array_end(d, &child);
    bson_append_document_begin(d, "address", -1, &child);
    bson_append_utf8(&child, "street", -1,
                     (std::to_string(random() % 999) + " Main Street").c_str(), -1);
    bson_append_utf8(&child, "city", -1, kCities[random() % 6], -1);
    // Gives 10000 to 99998, so the text has five digits every time.
    bson_append_utf8(&child, "zip", -1, std::to_string(10000 + random() % 89999).c_str(), -1);
    bson_append_utf8(&child, "country", -1, "CH", -1);
    bson_append_document_end(d, &child);
    bson_append_utf8(d, "notes", -1, words(random, 28).c_str(), -1);
    documents.push_back(std::move(document));
  }
  return documents;
}

std::vector<platform::BsonDocument> makeShapeDocuments(DocumentShape shape, int count) {
  constexpr int kLength = 10000;
  std::vector<platform::BsonDocument> documents;
  for (int n = 0; n < count; ++n) {
    platform::BsonDocument document(bson_new());
    bson_t* d = document.get();
    bson_append_int32(d, "_id", -1, n);
    switch (shape) {
      case DocumentShape::kSmall:
        bson_append_utf8(d, "name", -1, ("item " + std::to_string(n)).c_str(), -1);
        break;
      case DocumentShape::kLongString:
        bson_append_utf8(d, "text", -1,
                         std::string(kLength, static_cast<char>('a' + n % 26)).c_str(), -1);
        break;
      case DocumentShape::kSmallIntegers: {
        bson_t values;
        bson_append_array_begin(d, "values", -1, &values);
        // Values stay single digits and start at a different one per document: n = 3 begins 3, 4,
        // 5.
        for (int i = 0; i < kLength; ++i)
          bson_append_int32(&values, std::to_string(i).c_str(), -1, (n + i) % 10);
        bson_append_array_end(d, &values);
        break;
      }
    }
    documents.push_back(std::move(document));
  }
  return documents;
}

std::vector<platform::BsonDocument> makeLongValueDocuments(LongValue kind, std::size_t length,
                                                           int count) {
  std::string value(length, '\0');
  // Multiplying by 7 runs through all 256 byte values before repeating; the other pattern cycles
  // through 1 to 31 and never gives a zero byte.
  for (std::size_t i = 0; i < length; ++i)
    value[i] = static_cast<char>(kind == LongValue::kBinary ? i * 7 % 256 : 1 + i % 31);
  std::vector<platform::BsonDocument> documents;
  for (int n = 0; n < count; ++n) {
    platform::BsonDocument document(bson_new());
    bson_append_int32(document.get(), "_id", -1, n);
    if (kind == LongValue::kBinary) {
      bson_append_binary(document.get(), "data", -1, BSON_SUBTYPE_BINARY,
                         reinterpret_cast<const std::uint8_t*>(value.data()),
                         static_cast<std::uint32_t>(value.size()));
    } else {
      // The length is passed as an int, so it must fit one.
      bson_append_utf8(document.get(), "text", -1, value.data(), static_cast<int>(value.size()));
    }
    documents.push_back(std::move(document));
  }
  return documents;
}

}  // namespace zanfo::bench
