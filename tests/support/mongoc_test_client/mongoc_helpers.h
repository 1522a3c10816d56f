#pragma once

#include <mongoc/mongoc.h>

#include <memory>
#include <string>
#include <vector>

// Small RAII helpers around libmongoc for driving the wire server as a real client would.
namespace zanfo::testsupport::testing {

struct ClientDeleter {
  void operator()(mongoc_client_t* client) const { mongoc_client_destroy(client); }
};
using ClientPtr = std::unique_ptr<mongoc_client_t, ClientDeleter>;

struct CollectionDeleter {
  void operator()(mongoc_collection_t* collection) const { mongoc_collection_destroy(collection); }
};
using CollectionPtr = std::unique_ptr<mongoc_collection_t, CollectionDeleter>;

ClientPtr connectTo(const std::string& uri);
CollectionPtr collectionOf(mongoc_client_t* client, const std::string& db, const std::string& coll);

// The outcome of one driver call: ok, the reply as relaxed JSON or the documents as canonical
// JSON, and the error.
struct Outcome {
  bool ok = false;
  std::string json;
  std::vector<std::string> documents;
  std::uint32_t code = 0;
  std::string message;
};

Outcome runCommand(mongoc_client_t* client, const std::string& db, const std::string& commandJson);
Outcome findAll(mongoc_collection_t* collection, const std::string& filterJson,
                const std::string& optsJson = "{}");
Outcome databaseNames(mongoc_client_t* client);
Outcome collectionNames(mongoc_client_t* client, const std::string& db);
Outcome updateOne(mongoc_collection_t* collection, const std::string& filterJson,
                  const std::string& updateJson);
Outcome deleteOne(mongoc_collection_t* collection, const std::string& filterJson);

}  // namespace zanfo::testsupport::testing
