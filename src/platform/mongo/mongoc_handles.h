#pragma once

#include <mongoc/mongoc.h>

#include <memory>
#include <string>

namespace zanfo::platform {

struct MongocDeleter {
  void operator()(mongoc_client_t* p) const { mongoc_client_destroy(p); }
  void operator()(mongoc_uri_t* p) const { mongoc_uri_destroy(p); }
  void operator()(mongoc_database_t* p) const { mongoc_database_destroy(p); }
  void operator()(mongoc_collection_t* p) const { mongoc_collection_destroy(p); }
  void operator()(mongoc_cursor_t* p) const { mongoc_cursor_destroy(p); }
};
using MongocClientPtr = std::unique_ptr<mongoc_client_t, MongocDeleter>;
using MongocUriPtr = std::unique_ptr<mongoc_uri_t, MongocDeleter>;
using MongocDatabasePtr = std::unique_ptr<mongoc_database_t, MongocDeleter>;
using MongocCollectionPtr = std::unique_ptr<mongoc_collection_t, MongocDeleter>;
using MongocCursorPtr = std::unique_ptr<mongoc_cursor_t, MongocDeleter>;

inline std::string describe(const bson_error_t& error) {
  return error.message;
}

// Calls mongoc_init() once per process. libmongoc is cleaned up at exit once no client is alive,
// after a short wait for those still ending; a client alive after it (held by a static, or still
// waiting for a server) keeps the driver, which the process ends anyway.
void ensureMongoDriver();

// Counts live clients, so the clean-up at exit never pulls the driver from under one. A client
// lives until its worker thread has destroyed it.
void noteClientCreated();
void noteClientDestroyed();

}  // namespace zanfo::platform
