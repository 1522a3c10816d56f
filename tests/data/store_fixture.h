#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "data/connection_store/store_database.h"
#include "temp_dir.h"

namespace zanfo::data {

// A store in a private temporary directory, for the native (4) or the web (5) platform.
class StoreFixture : public ::testing::Test {
 protected:
  void useStore(int platform, int busyTimeoutMs = 5000) {
    webStorage_ = std::make_shared<platform::InMemoryStorage>();
    resetConnectionStore(StoreSettings{platform, dir_.path() / "data", webStorage_, busyTimeoutMs});
  }
  void SetUp() override { useStore(4); }

  // Runs SQL on the store file directly, as another program would.
  void execRaw(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(storeFile().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
  }

  testsupport::TempDir dir_;
  std::shared_ptr<platform::InMemoryStorage> webStorage_;
};

}  // namespace zanfo::data
