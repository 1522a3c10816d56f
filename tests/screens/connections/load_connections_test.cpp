#include "screens/connections/load_connections.h"

#include "data/connection_store/app_state.h"
#include "data/connection_store/store_database.h"
#include "screen_fixture.h"
#include "screens/connections/connection_widgets.h"
#include "shell_state/module_state.h"

namespace zanfo::connections {
namespace {

class LoadConnections : public ScreenFixture {
 protected:
  struct Entry {
    std::string id, name, host, port, uri;
    bool operator==(const Entry&) const = default;
  };
  static std::vector<Entry> entries() {
    const shell_state::ModuleState& s = shell_state::moduleState();
    EXPECT_EQ(s.connectionNames.size(), s.connectionIds.size());
    EXPECT_EQ(s.connectionHosts.size(), s.connectionIds.size());
    EXPECT_EQ(s.connectionPorts.size(), s.connectionIds.size());
    EXPECT_EQ(s.connectionUris.size(), s.connectionIds.size());
    std::vector<Entry> out;
    for (std::size_t i = 0; i < s.connectionIds.size(); ++i) {
      out.push_back({s.connectionIds[i], s.connectionNames[i], s.connectionHosts[i],
                     s.connectionPorts[i], s.connectionUris[i]});
    }
    return out;
  }
  void execRaw(const std::string& sql) {
    data::StoreDb& db = data::getDb();
    ASSERT_TRUE(db.run(sql)) << sql;
  }
};

TEST_F(LoadConnections, EmptyStoreGivesFiveEmptyLists) {
  loadConnections();
  EXPECT_TRUE(entries().empty());
}

TEST_F(LoadConnections, FallbacksOrderAndKeychainPreference) {
  // Rows written as another program might: empty fields, port 0, no id, equal times.
  execRaw(
      "INSERT INTO connections (id, name, host, port, connection_string, created_at, updated_at) "
      "VALUES ('a', '', '', 0, '', 1, 50), ('b', 'Prod', 'db.example', 28000, "
      "'mongodb://u@db.example:28000', 1, 40), ('', 'no id', 'h', 1, '', 1, 60), "
      "('c', 'Keyed', 'k.example', 27017, '', 1, 30), ('d', 'Empty item', 'e', 27017, '', 1, 20)");
  keychain_->write("zanfo-conn-b", "mongodb://u:secret@db.example:28000");
  keychain_->write("zanfo-conn-c", "mongodb://k.example:27017/?appName=x");
  keychain_->write("zanfo-conn-d", "");

  loadConnections();
  EXPECT_EQ(entries(),
            (std::vector<Entry>{
                {"a", "Untitled", "localhost", "27017", ""},
                // The keychain's full string wins over the record's stripped one.
                {"b", "Prod", "db.example", "28000", "mongodb://u:secret@db.example:28000"},
                {"c", "Keyed", "k.example", "27017", "mongodb://k.example:27017/?appName=x"},
                {"d", "Empty item", "e", "27017", ""},
            }));
}

TEST_F(LoadConnections, UnreadableKeychainFallsBackToTheRecord) {
  const std::string id = storeConnection("Prod", "h", 1, "mongodb://u@h:1");
  keychain_->write("zanfo-conn-" + id, "mongodb://u:p@h:1");
  keychain_->failWith("locked");
  loadConnections();
  ASSERT_EQ(entries().size(), 1u);
  EXPECT_EQ(entries()[0].uri, "mongodb://u@h:1");

  setConnectionKeychain(nullptr);
  loadConnections();
  EXPECT_EQ(entries()[0].uri, "mongodb://u@h:1");
}

TEST_F(LoadConnections, AFailingStoreEmptiesEarlierLists) {
  storeConnection("One", "h", 1, "");
  loadConnections();
  ASSERT_EQ(entries().size(), 1u);
  {
    // Every read now fails: the table has none of the columns it is ordered by.
    data::StoreDb& db = data::getDb();
    ASSERT_TRUE(db.run("DROP TABLE connections"));
    ASSERT_TRUE(db.run("CREATE TABLE connections (x TEXT)"));
  }
  loadConnections();
  EXPECT_TRUE(entries().empty());
}

TEST_F(LoadConnections, WebBuildReadsItsListAndNeverTheKeychain) {
  usePlatform(5);
  const std::string id = storeConnection("Web", "w", 1, "");
  storeConnection("Second", "s", 2, "mongodb://u:p@s:2");
  keychain_->write("zanfo-conn-" + id, "mongodb://from-keychain:1");
  loadConnections();
  EXPECT_EQ(entries(),
            (std::vector<Entry>{{id, "Web", "w", "1", ""},
                                {entries()[1].id, "Second", "s", "2", "mongodb://u:p@s:2"}}));

  webStorage_->setItem("zanfo-connections", "{\"id\":\"x\"}");  // an object, not a list
  loadConnections();
  EXPECT_TRUE(entries().empty());
}

TEST_F(LoadConnections, TheConnectionStringComesFromTheKeychainFirst) {
  EXPECT_EQ(findConnectionString("abc", "mongodb://u@h:1").uri, "mongodb://u@h:1");
  EXPECT_TRUE(findConnectionString("abc", "mongodb://u@h:1").keychainHoldsNoItem);
  keychain_->write("zanfo-conn-abc", "mongodb://u:p@h:1");
  EXPECT_EQ(findConnectionString("abc", "mongodb://u@h:1").uri, "mongodb://u:p@h:1");
  EXPECT_FALSE(findConnectionString("abc", "mongodb://u@h:1").keychainHoldsNoItem);
}

}  // namespace
}  // namespace zanfo::connections
