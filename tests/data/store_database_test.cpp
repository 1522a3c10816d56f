/*
 * Exercises the native store's SQLite file: its schema, its permissions, and what happens when it
 * is deleted, replaced, linked elsewhere or locked. The tests work through the state and
 * connection functions, which share one open database, and then look at the file system, at raw
 * SQL or at the storeStats counters. closeStore lets a test change the file between two opens; the
 * next operation opens it again by itself. The last test covers sqlEscape, which needs no store.
 */
#include "data/connection_store/store_database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <vector>

#include "data/connection_store/app_state.h"
#include "data/connection_store/saved_connections.h"
#include "runtime/run_loop.h"
#include "store_fixture.h"
#include "store_lock.h"

namespace zanfo::data {
namespace {

using StoreDatabaseTest = StoreFixture;

TEST_F(StoreDatabaseTest, TableStatementsKeepTheirExactText) {
  // strlen counts the bytes up to the terminator, so even one added or lost space in a statement
  // fails here.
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
  // The first number of an entry is notnull and the last is pk. The key column id has notnull 0
  // because SQLite reports only a declared NOT NULL there. Defaults come back as SQL source, so
  // text defaults keep their quotes. The vectors compare element by element, so column order
  // counts too.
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
      {"no_keychain_item", "INTEGER", 1, "0", 0},
  };
  EXPECT_EQ(columnsOf("connections"), connections);
  EXPECT_EQ(columnsOf("app_state"),
            (std::vector<Column>{{"key", "TEXT", 0, "NULL", 1}, {"value", "TEXT", 1, "NULL", 0}}));
}

TEST_F(StoreDatabaseTest, StoreFileAndDirectoryAreReadableByTheirOwnerOnly) {
  struct stat info {};
  ASSERT_EQ(::stat(storeFile().c_str(), &info), 0);
  // st_mode also carries the file type; the mask leaves the nine permission bits.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(storeFile().parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(StoreDatabaseTest, DeletingTheFileWhileRunningRecreatesItEmpty) {
  saveState("lastDb", "shop");
  ASSERT_TRUE(createConnection({}).has_value());
  std::filesystem::remove(storeFile());
  // On POSIX a deleted file stays readable through a handle that is still open, so "shop" would
  // come back here unless the store noticed that its file is gone.
  EXPECT_EQ(getState("lastDb"), "");
  EXPECT_TRUE(std::filesystem::exists(storeFile()));
  EXPECT_TRUE(getAllConnections().empty());
  saveState("lastDb", "blog");
  EXPECT_EQ(getState("lastDb"), "blog");
}

TEST_F(StoreDatabaseTest, AStoreThatCannotBeOpenedAnswersEmptyAndNeverCrashes) {
  std::filesystem::remove(storeFile());
  // SQLite cannot open a directory as a database, so the calls below meet a failed open, and each
  // reports it in its own way: no record, an empty list, false or an empty string, while
  // deleteConnection still answers true.
  std::filesystem::create_directory(storeFile());  // a directory named zanfo.db
  EXPECT_FALSE(createConnection({}).has_value());
  EXPECT_TRUE(getAllConnections().empty());
  EXPECT_TRUE(deleteConnection("abc"));
  saveState("k", "v");
  EXPECT_FALSE(trySaveState("k", "v"));
  EXPECT_EQ(getState("analyticsEnabled"), "");
}

TEST_F(StoreDatabaseTest, ValuesAreBoundNotSplicedSoQuotesCannotChangeAStatement) {
  // Spliced into a quoted literal, this text would end the string and the statement, then drop the
  // table.
  const std::string hostile = "x'); DROP TABLE connections; --";
  saveState(hostile, hostile);
  EXPECT_EQ(getState(hostile), hostile);
  ASSERT_TRUE(createConnection({hostile, hostile, 1, hostile}).has_value());
  auto all = getAllConnections();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].name, hostile);
}

