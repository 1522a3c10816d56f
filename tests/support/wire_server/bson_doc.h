#pragma once

#include <bson/bson.h>

#include <string>

namespace zanfo::testsupport {

// An owned BSON document. Never holds a null bson_t: a default one is the empty document.
class BsonDoc {
 public:
  BsonDoc();
  explicit BsonDoc(const bson_t* source);  // copies
  static BsonDoc adopt(bson_t* owned);     // takes ownership of a heap bson_t
  static BsonDoc fromData(const std::uint8_t* data, std::size_t length);  // throws on bad BSON
  static BsonDoc fromJson(const std::string& extendedJson);               // throws on bad JSON

  BsonDoc(const BsonDoc& other);
  BsonDoc& operator=(const BsonDoc& other);
  BsonDoc(BsonDoc&& other) noexcept;
  BsonDoc& operator=(BsonDoc&& other) noexcept;
  ~BsonDoc();

  const bson_t* get() const { return doc_; }
  bson_t* mutableGet() { return doc_; }
  std::string canonicalJson() const;
  std::string relaxedJson() const;

 private:
  void reset(bson_t* owned);

  // Owned here; bson_t's over-alignment rules out std::unique_ptr. A moved-from BsonDoc holds
  // null and may only be destroyed or assigned.
  bson_t* doc_;
};

// The first key of a command document, or "" for an empty one.
std::string firstKey(const bson_t* document);

}  // namespace zanfo::testsupport
