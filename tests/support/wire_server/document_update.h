#pragma once

#include <bson/bson.h>

#include <stdexcept>

#include "bson_doc.h"

namespace zanfo::testsupport {

// An update this server refuses (unknown modifier, change of _id). Answered as a write error.
class UpdateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The document after `update`: either modifiers ($set, $unset, $inc; dotted paths create
// missing nested documents) or a replacement that keeps the original _id. Member order is kept;
// a set field stays where it was.
BsonDoc applyUpdate(const bson_t* document, const bson_t* update);

// The document an upsert inserts: the filter's plain equality fields, then the update, then an
// ObjectId _id when neither gave one.
BsonDoc upsertDocument(const bson_t* filter, const bson_t* update);

// Prepends an ObjectId _id when the document has none.
BsonDoc withId(const bson_t* document);

bool sameBytes(const bson_t* left, const bson_t* right);

}  // namespace zanfo::testsupport