std::uint32_t modeOf(const std::filesystem::path& path) {
  struct stat info {};
  // lstat describes a link itself, where stat would describe its target.
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

TEST_F(StoreDatabaseTest, AnExistingFolderAndFileAreTightenedToTheirOwnerAtOpen) {
  saveState("lastDb", "shop");
  // The modes are loosened while the store is closed, so the read below has to open it anew and
  // tighten them.
  closeStore();
  ::chmod(storeFile().parent_path().c_str(), 0755);
  ::chmod(storeFile().c_str(), 0644);
  ASSERT_EQ(modeOf(storeFile()), 0644u);

  EXPECT_EQ(getState("lastDb"), "shop");
  EXPECT_EQ(modeOf(storeFile()), 0600u);
  EXPECT_EQ(modeOf(storeFile().parent_path()), 0700u);
}

TEST_F(StoreDatabaseTest, ALinkInTheFilesPlaceIsNeverFollowed) {
  const std::filesystem::path elsewhere = dir_.path() / "elsewhere.txt";
  { std::ofstream(elsewhere) << "not the store"; }
  ::chmod(elsewhere.c_str(), 0644);
  const std::filesystem::path missing = dir_.path() / "missing.db";
  // The targets cover two different harms: an existing file could be overwritten or have its mode
  // changed, and a missing one could be created through the link.
  for (const std::filesystem::path& target : {elsewhere, missing}) {
    closeStore();
    // remove does not follow links, so the second round takes away the first round's link and
    // leaves its target alone.
    std::filesystem::remove(storeFile());
    std::filesystem::create_symlink(target, storeFile());

    EXPECT_FALSE(createConnection({}).has_value()) << target;
    EXPECT_FALSE(trySaveState("lastDb", "shop"));
    EXPECT_EQ(getState("lastDb"), "");
    EXPECT_FALSE(removeConnection("abc").ok);
    EXPECT_TRUE(std::filesystem::is_symlink(storeFile()));
  }
  std::ifstream kept(elsewhere);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not the store");
  EXPECT_EQ(modeOf(elsewhere), 0644u);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(StoreDatabaseTest, OperationsShareOneConnectionUntilTheFileIsReplaced) {
  ASSERT_EQ(storeStats().opens, 1);  // the module's set-up
  for (int i = 0; i < 20; ++i) {
    const std::string key = std::to_string(i);
    saveState(key, "v");
    EXPECT_EQ(getState(key), "v");
  }
  ASSERT_TRUE(createConnection({}).has_value());
  EXPECT_EQ(getAllConnections().size(), 1u);
  EXPECT_EQ(storeStats().opens, 1);

  // Another program drops a table: the next operation makes it again on the same connection.
  execRaw("DROP TABLE app_state");
  saveState("k", "again");
  EXPECT_EQ(getState("k"), "again");
  EXPECT_EQ(storeStats().opens, 1);

  // A file put in the store's place is opened anew.
  std::filesystem::rename(storeFile(), storeFile().string() + ".old");
  std::filesystem::copy_file(storeFile().string() + ".old", storeFile());
  // The copy holds the same rows, so the value alone cannot show a reopen; the count going from 1
  // to 2 does.
  EXPECT_EQ(getState("k"), "again");
  EXPECT_EQ(storeStats().opens, 2);
}

TEST_F(StoreDatabaseTest, ALockedStoreCostsOneWaitPerTurnAndRemovalSaysWhy) {
  // With the fixture's default of 5000 ms, each wait on the lock would last that long; at 300 the
  // two waits below take about 0.6 s.
  useStore(4, /*busyTimeoutMs=*/300);
  ASSERT_TRUE(createConnection({}).has_value());
  // The id is fetched before the lock is taken, because reads fail as well while it is held.
  const std::string id = getAllConnections().at(0).id;
  testsupport::StoreLock lock(storeFile());
  ASSERT_TRUE(lock.locked());

  // Once a statement has given up on the lock, later ones in the same turn fail without waiting.
  // The 21 calls below thus cost about 300 ms instead of 21 times that, 6.3 s.
  runtime::startTurn();
  const StoreChange removed = removeConnection(id);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(getState("lastDb"), "");
    EXPECT_FALSE(trySaveState("lastDb", "shop"));
  }
  EXPECT_FALSE(removed.ok);
  EXPECT_EQ(removed.message, "database is locked (" + storeFile().string() + ")");
  // Twenty-one statements, of which only the first waited for the lock.
  EXPECT_EQ(storeStats().busyGiveUps, 1);

  runtime::startTurn();  // the next user action waits once again
  EXPECT_FALSE(trySaveState("lastDb", "shop"));
  EXPECT_EQ(storeStats().busyGiveUps, 2);

  lock.release();
  EXPECT_TRUE(trySaveState("lastDb", "shop")) << "a freed store answers at once, same turn";
  EXPECT_TRUE(removeConnection(id).ok);
  EXPECT_TRUE(getAllConnections().empty());
  EXPECT_TRUE(removeConnection(id).ok) << "a record that is not there is gone too";
}

// Each single quote becomes two, so a text of two quotes grows to four, while double quotes,
// backslashes and non-ASCII bytes pass through unchanged.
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
