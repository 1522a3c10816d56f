/*
 * Keeps one SQLite connection to the store file, makes its two tables, marks stores of earlier
 * versions and runs statements on them. getDb compares the open file with the one now at the
 * store's path, reopens if they differ, then makes sure of the tables. StoreDb takes a call
 * through prepare, bind and step and hands the outcome to noteResult, which keeps the reason of a
 * failure. Settings, connection, counters and the turn of the last lock give-up share one
 * StoreModule. resetConnectionStore replaces the settings and drops the connection, so the next
 * getDb opens the file the new settings name.
 */
#include "data/connection_store/store_database.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "base/module_set_up.h"
#include "runtime/run_loop.h"
#include "zanfo/build_config.h"

namespace zanfo::data {

// IF NOT EXISTS leaves a table that is already there untouched, so a column changed here would not
// reach existing stores. Those take new columns through markRecordsOfEarlierReleases, as
// no_keychain_item does.
const char* const kCreateConnectionsTable =
    "\n"
    "    CREATE TABLE IF NOT EXISTS connections (\n"
    "      id TEXT PRIMARY KEY,\n"
    "      name TEXT NOT NULL,\n"
    "      host TEXT NOT NULL DEFAULT 'localhost',\n"
    "      port INTEGER NOT NULL DEFAULT 27017,\n"
    "      use_connection_string INTEGER NOT NULL DEFAULT 0,\n"
    "      connection_string TEXT NOT NULL DEFAULT '',\n"
    "      auth_enabled INTEGER NOT NULL DEFAULT 0,\n"
    "      username TEXT NOT NULL DEFAULT '',\n"
    "      password TEXT NOT NULL DEFAULT '',\n"
    "      auth_database TEXT NOT NULL DEFAULT '',\n"
    "      auth_mechanism TEXT NOT NULL DEFAULT 'SCRAM-SHA-256',\n"
    "      tls_enabled INTEGER NOT NULL DEFAULT 0,\n"
    "      tls_ca_file TEXT NOT NULL DEFAULT '',\n"
    "      tls_cert_file TEXT NOT NULL DEFAULT '',\n"
    "      tls_allow_invalid_certs INTEGER NOT NULL DEFAULT 0,\n"
    "      color TEXT NOT NULL DEFAULT '#FF9F1C',\n"
    "      created_at INTEGER NOT NULL,\n"
    "      updated_at INTEGER NOT NULL\n"
    "    )\n"
    "  ";

const char* const kCreateAppStateTable =
    "\n"
    "    CREATE TABLE IF NOT EXISTS app_state (\n"
    "      key TEXT PRIMARY KEY,\n"
    "      value TEXT NOT NULL\n"
    "    )\n"
    "  ";

namespace {

// The directory is filled in first because the path of the default web storage is built from it. A
// storage the caller passes in is kept as it is.
StoreSettings withDefaults(StoreSettings settings) {
  if (settings.directory.empty()) settings.directory = defaultStoreDirectory();
  if (!settings.webStorage) {
    settings.webStorage =
        std::make_shared<platform::FileStorage>(settings.directory / "web-storage.json");
  }
  return settings;
}

struct StoreModule {
  StoreSettings settings = withDefaults(StoreSettings{build::kPlatform, {}, nullptr});
  bool webTransient = false;
  std::unique_ptr<StoreDb> connection;
  StoreStats stats;
  // The turn of the run loop in which a statement last gave up on a lock.
  std::optional<std::uint64_t> busyTurn;
};

// A local static is built at the first call, so code that runs during static initialisation finds
// it ready too.
StoreModule& module() {
  static StoreModule state;
  return state;
}

// Compares turn numbers, so a give-up expires by itself when the run loop moves on; nothing has to
// clear it.
bool gaveUpThisTurn() {
  const auto& busyTurn = module().busyTurn;
  return busyTurn && *busyTurn == runtime::currentTurn();
}

// Writes the high four bits first: the bytes 0x0f 0xa0 become "0fa0". With size 0 the data pointer
// is never read, which matters because SQLite answers a null pointer for an empty BLOB.
std::string hexOf(const void* data, int size) {
  static const char* digits = "0123456789abcdef";
  std::string hex;
  hex.reserve(static_cast<std::size_t>(size) * 2);
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (int i = 0; i < size; ++i) {
    hex.push_back(digits[bytes[i] >> 4]);
    hex.push_back(digits[bytes[i] & 0xf]);
  }
  return hex;
}

// Copies the current row out, since SQLite's own column memory lasts only until the next step or
// finalize. The statement must stand on a row. Where two columns share a name, emplace keeps the
// first one.
Row readRow(sqlite3_stmt* stmt) {
  Row row;
  const int columns = sqlite3_column_count(stmt);
  for (int i = 0; i < columns; ++i) {
    ColumnValue value;
    switch (sqlite3_column_type(stmt, i)) {
      case SQLITE_INTEGER:
        value = static_cast<std::int64_t>(sqlite3_column_int64(stmt, i));
        break;
      case SQLITE_FLOAT:
        value = sqlite3_column_double(stmt, i);
        break;
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        // The byte count is asked for after the text, once any conversion to UTF-8 is done. Using
        // it instead of a terminator keeps text with embedded zero bytes whole.
        value = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)));
        break;
      }
      case SQLITE_BLOB:
        value = hexOf(sqlite3_column_blob(stmt, i), sqlite3_column_bytes(stmt, i));
        break;
      // SQL NULL ends here and leaves the value as monostate, so the column is still present in
      // the row.
      default:
        break;
    }
    row.emplace(sqlite3_column_name(stmt, i), std::move(value));
  }
  return row;
}

