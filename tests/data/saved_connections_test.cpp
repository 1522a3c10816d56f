#include "data/connection_store/saved_connections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <thread>

#include "store_fixture.h"
#include "support/store_writes_refused.h"
#include "support/turkish_locale.h"

namespace zanfo::data {
namespace {

using SavedConnectionsTest = StoreFixture;

void waitOneMillisecond() {
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TEST_F(SavedConnectionsTest, EmptyInputTakesEveryFallback) {
  auto created = createConnection({});
  ASSERT_TRUE(created);
  EXPECT_EQ(created->id.size(), 16u);
  EXPECT_EQ(created->name, "Untitled");
  EXPECT_EQ(created->host, "localhost");
  EXPECT_EQ(created->port, 27017);
  EXPECT_EQ(created->connectionString, "");
  EXPECT_EQ(created->createdAt, created->updatedAt);

  auto all = getAllConnections();
  ASSERT_EQ(all.size(), 1u);
  const SavedConnection& c = all[0];
  EXPECT_EQ(c.id, created->id);
  EXPECT_FALSE(c.useConnectionString);
  EXPECT_FALSE(c.authEnabled);
  EXPECT_FALSE(c.tlsEnabled);
  EXPECT_FALSE(c.tlsAllowInvalidCertificates);
  EXPECT_EQ(c.authMechanism, "SCRAM-SHA-256");
  EXPECT_EQ(c.color, "#FF9F1C");
  EXPECT_EQ(c.createdAt, created->createdAt);
  EXPECT_EQ(c.updatedAt, created->createdAt);
}

TEST_F(SavedConnectionsTest, PortFallsBackWhenMissingZeroOrNotANumber) {
  const std::vector<std::pair<std::optional<double>, std::int64_t>> cases = {
      {std::nullopt, 27017}, {0.0, 27017}, {std::nan(""), 27017}, {28000.0, 28000}};
  for (const auto& [port, expected] : cases) {
    auto created = createConnection({"n", "h", port, ""});
    ASSERT_TRUE(created);
    EXPECT_EQ(created->port, expected);
  }
  for (const auto& c : getAllConnections())
    EXPECT_TRUE(c.port == 27017 || c.port == 28000);
}

TEST_F(SavedConnectionsTest, TextsRoundTripByteForByte) {
  const std::vector<std::string> texts = {"O'Brien's ''server''", "Zürich – 東京 – 🚀",
                                          "\x01\x02\x7f\xff binary-looking", std::string(5000, 'q'),
                                          "mongodb://u:p@h:1/?a='b'"};
  for (const auto& text : texts) {
    ASSERT_TRUE(createConnection({text, text, 1, text}));
  }
  auto all = getAllConnections();
  ASSERT_EQ(all.size(), texts.size());
  std::multiset<std::string> names, hosts, uris;
  for (const auto& c : all) {
    names.insert(c.name);
    hosts.insert(c.host);
    uris.insert(c.connectionString);
    EXPECT_TRUE(c.useConnectionString);
  }
  const std::multiset<std::string> expected(texts.begin(), texts.end());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(hosts, expected);
  EXPECT_EQ(uris, expected);
}

TEST_F(SavedConnectionsTest, NewestComeFirst) {
  auto first = createConnection({"first", {}, {}, {}});
  waitOneMillisecond();
  auto second = createConnection({"second", {}, {}, {}});
  auto all = getAllConnections();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].name, "second");
  EXPECT_EQ(all[1].name, "first");
}

TEST_F(SavedConnectionsTest, RowsWrittenByAnotherProgramAreReadLeniently) {
  execRaw(
      "INSERT INTO connections (id, name, created_at, updated_at) VALUES ('', 'no id', 1, 1);"
      "INSERT INTO connections (id, name, auth_mechanism, color, auth_enabled, tls_enabled, "
      "created_at, updated_at) VALUES ('abc', 'odd', '', '', 2, 1, 5, 5);");
  auto all = getAllConnections();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].id, "abc");
  EXPECT_EQ(all[0].authMechanism, "SCRAM-SHA-256");
  EXPECT_EQ(all[0].color, "#FF9F1C");
  EXPECT_FALSE(all[0].authEnabled);  // 2 is not 1
  EXPECT_TRUE(all[0].tlsEnabled);
}

