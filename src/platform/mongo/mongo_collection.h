#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/mongo/find_answer.h"
#include "runtime/pending.h"

namespace zanfo::platform {

class MongoClient;

// A collection handle: a record of names, resolved on the client's worker by each operation.
// A default-made handle, one made from an invalid database handle, or one whose client has
// been closed makes each operation fail with "Invalid collection handle".
class MongoCollection {
 public:
  MongoCollection() = default;

  // The documents that match `filterText`, read as an extended JSON object (a text that is
  // not exactly one JSON object counts as the empty filter), written as one compact relaxed
  // extended JSON array in the server's order, with where each document stands in it and its
  // BSON. Reading stops at `bound` (of documents, and of the bytes the answer keeps): then the
  // answer says it was cut, and the cursor is killed on the server.
  // Fails with "Find failed: ..." when the query cannot run and "Cursor error: ..." when reading
  // later batches fails. A document that cannot be written as JSON (corrupt, or nested too deep)
  // keeps its place in the answer as an unshown one: "Cannot show the document {"_id":...}:
  // <why>" (or "... document N of the answer: ...").
  runtime::Pending<FindAnswer> find(const std::string& filterText,
                                    AnswerBound bound = kAnswerBound) const;
  // The same with the filter as a BSON document, sent exactly as it is; fails with "Invalid
  // filter: not a BSON document" (nothing sent) for bytes that are not one document.
  runtime::Pending<FindAnswer> find(const BsonBytes& filter,
                                    AnswerBound bound = kAnswerBound) const;

  // Updates the first document that matches, without upsert; answers the modified count (0 or
  // 1, whatever count the server's reply holds). Fails with "Invalid filter JSON: ...", "Invalid
  // update JSON: ..." (nothing sent), or the driver's or the server's own words when either
  // refuses it; which operation failed, the caller says.
  runtime::Pending<std::int64_t> updateOne(const std::string& filterText,
                                           const std::string& updateText) const;

  // Deletes the first document that matches; answers the deleted count (0 or 1, whatever count
  // the server's reply holds). Fails with "Invalid filter JSON: ..." (nothing sent), or the
  // driver's or the server's own words.
  runtime::Pending<std::int64_t> deleteOne(const std::string& filterText) const;

  // The same with the filter and the update as BSON documents, sent exactly as they are: a
  // value that JSON cannot tell from another (an embedded document that looks like a typed value)
  // stays what it is, and so do names that a server stores but the driver's own check refuses
  // (not UTF-8, or empty, below the update's operators). Fails with "Invalid filter: ..." or
  // "Invalid update: ..." (nothing sent) for bytes that are not one document, or for an update
  // with a member that is no operator, else as the text forms do.
  runtime::Pending<std::int64_t> updateOne(const BsonBytes& filter, const BsonBytes& update) const;
  runtime::Pending<std::int64_t> deleteOne(const BsonBytes& filter) const;

  bool isValid() const { return valid_; }

 private:
  friend class MongoDatabase;
  MongoCollection(std::weak_ptr<MongoClient> client, std::string database, std::string name);

  template <typename T, typename Operation>
  runtime::Pending<T> runOnCollection(Operation operation) const;

  std::weak_ptr<MongoClient> client_;
  std::string database_;
  std::string name_;
  bool valid_ = false;
};

}  // namespace zanfo::platform