// A variable that is set but empty counts as not set; otherwise the path would turn into a
// relative one. The current directory serves only when neither variable helps.
std::filesystem::path homeDataDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::filesystem::path(xdg) / "zanfo";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "zanfo";
  }
  return std::filesystem::current_path() / ".zanfo";
}

// The file holds connection details: its folder is for its owner only, whoever made it.
void makePrivateDirectory(const std::filesystem::path& directory) {
  std::error_code ec;
  // The error code form does not throw. A folder that could not be made shows up later, when
  // SQLite fails to open the file in it.
  std::filesystem::create_directories(directory, ec);
  struct stat info {};
  // The mask 0077 picks the rights of group and others. A folder with mode 0755 becomes 0700 and
  // one with 0555 becomes 0500: the owner's bits stay as they were.
  if (::stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
      info.st_uid == ::geteuid() && (info.st_mode & 0077) != 0) {
    ::chmod(directory.c_str(), info.st_mode & 0700);
  }
}

// After SQLite opened the file (never through a link): the file is a regular file of ours,
// readable by its owner only, whether SQLite made it just now or it was there with wider rights.
// The folder is already private, so nobody else can put a link in its place meanwhile.
bool makePrivateFile(const std::filesystem::path& file, struct stat& info) {
  // lstat looks at the entry itself, so a link is refused here even when it points to a regular
  // file.
  if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (info.st_uid == ::geteuid() && (info.st_mode & 0077) != 0) {
    if (::chmod(file.c_str(), info.st_mode & 0600) != 0) return false;
  }
  return true;
}

bool hasColumn(StoreDb& db, const char* table, std::string_view name) {
  for (const Row& row : db.all(std::string("PRAGMA table_info(") + table + ")")) {
    const auto* text = std::get_if<std::string>(&row.at("name"));
    if (text != nullptr && *text == name) return true;
  }
  return false;
}

// A store of an earlier release is marked once, so that it reads as this release's: a record
// without a connection string keeps it in the keychain alone (releases before version 1 always
// made one), a record with one may lack secrets that only the keychain kept (releases before
// version 2 did not say), and any record may have a keychain item (releases before version 3 did
// not mark those that have none). A new store is of this version from the start.
bool markRecordsOfEarlierReleases(StoreDb& db) {
  // Runs inside the caller's transaction, so a failure halfway can be rolled back. A store at
  // version 1 skips the first update, gets the second and the new column, and ends at 3. A new
  // store reads as 0 and passes through every step, the updates finding no rows.
  const std::optional<std::int64_t> version = storeVersion(db);
  if (!version) return false;
  // A store with a higher version than this one is accepted too and its number is not lowered.
  if (*version >= kStoreVersion) return true;
  if (*version < 1 &&
      !db.run("UPDATE connections SET use_connection_string = 1 WHERE connection_string = ''")) {
    return false;
  }
  if (*version < 2 &&
      !db.run("UPDATE connections SET auth_enabled = 1 WHERE connection_string != ''")) {
    return false;
  }
  // The column's default marks nothing: the statements that make and fill the table stay those
  // every release has written, and an earlier release's records read as unmarked.
  if (!hasColumn(db, "connections", "no_keychain_item") &&
      !db.run("ALTER TABLE connections ADD COLUMN no_keychain_item INTEGER NOT NULL DEFAULT 0")) {
    return false;
  }
  // Comes last, and SQLite rolls user_version back with the transaction. The number therefore
  // changes only together with the marks, and a failed attempt can be repeated.
  return db.run("PRAGMA user_version = " + std::to_string(kStoreVersion));
}