// In a table another program made without column types, a number stands where a text belongs;
// it reads as its shortest text with "." under every locale.
TEST_F(SavedConnectionsTest, ANumberWhereATextBelongsReadsTheSameUnderEveryLocale) {
  execRaw(
      "DROP TABLE IF EXISTS connections;"
      "CREATE TABLE connections (id, name, host, updated_at);"
      "INSERT INTO connections VALUES ('n', 1.5, 2.0, 1);");
  const testsupport::TurkishLocale turkish;
  ASSERT_TRUE(turkish.entered()) << turkish.missing();
  const auto all = getAllConnections();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].name, "1.5");
  EXPECT_EQ(all[0].host, "2");
}

// Whether the record `name` reads as one whose string lives in the keychain alone.
bool keptAlone(const std::string& name) {
  for (const SavedConnection& c : getAllConnections()) {
    if (c.name == name) return connectionStringInKeychainOnly(c);
  }
  ADD_FAILURE() << name << " is not in the store";
  return false;
}

// A record whose string lives in the keychain alone is marked so; a store of an earlier release
// marked none, but held a record without a string for no other reason, so each is marked once,
// when the store is first opened, and a record saved without a string afterwards is not.
TEST_F(SavedConnectionsTest, RecordsKeptInTheKeychainAloneAreMarkedAlsoInAnEarlierStore) {
  ASSERT_TRUE(createConnection({"Marked", "h", 1, ""}, RecordKeeping{"", true}, nullptr));
  ASSERT_TRUE(createConnection({"Given", "h", 1, "mongodb://h:1"}));
  ASSERT_TRUE(createConnection({"Bare", "h", 1, ""}));
  EXPECT_TRUE(keptAlone("Marked"));
  EXPECT_FALSE(keptAlone("Given"));
  EXPECT_FALSE(keptAlone("Bare")) << "made without a string by this release";

  // The same rows as an earlier release wrote them, in a store of its version.
  execRaw(
      "UPDATE connections SET use_connection_string = 0 WHERE name = 'Marked'; "
      "PRAGMA user_version = 0");
  closeStore();
  EXPECT_TRUE(keptAlone("Marked"));
  EXPECT_TRUE(keptAlone("Bare"));
  EXPECT_FALSE(keptAlone("Given"));
  // Marked once: a record made without a string from now on is not.
  ASSERT_TRUE(createConnection({"Later", "h", 1, ""}));
  closeStore();
  EXPECT_FALSE(keptAlone("Later"));
  EXPECT_TRUE(keptAlone("Bare"));
}

// Whether the record `name` reads as one whose stored string lacks secrets that the keychain
// alone keeps.
bool lacksSecrets(const std::string& name) {
  for (const SavedConnection& c : getAllConnections()) {
    if (c.name == name) return secretsInKeychainOnly(c);
  }
  ADD_FAILURE() << name << " is not in the store";
  return false;
}

// A record saved without the secrets its string held says so; a store of a release that did not
// say reads every record with a string as one that may lack them, so that none connects as if
// the string were whole.
TEST_F(SavedConnectionsTest, RecordsThatLackTheirSecretsAreMarkedAlsoInAnEarlierStore) {
  ASSERT_TRUE(createConnection({"Stripped", "h", 1, "mongodb://u@h:1"},
                               RecordKeeping{"", false, true}, nullptr));
  ASSERT_TRUE(createConnection({"Whole", "h", 1, "mongodb://h:1"}));
  EXPECT_TRUE(lacksSecrets("Stripped"));
  EXPECT_FALSE(lacksSecrets("Whole"));

  execRaw("UPDATE connections SET auth_enabled = 0; PRAGMA user_version = 1");
  closeStore();
  EXPECT_TRUE(lacksSecrets("Stripped"));
  EXPECT_TRUE(lacksSecrets("Whole")) << "an earlier release did not say";
  // Marked once: a record saved whole from now on is not.
  ASSERT_TRUE(createConnection({"Later", "h", 1, "mongodb://h:2"}));
  closeStore();
  EXPECT_FALSE(lacksSecrets("Later"));
  EXPECT_TRUE(lacksSecrets("Whole"));
}

