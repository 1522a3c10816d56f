/*
 * Forwards a test's calls to one State, which holds the document store, the injected faults, the
 * held-reply counts and the port. Construction starts it and destruction stops it. Calls that
 * touch the store, the faults or the counts take State's mutex, because the serving threads work
 * on the same data. Stored documents are copied out as strings under that lock, so no caller keeps
 * a pointer into the store.
 */
#include "wire_server.h"

#include "server_state.h"

namespace zanfo::testsupport {

WireServer::WireServer() : WireServer(0) {}

// If start throws, ~WireServer does not run and stop is not called; only State's own destruction
// cleans up.
WireServer::WireServer(std::uint16_t port) : state_(std::make_unique<State>()) {
  state_->start(port);
}

// Has to be defined where State is complete, since unique_ptr deletes it here. stop runs first,
// while the state that the threads use still exists.
WireServer::~WireServer() {
  state_->stop();
}

// Read without the mutex, so the port must not change once start has returned.
std::uint16_t WireServer::port() const {
  return state_->port;
}

std::string WireServer::uri(int serverSelectionTimeoutMs) const {
  return "mongodb://127.0.0.1:" + std::to_string(state_->port) +
         "/?serverSelectionTimeoutMS=" + std::to_string(serverSelectionTimeoutMs);
}

void WireServer::createCollection(const std::string& db, const std::string& coll) {
  std::lock_guard lock(state_->mutex);
  state_->store.createCollection(db, coll);
}

void WireServer::insertJson(const std::string& db, const std::string& coll,
                            const std::string& extendedJson) {
  // Parsed before any lock is taken, so text that does not parse leaves the store untouched.
  // insert takes the mutex itself; it must not be held here as well.
  const BsonDoc document = BsonDoc::fromJson(extendedJson);
  insert(db, coll, document.get());
}

void WireServer::insert(const std::string& db, const std::string& coll, const bson_t* document) {
  std::lock_guard lock(state_->mutex);
  state_->store.insert(db, coll, document);
}

std::vector<std::string> WireServer::documentsJson(const std::string& db,
                                                   const std::string& coll) const {
  std::lock_guard lock(state_->mutex);
  std::vector<std::string> texts;
  // A missing collection gives a null pointer and so an empty result, the same as a collection
  // without documents.
  if (const DocumentStore::Documents* documents = state_->store.documents(db, coll)) {
    for (const BsonDoc& document : *documents)
      texts.push_back(document.canonicalJson());
  }
  return texts;
}

std::vector<std::string> WireServer::documentsBson(const std::string& db,
                                                   const std::string& coll) const {
  std::lock_guard lock(state_->mutex);
  std::vector<std::string> bytes;
  if (const DocumentStore::Documents* documents = state_->store.documents(db, coll)) {
    for (const BsonDoc& document : *documents) {
      // BSON contains NUL bytes, so the string is built from an explicit length; a plain C string
      // would end at the first one.
      bytes.emplace_back(reinterpret_cast<const char*>(bson_get_data(document.get())),
                         document.get()->len);
    }
  }
  return bytes;
}

void WireServer::serveEndlessly(const std::string& db, const std::string& coll) {
  std::lock_guard lock(state_->mutex);
  state_->store.serveEndlessly(db, coll);
}

std::size_t WireServer::count(const std::string& db, const std::string& coll) const {
  std::lock_guard lock(state_->mutex);
  const DocumentStore::Documents* documents = state_->store.documents(db, coll);
  return documents == nullptr ? 0 : documents->size();
}

void WireServer::failCommand(const std::string& commandName, int code, const std::string& errmsg,
                             int times) {
  std::lock_guard lock(state_->mutex);
  state_->faults.failCommand(commandName, {code, errmsg}, times);
}

void WireServer::clearFailures() {
  {
    std::lock_guard lock(state_->mutex);
    state_->faults.clearFailures();
  }
  // Notified after the inner scope has released the mutex, so a woken thread can take it at once.
  // Without the call, threads waiting on a held command would not learn that the hold is gone.
  state_->stopped.notify_all();
}

void WireServer::setDelayMs(const std::string& commandName, int delayMs) {
  std::lock_guard lock(state_->mutex);
  state_->faults.setDelayMs(commandName, delayMs);
}

void WireServer::holdReplies(const std::string& commandName) {
  std::lock_guard lock(state_->mutex);
  state_->faults.holdReplies(commandName);
}

void WireServer::releaseReplies(const std::string& commandName) {
  {
    std::lock_guard lock(state_->mutex);
    state_->faults.releaseReplies(commandName);
  }
  state_->stopped.notify_all();
}

int WireServer::heldCount(const std::string& commandName) const {
  std::lock_guard lock(state_->mutex);
  // Uses find because operator[] would add an entry for each name a test merely asks about.
  const auto found = state_->heldReplies.find(commandName);
  return found == state_->heldReplies.end() ? 0 : found->second;
}

void WireServer::stateCount(const std::string& commandName, int count) {
  std::lock_guard lock(state_->mutex);
  state_->faults.stateCount(commandName, count);
}

void WireServer::dropConnectionOn(const std::string& commandName, int times) {
  std::lock_guard lock(state_->mutex);
  state_->faults.dropConnectionOn(commandName, times);
}

void WireServer::setBatchSize(int documentsPerBatch) {
  std::lock_guard lock(state_->mutex);
  // Zero and negative sizes select the default, so batchSize is always at least 1 when set here.
  state_->batchSize = documentsPerBatch < 1 ? kDefaultBatchSize : documentsPerBatch;
}

int WireServer::commandCount(const std::string& commandName) const {
  std::lock_guard lock(state_->mutex);
  return state_->faults.commandCount(commandName);
}

std::string WireServer::lastCommandJson(const std::string& commandName) const {
  std::lock_guard lock(state_->mutex);
  return state_->faults.lastCommandJson(commandName);
}

}  // namespace zanfo::testsupport
