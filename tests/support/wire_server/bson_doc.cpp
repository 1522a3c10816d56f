/*
 * Gives libbson's heap documents value semantics: each object owns one bson_t, copies are deep and
 * moves hand over the pointer. Every replacement of the held document goes through reset, and the
 * factories end in adopt once parsing has succeeded. Bad bytes raise std::runtime_error, bad JSON
 * std::invalid_argument.
 */
#include "bson_doc.h"

#include <cstdint>
#include <stdexcept>

#include "platform/mongo/bson_well_formed.h"

namespace zanfo::testsupport {
namespace {

// libbson allocated the text, so bson_free must release it. A null, its answer when it cannot
// render a document, reads the same as an empty document.
std::string takeJson(char* json) {
  if (json == nullptr) return "{}";
  std::string text(json);
  bson_free(json);
  return text;
}

}  // namespace

BsonDoc::BsonDoc() : doc_(bson_new()) {}

BsonDoc::~BsonDoc() {
  reset(nullptr);
}

void BsonDoc::reset(bson_t* owned) {
  if (doc_ != nullptr) bson_destroy(doc_);
  doc_ = owned;
}

BsonDoc::BsonDoc(BsonDoc&& other) noexcept : doc_(other.doc_) {
  other.doc_ = nullptr;
}

BsonDoc& BsonDoc::operator=(BsonDoc&& other) noexcept {
  // Without this check a self-move would destroy the document and leave null behind.
  if (this != &other) {
    reset(other.doc_);
    other.doc_ = nullptr;
  }
  return *this;
}

BsonDoc::BsonDoc(const bson_t* source) : doc_(bson_copy(source)) {}

BsonDoc BsonDoc::adopt(bson_t* owned) {
  BsonDoc doc;
  // Frees the empty document that the default constructor made. `owned` must not be null, or the
  // class would hold one.
  doc.reset(owned);
  return doc;
}

BsonDoc BsonDoc::fromData(const std::uint8_t* data, std::size_t length) {
  bson_t* parsed = bson_new_from_data(data, length);
  if (parsed == nullptr) throw std::runtime_error("invalid BSON document");
  if (!platform::isWellFormed(*parsed)) {
    // Nothing owns `parsed` yet, so it is freed by hand before the throw.
    bson_destroy(parsed);
    throw std::runtime_error("invalid BSON document");
  }
  return adopt(parsed);
}

BsonDoc BsonDoc::fromJson(const std::string& extendedJson) {
  bson_error_t error;
  bson_t* parsed = bson_new_from_json(reinterpret_cast<const std::uint8_t*>(extendedJson.data()),
                                      static_cast<ssize_t>(extendedJson.size()), &error);
  if (parsed == nullptr) throw std::invalid_argument(std::string("invalid JSON: ") + error.message);
  return adopt(parsed);
}

BsonDoc::BsonDoc(const BsonDoc& other) : doc_(bson_copy(other.get())) {}

BsonDoc& BsonDoc::operator=(const BsonDoc& other) {
  // The copy is made before reset destroys the old document.
  if (this != &other) reset(bson_copy(other.get()));
  return *this;
}

std::string BsonDoc::canonicalJson() const {
  return takeJson(bson_as_canonical_extended_json(get(), nullptr));
}

std::string BsonDoc::relaxedJson() const {
  return takeJson(bson_as_relaxed_extended_json(get(), nullptr));
}

std::string firstKey(const bson_t* document) {
  bson_iter_t iter;
  if (bson_iter_init(&iter, document) && bson_iter_next(&iter)) return bson_iter_key(&iter);
  return "";
}

}  // namespace zanfo::testsupport
