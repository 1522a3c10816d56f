/*
 * Fills in the time-outs and the server selection mode that a connection string leaves open. Each
 * is set only where the URI lacks the option, so a second call changes nothing.
 */
#include "platform/mongo/uri_defaults.h"

namespace zanfo::platform {
namespace {

void defaultInt32(mongoc_uri_t* uri, const char* option, int value) {
  if (!mongoc_uri_has_option(uri, option)) mongoc_uri_set_option_as_int32(uri, option, value);
}

}  // namespace

void applyUriDefaults(mongoc_uri_t* uri) {
  defaultInt32(uri, MONGOC_URI_CONNECTTIMEOUTMS, kDefaultConnectTimeoutMs);
  defaultInt32(uri, MONGOC_URI_SERVERSELECTIONTIMEOUTMS, kDefaultServerSelectionTimeoutMs);
  defaultInt32(uri, MONGOC_URI_SOCKETTIMEOUTMS, kDefaultSocketTimeoutMs);
  // A single-threaded libmongoc client otherwise scans the servers once and gives up, so false has
  // to be set explicitly.
  if (!mongoc_uri_has_option(uri, MONGOC_URI_SERVERSELECTIONTRYONCE)) {
    mongoc_uri_set_option_as_bool(uri, MONGOC_URI_SERVERSELECTIONTRYONCE, false);
  }
}

}  // namespace zanfo::platform
