#include "data/connection_store/store_database.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "zanfo/build_config.h"

namespace zanfo::data {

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

constexpr int kBusyTimeoutMs = 5000;

StoreSettings withDefaults(StoreSettings settings) {
  if (settings.directory.empty()) settings.directory = defaultStoreDirectory();
  if (!settings.webStorage) {
    settings.webStorage =
        std::make_shared<platform::FileStorage>(settings.directory / "web-storage.json");
  }
  return settings;
}

struct StoreModule {
  std::once_flag initialised;
  StoreSettings settings = withDefaults(StoreSettings{build::kPlatform, {}, nullptr});
  bool webTransient = false;
};

StoreModule& module() {
  static StoreModule state;
  return state;
}

// Prepared statement that finalizes itself.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) {
    if (db != nullptr && sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_,
                                            nullptr) != SQLITE_OK) {
      sqlite3_finalize(stmt_);
      stmt_ = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool bind(const std::vector<SqlParameter>& parameters) {
    if (stmt_ == nullptr) return false;
    int index = 1;
    for (const auto& parameter : parameters) {
      int rc = SQLITE_OK;
      if (const auto* number = std::get_if<std::int64_t>(&parameter)) {
        rc = sqlite3_bind_int64(stmt_, index, *number);
      } else if (const auto* text = std::get_if<std::string>(&parameter)) {
        rc = sqlite3_bind_text(stmt_, index, text->data(), static_cast<int>(text->size()),
                               SQLITE_TRANSIENT);
      } else {
        rc = sqlite3_bind_null(stmt_, index);
      }
      if (rc != SQLITE_OK) return false;
      ++index;
    }
    return true;
  }

  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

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
        value = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)));
        break;
      }
      case SQLITE_BLOB:
        value = hexOf(sqlite3_column_blob(stmt, i), sqlite3_column_bytes(stmt, i));
        break;
      default:
        break;
    }
    row.emplace(sqlite3_column_name(stmt, i), std::move(value));
  }
  return row;
}

std::filesystem::path homeDataDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::filesystem::path(xdg) / "zanfo";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "zanfo";
  }
  return std::filesystem::current_path() / ".zanfo";
}

void makePrivateDirectory(const std::filesystem::path& directory) {
  std::error_code ec;
  if (std::filesystem::create_directories(directory, ec)) {
    ::chmod(directory.c_str(), 0700);
  }
}

}  // namespace

StoreDb::StoreDb(const std::filesystem::path& file) {
  makePrivateDirectory(file.parent_path());
  const bool existed = std::filesystem::exists(file);
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // The file holds connection details: only its owner may read it.
  if (!existed) ::chmod(file.c_str(), 0600);
}

StoreDb::~StoreDb() {
  sqlite3_close(db_);
}

bool StoreDb::run(const std::string& sql, const std::vector<SqlParameter>& parameters) {
  Statement statement(db_, sql);
  if (!statement.bind(parameters)) return false;
  int rc = SQLITE_ROW;
  while (rc == SQLITE_ROW)
    rc = sqlite3_step(statement.get());
  return rc == SQLITE_DONE;
}

std::vector<Row> StoreDb::all(const std::string& sql, const std::vector<SqlParameter>& parameters) {
  std::vector<Row> rows;
  Statement statement(db_, sql);
  if (!statement.bind(parameters)) return rows;
  while (sqlite3_step(statement.get()) == SQLITE_ROW)
    rows.push_back(readRow(statement.get()));
  return rows;
}

std::optional<Row> StoreDb::get(const std::string& sql,
                                const std::vector<SqlParameter>& parameters) {
  Statement statement(db_, sql);
  if (!statement.bind(parameters)) return std::nullopt;
  if (sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
  return readRow(statement.get());
}

StoreDb getDb() {
  StoreDb db(storeFile());
  db.run(kCreateConnectionsTable);
  db.run(kCreateAppStateTable);
  return db;
}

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
  std::call_once(module().initialised, [] {
    resetConnectionStore(StoreSettings{build::kPlatform, {}, nullptr});
  });
}

void resetConnectionStore(StoreSettings settings) {
  auto& state = module();
  state.settings = withDefaults(std::move(settings));
  state.webTransient = false;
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
platform::KeyValueStorage& webStorage() {
  return *module().settings.webStorage;
}
std::filesystem::path storeFile() {
  return module().settings.directory / kStoreFileName;
}

}  // namespace zanfo::data
