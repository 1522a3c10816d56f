#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/web_storage.h"

struct sqlite3;

namespace zanfo::data {

inline constexpr const char* kStoreFileName = "zanfo.db";

// The statements that make the two tables, byte for byte as the store has always written them.
extern const char* const kCreateConnectionsTable;
extern const char* const kCreateAppStateTable;

// One column value of a result row. BLOBs are read as lower-case hexadecimal text.
using ColumnValue = std::variant<std::monostate, std::int64_t, double, std::string>;
using Row = std::map<std::string, ColumnValue>;
using SqlParameter = std::variant<std::monostate, std::int64_t, std::string>;

// Whether a change of the store took effect, and when not, why: SQLite's reason and the file's
// path, "database is locked (/home/me/.local/share/zanfo/zanfo.db)".
struct StoreChange {
  bool ok = true;
  std::string message;

  explicit operator bool() const { return ok; }
};

// An open store database; closes itself. `valid()` is false when the file could not be opened, and
// then every statement on it fails quietly (runs change nothing, reads answer no rows).
//
// Opening makes the file's folder and the file readable by their owner only, also when they
// exist already with wider rights, and never follows a symbolic link in the file's place: a link
// there leaves the store unavailable. A file that is no SQLite database, or a damaged one, is
// never written: SQLite refuses every statement on it, with its reason. While another process holds
// a lock on the file, the first statement of a turn of the run loop (a user action, a service pass,
// start-up) waits up to the store's busy time-out; once one has given up, the others of that turn
// fail at once, so that a locked store costs a user one wait, not one per statement.
class StoreDb {
 public:
  explicit StoreDb(const std::filesystem::path& file);
  ~StoreDb();
  StoreDb(const StoreDb&) = delete;
  StoreDb& operator=(const StoreDb&) = delete;

  bool valid() const { return db_ != nullptr; }

  // Whether this connection still reaches the file now at `file`: false once the file was
  // deleted, replaced or turned into a link.
  bool isAt(const std::filesystem::path& file) const;

  // Values are bound as parameters, never spliced into the statement text. Answers whether the
  // statement ran to its end.
  bool run(const std::string& sql, const std::vector<SqlParameter>& parameters = {});
  std::vector<Row> all(const std::string& sql, const std::vector<SqlParameter>& parameters = {});
  std::optional<Row> get(const std::string& sql, const std::vector<SqlParameter>& parameters = {});

  // Why the last statement failed, in SQLite's words ("database is locked"); empty after one that
  // succeeded.
  const std::string& lastError() const { return lastError_; }
  // lastError() and the file's path: "database is locked (/path/zanfo.db)".
  std::string failure() const;
  StoreChange change(bool ok) const { return ok ? StoreChange{} : StoreChange{false, failure()}; }

 private:
  class Statement;
  // Prepares with the busy time-out this turn allows; notes a failure's reason.
  bool prepare(Statement& statement, const std::string& sql,
               const std::vector<SqlParameter>& parameters);
  // Notes the outcome of a step or prepare: a lock that outlasted the wait, or any failure.
  void noteResult(int rc);

  std::filesystem::path file_;
  // Why the file could not be opened; every statement on it fails with this.
  std::string openError_;
  sqlite3* db_ = nullptr;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::string lastError_;
};

// The store's one connection, opened at the first operation and kept for the process: opened
// again only when the file was deleted or replaced meanwhile (or could not be opened before).
// Every operation goes through it, after making sure that both tables exist.
StoreDb& getDb();

// The store's version (SQLite's user_version), which says what it marks of its records: from 1
// on, those whose connection string the keychain alone keeps (use_connection_string set, with no
// string); from 2 on, those whose secrets the keychain alone keeps (auth_enabled set: the stored
// string lacks them); from 3 on, those for whose id no keychain item was ever written, Save
// having found the keychain unable to keep it (the column no_keychain_item, which version 3 adds
// with the default 0, so that every earlier record, and every record an earlier release writes,
// reads as one whose item may exist). A store of an earlier release is marked when the file is
// opened; where that could not be written (a read-only file or folder, a full disk), it is tried
// again at the next open, and its records read as the marking would have left them. Nothing when
// the version cannot be read.
std::optional<std::int64_t> storeVersion(StoreDb& db);

// The version of the stores this release writes.
inline constexpr std::int64_t kStoreVersion = 3;

// Marks a store of an earlier release as storeVersion says, in one transaction, unless it is of
// this release already; answers whether it is of this release now.
bool markedAsThisRelease(StoreDb& db);

// Closes the store's connection; the next operation opens the file again.
void closeStore();

// What the store has done since the module was set up: how often it opened the file, and how
// many statements gave up on a lock held by another process.
struct StoreStats {
  int opens = 0;
  int busyGiveUps = 0;
};
StoreStats storeStats();

// Doubles every single quote; every other byte is copied unchanged.
std::string sqlEscape(const std::string& text);

// Where "zanfo.db" lives: the per-user application data directory ($XDG_DATA_HOME/zanfo, else
// ~/.local/share/zanfo), created readable by its owner only.
std::filesystem::path defaultStoreDirectory();

struct StoreSettings {
  int platform = 0;
  std::filesystem::path directory;
  // The web build's key/value storage; made file-backed in `directory` when not given.
  std::shared_ptr<platform::KeyValueStorage> webStorage;
  // How long a statement waits for a lock that another process holds.
  int busyTimeoutMs = 5000;
};

// The module set-up: runs once; later calls do nothing.
void initConnectionStore();
// Sets the module up anew with the given settings (tests, and builds for other platforms).
void resetConnectionStore(StoreSettings settings);

bool storeIsWeb();
bool webTransient();
void setWebTransientFlag(bool flag);
platform::KeyValueStorage& webStorage();
std::filesystem::path storeFile();

}  // namespace zanfo::data
