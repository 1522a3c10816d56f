#pragma once

#include <memory>
#include <string>

#include "platform/mongo/mongo_database.h"
#include "platform/mongo/mongo_worker.h"
#include "runtime/pending.h"

namespace zanfo::platform {

// A MongoDB client: one libmongoc client owned by one worker thread. Operations answer pending
// results that settle on the main thread; their failures are message texts. Closing the client,
// or dropping its last reference, stops the thread and releases the connection; handles and
// operations after that fail as invalid handles. Main thread only.
class MongoClient : public std::enable_shared_from_this<MongoClient> {
 public:
  // Parses `uri` and sets the client up on its worker (for "mongodb+srv://" the DNS look-ups
  // too) without waiting for any server. Fails with "Failed to parse URI: ..." or "Failed to
  // connect: ...".
  static runtime::Pending<std::shared_ptr<MongoClient>> connect(const std::string& uri);

  ~MongoClient();
  MongoClient(const MongoClient&) = delete;
  MongoClient& operator=(const MongoClient&) = delete;

  // The JSON text of an array of the database names, in the server's order; the first
  // operation that needs a server. Fails with "Invalid client handle" once closed, or "List
  // databases failed: ...".
  runtime::Pending<std::string> listDatabaseNames();

  // At once, without contacting the server.
  MongoDatabase database(const std::string& name);

  // Blocks while an operation is under way on the worker; idempotent.
  void close();
  bool isOpen() const { return open_; }

  // Whether an operation is under way or queued on the worker.
  bool isBusy() { return worker_.busy(); }

 private:
  friend class MongoDatabase;
  friend class MongoCollection;
  MongoClient() = default;

  MongoWorker worker_;
  bool open_ = true;
};

// Names that a handle may carry: C strings, so no NUL inside.
bool isUsableName(const std::string& name);

}  // namespace zanfo::platform
