#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "data/connection_store/store_database.h"

namespace zanfo::data {

struct SavedConnection {
  std::string id;
  std::string name;
  std::string host;
  std::int64_t port = 0;
  bool useConnectionString = false;
  std::string connectionString;
  bool authEnabled = false;
  std::string username;
  std::string password;
  std::string authDatabase;
  std::string authMechanism;
  bool tlsEnabled = false;
  std::string tlsCaFile;
  std::string tlsCertFile;
  bool tlsAllowInvalidCertificates = false;
  std::string color;
  std::int64_t createdAt = 0;
  std::int64_t updatedAt = 0;
  // No keychain item was ever written for its id (RecordKeeping::noKeychainItem).
  bool noKeychainItem = false;
};

// What the new-connection form hands over; a missing or empty field takes its fallback.
struct NewConnectionInput {
  std::optional<std::string> name;
  std::optional<std::string> host;
  std::optional<double> port;  // missing, 0 or NaN: 27017
  std::optional<std::string> connectionString;
};

// What a save decides of a record beyond the form's values.
struct RecordKeeping {
  // The id the record takes (one generateId made, so that its keychain item can be written
  // first); empty: a new one.
  std::string id;
  // The connection string lives in the keychain alone: the record keeps none (an empty
  // connectionString) and is marked so (connectionStringInKeychainOnly). Outside the web build.
  bool connectionStringInKeychainOnly = false;
  // The connection string held secrets that the driver reads and the stored copy lacks: the
  // keychain alone keeps them (auth_enabled: the connection authenticates with them). Values the
  // driver ignores, which the copy lacks too, do not count: without them it connects all the
  // same. Outside the web build.
  bool secretsInTheKeychainOnly = false;
  // The keychain could not keep the record's item when it was saved, so none exists for its id
  // (no_keychain_item). Outside the web build, which keeps no keychain items.
  bool noKeychainItem = false;
};

// Whether a saved connection's string lives in the keychain alone: the record is made from a
// connection string (use_connection_string) yet keeps none. Such a record never connects with
// its host and port: they were never the user's. Never in the web build's list, which keeps
// every string it saves.
bool connectionStringInKeychainOnly(const SavedConnection& record);

// Whether a saved connection's stored string lacks secrets the driver reads that only its
// keychain item keeps (RecordKeeping::secretsInTheKeychainOnly; every record with a string of a
// store of an earlier release, which did not say). Without its keychain item, such a string is not
// what the user wrote.
bool secretsInKeychainOnly(const SavedConnection& record);

// Whether a keychain item may exist for the saved connection `id` outside the web build: for
// every record but one saved while the keychain could not keep its item (noKeychainItem), also
// for one of an earlier release's store, which did not mark those, and for an id the store does
// not hold or cannot read. Never in the web build, which keeps no keychain items.
bool keychainItemMayExist(const std::string& id);

struct CreatedConnection {
  std::string id;
  std::string name;
  std::string host;
  std::int64_t port = 27017;
  std::string connectionString;
  std::int64_t createdAt = 0;
  std::int64_t updatedAt = 0;
};

// Creates a saved connection with a fresh id. Answers nothing when the record could not be
// written, with the reason in `failure` (see StoreDb::failure), so the caller can say so. In the
// web build's transient mode nothing is stored, by design, and the record is answered all the
// same.
std::optional<CreatedConnection> createConnection(const NewConnectionInput& input,
                                                  std::string* failure = nullptr);
std::optional<CreatedConnection> createConnection(const NewConnectionInput& input,
                                                  const RecordKeeping& keeping,
                                                  std::string* failure);

// Newest first from SQLite; oldest first from the web build's list.
std::vector<SavedConnection> getAllConnections();

// The saved connections, or why the store could not be read (SQLite's reason and the file's
// path; empty after a read that succeeded, also one that found none). The records of an earlier
// release's store that could not be marked (recordsKeptInTheKeychainAloneAreMarked) read as
// marked: each one without a connection string keeps it in the keychain alone.
struct ConnectionsRead {
  std::vector<SavedConnection> connections;
  std::string failure;
};
ConnectionsRead readAllConnections();

// Always true: a missing id or a failing store changes nothing.
bool deleteConnection(const std::string& id);

// deleteConnection that tells whether the record is gone (also when there was none) and, when
// it is not, why.
StoreChange removeConnection(const std::string& id);

// 16 characters of a-z and 0-9 from a properly seeded generator.
std::string generateId();

SavedConnection rowToConnection(const Row& row);

// The web build's list under "zanfo-connections": a JSON array, oldest first.
nlohmann::ordered_json loadLocalConnections();
bool saveLocalConnections(const nlohmann::ordered_json& list);

}  // namespace zanfo::data
