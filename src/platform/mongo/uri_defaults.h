#pragma once

#include <mongoc/mongoc.h>

namespace zanfo::platform {

// What a connection string gets when it leaves these out, so that no wait against a server that
// stopped answering lasts long: connecting gives up after 10 s, finding a usable server after
// 10 s, and a read or write on an open connection after 30 s. Server selection is retried for
// the whole of its time-out (a server that has just restarted is found again). The user's own
// values always win.
inline constexpr int kDefaultConnectTimeoutMs = 10000;
inline constexpr int kDefaultServerSelectionTimeoutMs = 10000;
inline constexpr int kDefaultSocketTimeoutMs = 30000;

void applyUriDefaults(mongoc_uri_t* uri);

}  // namespace zanfo::platform
