#pragma once

#include <bson/bson.h>

#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/mongo/bson_bytes.h"
#include "platform/mongo/bson_well_formed.h"

namespace zanfo::platform {

// Owns a heap bson_t (made by bson_new and the like). Not a unique_ptr: bson_t carries an
// alignment attribute that template arguments drop.
class BsonDocument {
 public:
  BsonDocument() = default;
  explicit BsonDocument(bson_t* document) : document_(document) {}
  ~BsonDocument() { reset(); }
  BsonDocument(BsonDocument&& other) noexcept
      : document_(std::exchange(other.document_, nullptr)) {}
  BsonDocument& operator=(BsonDocument&& other) noexcept {
    if (this != &other) {
      reset();
      document_ = std::exchange(other.document_, nullptr);
    }
    return *this;
  }

  bson_t* get() const { return document_; }
  explicit operator bool() const { return document_ != nullptr; }

 private:
  void reset() {
    if (document_ != nullptr) bson_destroy(document_);
    document_ = nullptr;
  }

  bson_t* document_ = nullptr;
};

// A document's bytes, to keep or to hand to another thread.
inline BsonBytes bytesOf(const bson_t& document) {
  return {std::string(reinterpret_cast<const char*>(bson_get_data(&document)), document.len)};
}

// A read-only view of a document's bytes, valid while they live; false when the bytes are not
// one document (its length and final zero are checked, not its elements).
inline bool viewBson(std::string_view bytes, bson_t& view) {
  return bson_init_static(&view, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}
inline bool viewBson(const BsonBytes& document, bson_t& view) {
  return viewBson(document.bytes, view);
}

// Why an append failed: libbson refuses one only when the document would outgrow its size limit.
inline constexpr char kDocumentTooLarge[] = "the document is too large";

// Appends the value `iter` stands on under `key`, its bytes exactly as they are stored.
// bson_append_iter writes some values anew (a regular expression's options come out sorted, an
// unknown one dropped); this copies them. False when the document would outgrow its size limit.
bool appendExactly(bson_t& out, std::string_view key, const bson_iter_t& iter);

// A JSON text read as one extended JSON object ({"$oid": hex} an object identifier, and so on;
// see extended_json_reader.h), or the reason it could not be. White space may surround the
// object; anything else may not, and it is refused as json_reading.h refuses outside texts.
using JsonObjectParse = std::variant<BsonDocument, std::string>;
JsonObjectParse parseJsonObject(std::string_view text);

}  // namespace zanfo::platform
