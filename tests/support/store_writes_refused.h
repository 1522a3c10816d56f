#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace zanfo::testsupport {

// A store file that reads as before but refuses every change of its rows, in SQLite's words for
// a read-only file, as long as this lives: as a read-only file or folder, or a full disk, would.
// Triggers stand in for the file's mode, which does not stop tests that run as root.
class StoreWritesRefused {
 public:
  explicit StoreWritesRefused(const std::filesystem::path& file) : file_(file) {
    inForce_ = exec(eachTrigger([](const std::string& name, const char* change, const char* table) {
      return "CREATE TRIGGER " + name + " BEFORE " + change + " ON " + table +
             " BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END;";
    }));
  }
  ~StoreWritesRefused() {
    exec(eachTrigger([](const std::string& name, const char*, const char*) {
      return "DROP TRIGGER IF EXISTS " + name + ";";
    }));
  }
  StoreWritesRefused(const StoreWritesRefused&) = delete;
  StoreWritesRefused& operator=(const StoreWritesRefused&) = delete;

  bool inForce() const { return inForce_; }

 private:
  // `statement(name, change, table)` for every change of every table's rows.
  template <typename Statement>
  static std::string eachTrigger(Statement statement) {
    std::string sql;
    for (const char* table : {"connections", "app_state"}) {
      for (const char* change : {"INSERT", "UPDATE", "DELETE"})
        sql += statement(std::string("refuse_") + change + "_" + table, change, table);
    }
    return sql;
  }

  bool exec(const std::string& sql) const {
    sqlite3* db = nullptr;
    const bool done = sqlite3_open(file_.c_str(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
  }

  std::filesystem::path file_;
  bool inForce_ = false;
};

}  // namespace zanfo::testsupport
