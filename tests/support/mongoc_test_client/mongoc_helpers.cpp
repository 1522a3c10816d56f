/*
 * Turns single libmongoc calls into Outcome values, so that callers read strings and codes and
 * free no driver memory. connectTo() comes first, as it initialises the library and makes the
 * client the other calls work through. Commands and writes go through fromReply(), name listings
 * through fromNames(), and findAll() drains its cursor itself. Failures of those driver calls come
 * back in the Outcome, while JSON or a URI that does not parse throws std::invalid_argument.
 */
#include "mongoc_helpers.h"

#include <cstdlib>
#include <mutex>
#include <stdexcept>

namespace zanfo::testsupport::testing {
namespace {

// Owns one bson_t and destroys it on leaving the scope; a copy would destroy the same memory
// twice.
struct Bson {
  explicit Bson(const std::string& json) {
    bson_error_t error;
    if (!bson_init_from_json(&doc, json.c_str(), -1, &error)) {
      throw std::invalid_argument("bad test JSON: " + json + ": " + error.message);
    }
  }
  Bson() { bson_init(&doc); }
  ~Bson() { bson_destroy(&doc); }
  Bson(const Bson&) = delete;
  Bson& operator=(const Bson&) = delete;
  bson_t doc;
};

std::string relaxed(const bson_t* document) {
  char* text = bson_as_relaxed_extended_json(document, nullptr);
  std::string json(text);
  bson_free(text);
  return json;
}

std::string canonical(const bson_t* document) {
  char* text = bson_as_canonical_extended_json(document, nullptr);
  std::string json(text);
  bson_free(text);
  return json;
}

Outcome failure(const bson_error_t& error) {
  Outcome outcome;
  outcome.code = error.code;
  outcome.message = error.message;
  return outcome;
}

// The reply is kept on failure too. The error is read only then, since the driver need not fill it
// on success.
Outcome fromReply(bool ok, const bson_t* reply, const bson_error_t& error) {
  Outcome outcome = ok ? Outcome{} : failure(error);
  outcome.ok = ok;
  outcome.json = relaxed(reply);
  return outcome;
}

// Takes over the null-terminated array and frees it. A null array means failure, while an empty
// one is a success with no documents.
Outcome fromNames(char** names, const bson_error_t& error) {
  if (names == nullptr) return failure(error);
  Outcome outcome;
  outcome.ok = true;
  for (char** name = names; *name != nullptr; ++name)
    outcome.documents.emplace_back(*name);
  bson_strfreev(names);
  return outcome;
}

}  // namespace

ClientPtr connectTo(const std::string& uri) {
  // libmongoc wants one init per process and a cleanup after the last client is gone.
  static std::once_flag initialized;
  std::call_once(initialized, [] {
    mongoc_init();
    std::atexit(mongoc_cleanup);
  });
  ClientPtr client(mongoc_client_new(uri.c_str()));
  if (!client) throw std::invalid_argument("bad URI " + uri);
  mongoc_client_set_error_api(client.get(), MONGOC_ERROR_API_VERSION_2);
  return client;
}

// The collection keeps a pointer to its client, so the client must outlive it.
CollectionPtr collectionOf(mongoc_client_t* client, const std::string& db,
                           const std::string& coll) {
  return CollectionPtr(mongoc_client_get_collection(client, db.c_str(), coll.c_str()));
}

Outcome runCommand(mongoc_client_t* client, const std::string& db, const std::string& commandJson) {
  Bson command(commandJson);
  Bson reply;
  bson_error_t error;
  const bool ok =
      mongoc_client_command_simple(client, db.c_str(), &command.doc, nullptr, &reply.doc, &error);
  return fromReply(ok, &reply.doc, error);
}

Outcome findAll(mongoc_collection_t* collection, const std::string& filterJson,
                const std::string& optsJson) {
  Bson filter(filterJson);
  Bson opts(optsJson);
  mongoc_cursor_t* cursor =
      mongoc_collection_find_with_opts(collection, &filter.doc, &opts.doc, nullptr);
  Outcome outcome;
  const bson_t* document = nullptr;
  // The cursor owns each document only until the next call, so it is turned into text at once.
  // Canonical JSON keeps number types apart: a 32-bit 1 reads {"$numberInt":"1"}.
  while (mongoc_cursor_next(cursor, &document))
    outcome.documents.push_back(canonical(document));
  bson_error_t error;
  // The loop ends alike at the last document and on an error; only this call tells which.
  // Documents read before an error stay in the outcome.
  outcome.ok = !mongoc_cursor_error(cursor, &error);
  if (!outcome.ok) {
    outcome.code = error.code;
    outcome.message = error.message;
  }
  mongoc_cursor_destroy(cursor);
  return outcome;
}

Outcome databaseNames(mongoc_client_t* client) {
  bson_error_t error;
  // The error is passed by reference, so fromNames() sees what the listing call wrote into it.
  return fromNames(mongoc_client_get_database_names_with_opts(client, nullptr, &error), error);
}

Outcome collectionNames(mongoc_client_t* client, const std::string& db) {
  mongoc_database_t* database = mongoc_client_get_database(client, db.c_str());
  bson_error_t error;
  Outcome outcome =
      fromNames(mongoc_database_get_collection_names_with_opts(database, nullptr, &error), error);
  mongoc_database_destroy(database);
  return outcome;
}

// A filter that matches nothing is still ok; the counts in the reply's JSON tell whether a
// document changed.
Outcome updateOne(mongoc_collection_t* collection, const std::string& filterJson,
                  const std::string& updateJson) {
  Bson filter(filterJson);
  Bson update(updateJson);
  Bson reply;
  bson_error_t error;
  const bool ok = mongoc_collection_update_one(collection, &filter.doc, &update.doc, nullptr,
                                               &reply.doc, &error);
  return fromReply(ok, &reply.doc, error);
}

Outcome deleteOne(mongoc_collection_t* collection, const std::string& filterJson) {
  Bson filter(filterJson);
  Bson reply;
  bson_error_t error;
  const bool ok =
      mongoc_collection_delete_one(collection, &filter.doc, nullptr, &reply.doc, &error);
  return fromReply(ok, &reply.doc, error);
}

}  // namespace zanfo::testsupport::testing
