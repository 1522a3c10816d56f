#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// The web build's paths of the MongoDB service functions: each sends its one request through
// serverRpc, waits in place for the reply and answers as its direct path does. A failed
// request shows nothing in the status line.

namespace zanfo::services {

// True on any reply without an error, when connectedUri becomes `uri` and the "connect" event
// goes out; false with the message (or "Connection failed via server") in lastConnectError.
bool webConnect(const std::string& uri);

// A text reply is the answer as it is; any other data is answered as its JSON text; a failure
// gives {"error": message}.
std::string webFind(const std::string& db, const std::string& coll,
                    const std::optional<std::string>& filterText);

// 1 when the reply's data is a whole number above 0, else 0: one document at most is changed,
// whatever number a companion sends. A filter that is not a non-empty JSON
// object is refused before anything is sent.
std::int64_t webUpdateOne(const std::string& db, const std::string& coll,
                          const std::string& filterText, const std::string& updateText);
std::int64_t webDeleteOne(const std::string& db, const std::string& coll,
                          const std::string& filterText);

// The reply's data when it is an array, or a text holding a JSON array; else an empty array.
nlohmann::ordered_json webListDatabases();
nlohmann::ordered_json webListCollections(const std::string& db);

}  // namespace zanfo::services
