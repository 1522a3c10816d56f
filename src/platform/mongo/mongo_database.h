#pragma once

#include <memory>
#include <string>

#include "platform/mongo/mongo_collection.h"
#include "runtime/pending.h"

namespace zanfo::platform {

// A database handle: a name record, resolved on the client's worker by each operation. A
// default-made handle, or one whose client has been closed, is invalid: its listing fails with
// "Invalid database handle" and its collections are invalid.
class MongoDatabase {
 public:
  MongoDatabase() = default;

  // At once, without contacting the server.
  MongoCollection collection(const std::string& name) const;

  // The JSON text of an array of the collection names, in the server's order. Fails with
  // "List collections failed: ..." when the server cannot be asked or refuses.
  runtime::Pending<std::string> listCollectionNames() const;

  bool isValid() const { return valid_; }

 private:
  friend class MongoClient;
  MongoDatabase(std::weak_ptr<MongoClient> client, std::string name);

  std::weak_ptr<MongoClient> client_;
  std::string name_;
  bool valid_ = false;
};

}  // namespace zanfo::platform