// An earlier release's store that cannot be written when it is opened (a read-only file, a full
// disk) keeps its records unmarked in the file; they read as marked all the same, and the file
// is marked at the first open that can write it.
TEST_F(SavedConnectionsTest, AnEarlierStoreThatCannotBeWrittenReadsAsMarked) {
  const auto fileMarks = [] {
    const std::optional<std::int64_t> version = storeVersion(getDb());
    EXPECT_TRUE(version.has_value()) << getDb().lastError();
    return version.value_or(0) >= kStoreVersion;
  };
  ASSERT_TRUE(createConnection({"Bare", "h", 1, ""}));
  ASSERT_TRUE(createConnection({"Given", "h", 1, "mongodb://h:1"}));
  execRaw("PRAGMA user_version = 0");
  closeStore();
  {
    const testsupport::StoreWritesRefused refused(storeFile());
    ASSERT_TRUE(refused.inForce());
    EXPECT_TRUE(keptAlone("Bare"));
    EXPECT_FALSE(keptAlone("Given"));
    EXPECT_FALSE(fileMarks());
  }
  closeStore();
  EXPECT_TRUE(fileMarks());
  EXPECT_TRUE(keptAlone("Bare"));
  EXPECT_FALSE(keptAlone("Given"));
}

// The id of the record `name`.
std::string idOf(const std::string& name) {
  for (const SavedConnection& c : getAllConnections()) {
    if (c.name == name) return c.id;
  }
  ADD_FAILURE() << name << " is not in the store";
  return {};
}

// The statement with which a release before the mark of records without a keychain item wrote a
// record: it names no such column.
constexpr const char* kEarlierInsert =
    "INSERT INTO connections (id, name, host, port, use_connection_string, connection_string, "
    "auth_enabled, username, password, auth_database, auth_mechanism, tls_enabled, tls_ca_file, "
    "tls_cert_file, tls_allow_invalid_certs, color, created_at, updated_at) VALUES ('%s', '%s', "
    "'h', 1, 1, 'mongodb://h:1', 0, '', '', '', 'SCRAM-SHA-256', 0, '', '', 0, '#FF9F1C', 1, 1)";

std::string earlierInsert(const std::string& id, const std::string& name) {
  char sql[512];
  std::snprintf(sql, sizeof sql, kEarlierInsert, id.c_str(), name.c_str());
  return sql;
}

// A record saved while the keychain could not keep its item is marked so: no item exists for
// it. Every other record may have one: one saved with its item, one of a store of an earlier
// release, which did not mark those without, and one such a release writes into this store,
// which still reads the store by column name and writes it without the mark's column.
TEST_F(SavedConnectionsTest, RecordsSavedWithoutAKeychainItemAreMarkedAndNoOthers) {
  RecordKeeping none;
  none.noKeychainItem = true;
  ASSERT_TRUE(createConnection({"None", "h", 1, "mongodb://h:1"}, none, nullptr));
  ASSERT_TRUE(createConnection({"Item", "h", 1, "mongodb://h:1"}));
  EXPECT_FALSE(keychainItemMayExist(idOf("None")));
  EXPECT_TRUE(keychainItemMayExist(idOf("Item")));
  EXPECT_TRUE(keychainItemMayExist("not-there"));
  execRaw(earlierInsert("earlierwrites001", "Written by an earlier release"));
  EXPECT_TRUE(keychainItemMayExist("earlierwrites001"));
  EXPECT_FALSE(lacksSecrets("Written by an earlier release"));

  // The same store as a release of version 2 left it: the column is added, and the marks of
  // version 2 stay as they were.
  execRaw("ALTER TABLE connections DROP COLUMN no_keychain_item; PRAGMA user_version = 2");
  closeStore();
  EXPECT_TRUE(keychainItemMayExist(idOf("None")));
  EXPECT_TRUE(keychainItemMayExist(idOf("Item")));
  EXPECT_FALSE(lacksSecrets("Item")) << "marked as version 2 marks";
  ASSERT_TRUE(createConnection({"Later", "h", 1, "mongodb://h:2"}, none, nullptr));
  EXPECT_FALSE(keychainItemMayExist(idOf("Later")));
  EXPECT_EQ(storeVersion(getDb()), kStoreVersion);
}

