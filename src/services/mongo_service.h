#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/mongo/find_answer.h"

// The MongoDB service functions. Each runs on the main thread, waits in place for its
// operation and answers a plain value; no failure reaches the caller. Outside the web build a
// call without a client (serviceState().mongoClient null) answers its neutral value at once.

namespace zanfo::services {

// Opens a client from `uri` and proves it by listing the databases. On success the client
// becomes the current one (an earlier client is closed), connectedUri is `uri` and the
// "connect" usage event goes out. On failure answers false, keeps the message in
// lastConnectError and leaves the current client as it was.
bool mongoConnect(const std::string& uri);

// The same, with the driver handed `driverUri` in place of `uri`: a string it reads as it reads
// `uri` (Connect and session restore hand it the string without the options it ignores).
// connectedUri is `uri` all the same, and the web build's companion gets `uri`.
bool mongoConnect(const std::string& uri, const std::string& driverUri);

// The documents that match `filterText` ("{}" when absent; a text that is not one JSON object
// matches every document), within platform::kAnswerBound: joined, the answer's pieces are the
// JSON text of their array, or {"error":"..."} with the failure's message ("not connected"
// without a client, "query failed" for an empty message). When the MongoDB client's own writer
// made it, the answer also says where each document stands in the text, holds each one's BSON,
// names the documents it could not write (in their places) and whether it stopped at its bound,
// so that the result list never reads the text again and no document goes missing without a
// word. The web build's answers and the error answers are one text without these; the result
// list holds the web build's to platform::kCompanionAnswerBound.
platform::FindAnswer mongoFind(const std::string& db, const std::string& coll,
                               std::optional<std::string> filterText);

// The same with the filter already read: its bytes reach the server as they are, not read again.
// The web build's companion reads JSON and gets `filterText`.
platform::FindAnswer mongoFind(const std::string& db, const std::string& coll,
                               const std::string& filterText, const platform::BsonBytes& filter);

// The modified count (0 or 1, whatever a server or companion sends). A filter that is not a
// non-empty JSON object is refused before anything is sent; failures show "Update failed: " and the
// message in the status line.
std::int64_t mongoUpdateOne(const std::string& db, const std::string& coll,
                            const std::string& filterText, const std::string& updateText);

// The deleted count (0 or 1, whatever a server or companion sends). A filter that is not a
// non-empty JSON object is refused before anything is sent; failures show "Delete failed: " and the
// message in the status line.
std::int64_t mongoDeleteOne(const std::string& db, const std::string& coll,
                            const std::string& filterText);

// The same with the filter and the update as BSON documents, which reach the server exactly as
// they are (see MongoCollection). An empty filter is refused before anything is sent. The web
// build's companion reads JSON: each goes to it as relaxed extended JSON, and one whose text would
// read back as another document (an embedded document that looks like a typed value) is refused
// there, with "Update failed: " or "Delete failed: " and the reason in the status line.
std::int64_t mongoUpdateOne(const std::string& db, const std::string& coll,
                            const platform::BsonBytes& filter, const platform::BsonBytes& update);
std::int64_t mongoDeleteOne(const std::string& db, const std::string& coll,
                            const platform::BsonBytes& filter);

// Arrays of names in the server's order, empty after a failure, which the status line shows
// ("Failed to list databases: ", "Failed to list collections: ") outside the web build; in
// both builds the failure's message is left in lastListingError.
nlohmann::ordered_json mongoListDatabases();
nlohmann::ordered_json mongoListCollections(const std::string& db);

}  // namespace zanfo::services
