#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/mongo/mongo_database.h"
#include "platform/mongo/mongo_worker.h"
#include "runtime/pending.h"

namespace zanfo::platform {

// A MongoDB client: one libmongoc client owned by one worker thread. Operations answer pending
// results that settle on the main thread; their failures are message texts. Closing the client,
// or dropping its last reference, returns at once: handles and operations after that fail as
// invalid handles, and the thread ends the connection on its own, telling the server goodbye
// however long that takes. Main thread only.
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

  // Never waits: an operation under way still settles its result; idempotent.
  void close();
  bool isOpen() const { return open_; }

 private:
  friend class MongoDatabase;
  friend class MongoCollection;
  MongoClient() = default;

  MongoWorker worker_;
  bool open_ = true;
};

// Names that a handle may carry: C strings, so no NUL inside.
bool isUsableName(const std::string& name);

// Waits until every client made so far has ended, at most `within`, and answers whether all
// have. A closed client ends once its operation under way is done and its server has answered
// its goodbye, or cannot be reached within the driver's server selection time-out. A program
// must not unwind while one is still ending: its thread runs in libmongoc. Any thread.
bool waitForClientsToEnd(std::chrono::milliseconds within);

}  // namespace zanfo::platform