// An earlier store that could not be marked when it was opened is marked when a record that
// needs the mark is written, once it can be; until then such a record reads as one whose item
// may exist, as its release's do.
TEST_F(SavedConnectionsTest, TheMarkWaitsForAStoreThatCanBeMarked) {
  ASSERT_TRUE(createConnection({"Bare", "h", 1, ""}));
  execRaw("ALTER TABLE connections DROP COLUMN no_keychain_item; PRAGMA user_version = 0");
  closeStore();
  RecordKeeping none;
  none.noKeychainItem = true;
  {
    const testsupport::StoreWritesRefused refused(storeFile());
    ASSERT_TRUE(refused.inForce());
    EXPECT_TRUE(keptAlone("Bare"));
    EXPECT_LT(storeVersion(getDb()), kStoreVersion);
  }
  ASSERT_TRUE(createConnection({"None", "h", 1, "mongodb://h:1"}, none, nullptr));
  EXPECT_EQ(storeVersion(getDb()), kStoreVersion);
  EXPECT_FALSE(keychainItemMayExist(idOf("None")));
  EXPECT_TRUE(keychainItemMayExist(idOf("Bare")));
  closeStore();
  EXPECT_TRUE(keptAlone("Bare")) << "the earlier marks were written with the new one";
}

TEST_F(SavedConnectionsTest, DeleteRemovesOnlyTheGivenIdAndAlwaysAnswersTrue) {
  auto keep = createConnection({"keep", {}, {}, {}});
  auto drop = createConnection({"drop", {}, {}, {}});
  EXPECT_TRUE(deleteConnection("not-there"));
  EXPECT_EQ(getAllConnections().size(), 2u);
  EXPECT_TRUE(deleteConnection(drop->id));
  auto all = getAllConnections();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].id, keep->id);
}

TEST(GenerateIdTest, SixteenCharactersOfTheAlphabetAndNoRepeats) {
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::string id = generateId();
    ASSERT_EQ(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos);
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 2000u);
}

class WebConnectionsTest : public StoreFixture {
 protected:
  void SetUp() override { useStore(5); }
};

TEST_F(WebConnectionsTest, ListKeepsOldestFirstAndDeleteKeepsEntriesWithoutId) {
  EXPECT_FALSE(std::filesystem::exists(storeFile()));  // the web build keeps no database
  auto first = createConnection({"first", "h1", 1, "mongodb://h1:1"});
  waitOneMillisecond();
  auto second = createConnection({"second", {}, {}, {}});
  auto all = getAllConnections();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].name, "first");
  EXPECT_EQ(all[0].connectionString, "mongodb://h1:1");
  EXPECT_EQ(all[1].name, "second");

  auto stored = nlohmann::ordered_json::parse(*webStorage_->getItem("zanfo-connections"));
  EXPECT_EQ(stored[0].dump().substr(0, 7), "{\"id\":\"");
  stored.push_back({{"name", "no id"}});
  webStorage_->setItem("zanfo-connections", stored.dump());
  deleteConnection(first->id);
  auto left = loadLocalConnections();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0]["id"], second->id);
  EXPECT_EQ(left[1]["name"], "no id");
}

TEST_F(WebConnectionsTest, UnparsableListReadsEmptyAndIsReplacedByTheNextCreate) {
  for (const char* text : {"not json", "{\"an\":\"object\"}", ""}) {
    webStorage_->setItem("zanfo-connections", text);
    EXPECT_TRUE(getAllConnections().empty()) << text;
  }
  auto created = createConnection({"only", {}, {}, {}});
  auto list = nlohmann::ordered_json::parse(*webStorage_->getItem("zanfo-connections"));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["id"], created->id);
}

// The web build keeps no keychain items.
TEST_F(WebConnectionsTest, NoKeychainItemExistsForAnyRecord) {
  const auto created = createConnection({"web", "h", 1, "mongodb://u:p@h:1"});
  ASSERT_TRUE(created);
  EXPECT_FALSE(keychainItemMayExist(created->id));
}

TEST_F(WebConnectionsTest, TransientModeStoresNothingButStillAnswersTheRecord) {
  createConnection({"before", {}, {}, {}});
  const auto storedBefore = webStorage_->getItem("zanfo-connections");
  setWebTransientFlag(true);
  EXPECT_TRUE(getAllConnections().empty());
  auto created = createConnection({"during", {}, {}, {}});
  ASSERT_TRUE(created);
  EXPECT_EQ(created->name, "during");
  deleteConnection("anything");
  EXPECT_EQ(webStorage_->getItem("zanfo-connections"), storedBefore);
}

}  // namespace
}  // namespace zanfo::data
