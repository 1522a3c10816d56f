#pragma once

#include <bson/bson.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zanfo::testsupport {

// A MongoDB server speaking the wire protocol on 127.0.0.1, backed by in-memory databases, for
// tests that drive a real driver. It answers the handshake (OP_QUERY and OP_MSG), ping,
// buildInfo, listDatabases, listCollections, find/getMore/killCursors, count, insert, update,
// delete, create, drop and endSessions; authentication always fails with code 18.
//
// Batches: a find's first batch and every getMore hold the client's batchSize when it names one,
// otherwise the server's batch size (101 unless setBatchSize changed it), and stop before 16 MiB
// of documents as a real server's do.
//
// Every member is thread-safe. The destructor stops serving, closes every socket and joins every
// thread; it never waits longer than the command being handled, delays included.
class WireServer {
 public:
  WireServer();                             // ephemeral port
  explicit WireServer(std::uint16_t port);  // fixed port; throws std::runtime_error when taken
  ~WireServer();
  WireServer(const WireServer&) = delete;
  WireServer& operator=(const WireServer&) = delete;

  std::uint16_t port() const;
  // "mongodb://127.0.0.1:<port>/?serverSelectionTimeoutMS=<ms>"
  std::string uri(int serverSelectionTimeoutMs = 2000) const;

  // Data. Documents keep member order; insertion adds an ObjectId _id when there is none.
  void createCollection(const std::string& db, const std::string& coll);
  // One document in canonical or relaxed extended JSON; throws std::invalid_argument when the
  // text does not parse.
  void insertJson(const std::string& db, const std::string& coll, const std::string& extendedJson);
  void insert(const std::string& db, const std::string& coll, const bson_t* document);
  // Canonical extended JSON in stored order; empty when the collection does not exist.
  std::vector<std::string> documentsJson(const std::string& db, const std::string& coll) const;
  // The stored documents' BSON bytes, for comparisons that no JSON form can blur.
  std::vector<std::string> documentsBson(const std::string& db, const std::string& coll) const;
  std::size_t count(const std::string& db, const std::string& coll) const;

  // Faults, keyed by command name as the client sends it ("find", "hello", "isMaster", ...).
  // times -1: every time; otherwise the next `times` arrivals. errmsg "" leaves errmsg out.
  void failCommand(const std::string& commandName, int code, const std::string& errmsg,
                   int times = -1);
  // Removes every injected failure, delay, hold and dropped connection; held commands go on.
  void clearFailures();
  // Waits before replying; 0 removes the delay.
  void setDelayMs(const std::string& commandName, int delayMs);
  // Closes the connection instead of replying.
  void dropConnectionOn(const std::string& commandName, int times = -1);
  // Holds every arriving command of that name, neither carried out nor answered (its delay,
  // failure or drop too), until releaseReplies or the server's end: a wait that lasts exactly as
  // long as the test wants.
  // clearFailures() releases them too.
  void holdReplies(const std::string& commandName);
  void releaseReplies(const std::string& commandName);
  // How many commands of that name are held now.
  int heldCount(const std::string& commandName) const;
  // Replies to the command with `count` as its "n" and "nModified", whatever it changed, as a
  // server that miscounts would; clearFailures() ends it.
  void stateCount(const std::string& commandName, int count);
  // Finds on the collection answer a cursor that never ends: its batches repeat the matching
  // documents round after round until the client kills it (a collection without end). Stays
  // for the server's life.
  void serveEndlessly(const std::string& db, const std::string& coll);
  // Documents per batch when the client names no batchSize; below 1 restores 101.
  void setBatchSize(int documentsPerBatch);

  // What arrived, faults included.
  int commandCount(const std::string& commandName) const;
  // Canonical extended JSON of the last such command, with OP_MSG document sequences folded in
  // as arrays; "" when none arrived.
  std::string lastCommandJson(const std::string& commandName) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace zanfo::testsupport