// Both tables, made (and a store of an earlier release marked) in one transaction when the file
// is opened.
void ensureTables(StoreDb& db, bool freshlyOpened) {
  // On a connection already in use the tables are only made again if they have vanished. The
  // results are not looked at, because the caller's own statement sets lastError_ anew.
  if (!freshlyOpened) {
    db.run(kCreateConnectionsTable);
    db.run(kCreateAppStateTable);
    return;
  }
  // The && chain stops at the first failure, and then the tables made here are rolled back along
  // with the marks. Without a successful BEGIN there is nothing to end, so neither COMMIT nor
  // ROLLBACK is sent.
  const bool began = db.run("BEGIN");
  const bool made = db.run(kCreateConnectionsTable) && db.run(kCreateAppStateTable) &&
                    markRecordsOfEarlierReleases(db);
  if (began) db.run(made ? "COMMIT" : "ROLLBACK");
}

}  // namespace

// Keeps two cases apart: nothing when the statement gave no row, and 0 for a store whose version
// was never set, which is SQLite's default.
std::optional<std::int64_t> storeVersion(StoreDb& db) {
  const std::optional<Row> version = db.get("PRAGMA user_version");
  if (!version) return std::nullopt;
  const auto number = version->find("user_version");
  const auto* value =
      number == version->end() ? nullptr : std::get_if<std::int64_t>(&number->second);
  return value == nullptr ? 0 : *value;
}

bool markedAsThisRelease(StoreDb& db) {
  const std::optional<std::int64_t> version = storeVersion(db);
  if (version && *version >= kStoreVersion) return true;
  const bool began = db.run("BEGIN");
  const bool marked = markRecordsOfEarlierReleases(db);
  // COMMIT can fail as well, so the store counts as marked only once it went through. If BEGIN was
  // refused, as inside an open transaction, the marking's own result is the answer.
  if (began) return db.run(marked ? "COMMIT" : "ROLLBACK") && marked;
  return marked;
}

// Prepared statement that finalizes itself.
class StoreDb::Statement {
 public:
  Statement() = default;
  // Finalizing a null pointer does nothing, so a statement that was never prepared or failed to
  // prepare needs no check. Copying is off because two owners would finalize the same handle
  // twice.
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Call it once per object: a second call would overwrite the first handle without finalizing it.
  // The null tail argument means that only the first SQL statement in the text is compiled.
  int prepare(sqlite3* db, const std::string& sql) {
    const int rc =
        sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_finalize(stmt_);
      stmt_ = nullptr;
    }
    return rc;
  }

  // SQLite counts parameters from 1. A surplus value ends in a range error, while a placeholder
  // without a value stays NULL.
  int bind(const std::vector<SqlParameter>& parameters) {
    int index = 1;
    for (const auto& parameter : parameters) {
      int rc = SQLITE_OK;
      if (const auto* number = std::get_if<std::int64_t>(&parameter)) {
        rc = sqlite3_bind_int64(stmt_, index, *number);
      } else if (const auto* text = std::get_if<std::string>(&parameter)) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the statement does not depend on how
        // long the caller's string lives.
        rc = sqlite3_bind_text(stmt_, index, text->data(), static_cast<int>(text->size()),
                               SQLITE_TRANSIENT);
      } else {
        rc = sqlite3_bind_null(stmt_, index);
      }
      if (rc != SQLITE_OK) return rc;
      ++index;
    }
    return SQLITE_OK;
  }

  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// The order matters: the folder is closed to others first, then the file is opened, and only then
