#include "data/connection_store/store_database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <tuple>
#include <vector>

#include "data/connection_store/app_state.h"
#include "data/connection_store/saved_connections.h"
#include "store_fixture.h"

namespace zanfo::data {
namespace {

using StoreDatabaseTest = StoreFixture;

TEST_F(StoreDatabaseTest, TableStatementsKeepTheirExactText) {
  EXPECT_EQ(std::strlen(kCreateConnectionsTable), 845u);
  EXPECT_EQ(std::strlen(kCreateAppStateTable), 106u);
}

TEST_F(StoreDatabaseTest, SetUpCreatesBothTablesWithExactColumns) {
  ASSERT_TRUE(std::filesystem::exists(storeFile()));
  StoreDb& db = getDb();
  using Column = std::tuple<std::string, std::string, std::int64_t, std::string, std::int64_t>;
  auto columnsOf = [&](const std::string& table) {
    std::vector<Column> columns;
    for (const Row& row : db.all("PRAGMA table_info(" + table + ")")) {
      auto text = [&](const char* k) {
        const auto* s = std::get_if<std::string>(&row.at(k));
        return s ? *s : std::string("NULL");
      };
      columns.emplace_back(text("name"), text("type"), std::get<std::int64_t>(row.at("notnull")),
                           text("dflt_value"), std::get<std::int64_t>(row.at("pk")));
    }
    return columns;
  };
  const std::vector<Column> connections = {
      {"id", "TEXT", 0, "NULL", 1},
      {"name", "TEXT", 1, "NULL", 0},
      {"host", "TEXT", 1, "'localhost'", 0},
      {"port", "INTEGER", 1, "27017", 0},
      {"use_connection_string", "INTEGER", 1, "0", 0},
      {"connection_string", "TEXT", 1, "''", 0},
      {"auth_enabled", "INTEGER", 1, "0", 0},
      {"username", "TEXT", 1, "''", 0},
      {"password", "TEXT", 1, "''", 0},
      {"auth_database", "TEXT", 1, "''", 0},
      {"auth_mechanism", "TEXT", 1, "'SCRAM-SHA-256'", 0},
      {"tls_enabled", "INTEGER", 1, "0", 0},
      {"tls_ca_file", "TEXT", 1, "''", 0},
      {"tls_cert_file", "TEXT", 1, "''", 0},
      {"tls_allow_invalid_certs", "INTEGER", 1, "0", 0},
      {"color", "TEXT", 1, "'#FF9F1C'", 0},
      {"created_at", "INTEGER", 1, "NULL", 0},
      {"updated_at", "INTEGER", 1, "NULL", 0},
  };
  EXPECT_EQ(columnsOf("connections"), connections);
  EXPECT_EQ(columnsOf("app_state"),
            (std::vector<Column>{{"key", "TEXT", 0, "NULL", 1}, {"value", "TEXT", 1, "NULL", 0}}));
}

TEST_F(StoreDatabaseTest, StoreFileAndDirectoryAreReadableByTheirOwnerOnly) {
  struct stat info {};
  ASSERT_EQ(::stat(storeFile().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(storeFile().parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(StoreDatabaseTest, DeletingTheFileWhileRunningRecreatesItEmpty) {
  saveState("lastDb", "shop");
  ASSERT_TRUE(createConnection({}).has_value());
  std::filesystem::remove(storeFile());
  EXPECT_EQ(getState("lastDb"), "");
  EXPECT_TRUE(std::filesystem::exists(storeFile()));
  EXPECT_TRUE(getAllConnections().empty());
  saveState("lastDb", "blog");
  EXPECT_EQ(getState("lastDb"), "blog");
}

TEST_F(StoreDatabaseTest, AStoreThatCannotBeOpenedAnswersEmptyAndNeverCrashes) {
  std::filesystem::remove(storeFile());
  std::filesystem::create_directory(storeFile());  // a directory named zanfo.db
  EXPECT_FALSE(createConnection({}).has_value());
  EXPECT_TRUE(getAllConnections().empty());
  EXPECT_TRUE(deleteConnection("abc"));
  saveState("k", "v");
  EXPECT_FALSE(trySaveState("k", "v"));
  EXPECT_EQ(getState("analyticsEnabled"), "");
}

TEST_F(StoreDatabaseTest, ValuesAreBoundNotSplicedSoQuotesCannotChangeAStatement) {
  const std::string hostile = "x'); DROP TABLE connections; --";
  saveState(hostile, hostile);
  EXPECT_EQ(getState(hostile), hostile);
  ASSERT_TRUE(createConnection({hostile, hostile, 1, hostile}).has_value());
  auto all = getAllConnections();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].name, hostile);
}

TEST(SqlEscapeTest, DoublesSingleQuotesOnly) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"plain", "plain"},
      {"it's", "it''s"},
      {"''", "''''"},
      {"día 'ñ' 日本", "día ''ñ'' 日本"},
      {"\"\\", "\"\\"},
  };
  for (const auto& [input, expected] : cases)
    EXPECT_EQ(sqlEscape(input), expected) << input;
}

}  // namespace
}  // namespace zanfo::data
