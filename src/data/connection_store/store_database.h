#pragma once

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

// An open store database; closes itself. `valid()` is false when the file could not be opened, and
// then every statement on it fails quietly (runs change nothing, reads answer no rows).
class StoreDb {
 public:
  explicit StoreDb(const std::filesystem::path& file);
  ~StoreDb();
  StoreDb(StoreDb&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}
  StoreDb(const StoreDb&) = delete;
  StoreDb& operator=(const StoreDb&) = delete;
  StoreDb& operator=(StoreDb&&) = delete;

  bool valid() const { return db_ != nullptr; }

  // Values are bound as parameters, never spliced into the statement text. Answers whether the
  // statement ran to its end.
  bool run(const std::string& sql, const std::vector<SqlParameter>& parameters = {});
  std::vector<Row> all(const std::string& sql, const std::vector<SqlParameter>& parameters = {});
  std::optional<Row> get(const std::string& sql, const std::vector<SqlParameter>& parameters = {});

 private:
  sqlite3* db_ = nullptr;
};

// Opens the store file and makes sure both tables exist. Each store operation gets a fresh one.
StoreDb getDb();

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