// are its type and rights checked. Each failure leaves db_ null, which valid() and prepare rely
// on.
StoreDb::StoreDb(const std::filesystem::path& file) : file_(file) {
  makePrivateDirectory(file.parent_path());
  if (sqlite3_open_v2(file.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                      nullptr) != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails. The message has to be read from
    // it before it is closed.
    openError_ = db_ != nullptr ? sqlite3_errmsg(db_) : "unable to open database file";
    struct stat info {};
    if (::lstat(file.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
      openError_ += ": it is a symbolic link, which the store never follows";
    }
    lastError_ = openError_;
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  struct stat info {};
  if (!makePrivateFile(file, info)) {
    openError_ = "the store file is not a regular file of its owner";
    lastError_ = openError_;
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  // Device and inode identify the file itself rather than its path; isAt compares them to notice a
  // replacement.
  device_ = info.st_dev;
  inode_ = info.st_ino;
  ++module().stats.opens;
}

StoreDb::~StoreDb() {
  sqlite3_close(db_);
}

std::string StoreDb::failure() const {
  return (lastError_.empty() ? std::string("unknown error") : lastError_) + " (" + file_.string() +
         ")";
}

bool StoreDb::isAt(const std::filesystem::path& file) const {
  struct stat info {};
  return valid() && ::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         info.st_dev == device_ && info.st_ino == inode_;
}

void StoreDb::noteResult(int rc) {
  if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) {
    lastError_.clear();
    return;
  }
  // Read at once, because the next SQLite call on this connection may replace the message.
  lastError_ = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
    StoreModule& state = module();
    // Counted before busyTurn is set, so a turn adds at most one however many of its statements
    // fail on the lock.
    if (!gaveUpThisTurn()) ++state.stats.busyGiveUps;
    state.busyTurn = runtime::currentTurn();
  }
}

bool StoreDb::prepare(Statement& statement, const std::string& sql,
                      const std::vector<SqlParameter>& parameters) {
  if (db_ == nullptr) {
    lastError_ = openError_;
    return false;
  }
  // Set before each statement because the time-out stays with the connection. At 5000 ms, three
  // statements of one turn against a held lock wait about 5 seconds rather than 15; 0 makes SQLite
  // give up immediately.
  sqlite3_busy_timeout(db_, gaveUpThisTurn() ? 0 : module().settings.busyTimeoutMs);
  int rc = statement.prepare(db_, sql);
  if (rc == SQLITE_OK) rc = statement.bind(parameters);
  noteResult(rc);
  return rc == SQLITE_OK;
}

bool StoreDb::run(const std::string& sql, const std::vector<SqlParameter>& parameters) {
  Statement statement;
  if (!prepare(statement, sql, parameters)) return false;
  int rc = SQLITE_ROW;
  while (rc == SQLITE_ROW)
    rc = sqlite3_step(statement.get());
  noteResult(rc);
  return rc == SQLITE_DONE;
}

// An empty result can mean no rows or a failure; lastError() tells which, being empty after a read
// that ended well.
std::vector<Row> StoreDb::all(const std::string& sql, const std::vector<SqlParameter>& parameters) {
  std::vector<Row> rows;
  Statement statement;
  if (!prepare(statement, sql, parameters)) return rows;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW)
    rows.push_back(readRow(statement.get()));
  noteResult(rc);
  // A read that failed part of the way answers no rows, as one that never ran.
  if (rc != SQLITE_DONE) rows.clear();
  return rows;
}

// Takes one step and drops further rows. No row and a failure both answer nothing, and lastError()
// is empty only for the first.
std::optional<Row> StoreDb::get(const std::string& sql,
                                const std::vector<SqlParameter>& parameters) {
  Statement statement;
  if (!prepare(statement, sql, parameters)) return std::nullopt;
  const int rc = sqlite3_step(statement.get());
  noteResult(rc);
  if (rc != SQLITE_ROW) return std::nullopt;
  return readRow(statement.get());
}

// The reference lasts until the connection is reopened or closed, so fetch it anew for each
// operation instead of keeping it. A connection that could not be opened fails isAt and is tried
// again at each call.
StoreDb& getDb() {
  StoreModule& state = module();
  const std::filesystem::path file = storeFile();
  const bool reopen = !state.connection || !state.connection->isAt(file);
  if (reopen) {
    // Closes the old connection first; assigning alone would open the new one while the old was
    // still open.
    state.connection.reset();
    state.connection = std::make_unique<StoreDb>(file);
  }
  ensureTables(*state.connection, reopen);
  return *state.connection;
}

void closeStore() {
  module().connection.reset();
}

StoreStats storeStats() {
  return module().stats;
}

// Meant for text placed between single quotes: O'Brien becomes O''Brien. The surrounding quotes
// are not added.
std::string sqlEscape(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    escaped.push_back(c);
    if (c == '\'') escaped.push_back('\'');
  }
  return escaped;
}

std::filesystem::path defaultStoreDirectory() {
  return homeDataDirectory();
}

void initConnectionStore() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initConnectionStore", [] {
    resetConnectionStore(StoreSettings{build::kPlatform, {}, nullptr});
  });
}

void resetConnectionStore(StoreSettings settings) {
  auto& state = module();
  state.connection.reset();
  state.settings = withDefaults(std::move(settings));
  state.webTransient = false;
  state.stats = {};
  // A lock met under the old settings must not cut short the first wait under the new ones.
  state.busyTurn.reset();
  // Outside the web build, make the file and both tables before any screen is built.
  if (!storeIsWeb()) getDb();
}

bool storeIsWeb() {
  return module().settings.platform == 5;
}
bool webTransient() {
  return module().webTransient;
}
void setWebTransientFlag(bool flag) {
  module().webTransient = flag;
}
// The pointer is never null here, since withDefaults fills it both at construction and on reset.
platform::KeyValueStorage& webStorage() {
  return *module().settings.webStorage;
}
std::filesystem::path storeFile() {
  return module().settings.directory / kStoreFileName;
}

}  // namespace zanfo::data
