#include "bson_doc.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace zanfo::testsupport {
namespace {

std::string takeJson(char* json) {
  if (json == nullptr) return "{}";
  std::string text(json);
  bson_free(json);
  return text;
}

// Whether every element, at any depth, stays within its bounds and has a known type: what a
// server checks of what it is sent. Names and strings that are not UTF-8 pass, as a server stores
// them (bson_validate refuses such names whatever its flags). Walked with a stack of open
// documents, each held by where its walk stands.
bool isWellFormed(const bson_t* document) {
  struct Open {
    const std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
    std::uint32_t offset = 0;
    std::uint32_t keyLength = 0;
    bool started = false;
  };
  std::vector<Open> open{{bson_get_data(document), document->len}};
  while (!open.empty()) {
    Open& walk = open.back();
    bson_iter_t iter;
    const bool placed = walk.started
                            ? bson_iter_init_from_data_at_offset(&iter, walk.data, walk.length,
                                                                 walk.offset, walk.keyLength)
                            : bson_iter_init_from_data(&iter, walk.data, walk.length);
    if (!placed) return false;
    if (!bson_iter_next(&iter)) {
      if (iter.err_off != 0) return false;
      open.pop_back();
      continue;
    }
    walk.started = true;
    walk.offset = bson_iter_offset(&iter);
    walk.keyLength = bson_iter_key_len(&iter);
    Open inner;
    if (BSON_ITER_HOLDS_DOCUMENT(&iter)) {
      bson_iter_document(&iter, &inner.length, &inner.data);
    } else if (BSON_ITER_HOLDS_ARRAY(&iter)) {
      bson_iter_array(&iter, &inner.length, &inner.data);
    } else if (BSON_ITER_HOLDS_CODEWSCOPE(&iter)) {
      std::uint32_t codeLength = 0;
      bson_iter_codewscope(&iter, &codeLength, &inner.length, &inner.data);
    } else {
      continue;
    }
    if (inner.data == nullptr) return false;
    open.push_back(inner);
  }
  return true;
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
  if (this != &other) {
    reset(other.doc_);
    other.doc_ = nullptr;
  }
  return *this;
}

BsonDoc::BsonDoc(const bson_t* source) : doc_(bson_copy(source)) {}

BsonDoc BsonDoc::adopt(bson_t* owned) {
  BsonDoc doc;
  doc.reset(owned);
  return doc;
}

BsonDoc BsonDoc::fromData(const std::uint8_t* data, std::size_t length) {
  bson_t* parsed = bson_new_from_data(data, length);
  if (parsed == nullptr) throw std::runtime_error("invalid BSON document");
  if (!isWellFormed(parsed)) {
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
