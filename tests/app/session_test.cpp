#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <optional>
#include <string_view>

#include "app/disconnect.h"
#include "app/explorer_visibility.h"
#include "data/connection_store/app_state.h"
#include "data/connection_store/saved_connections.h"
#include "data/connection_store/store_database.h"
#include "editor/zorva/editor_module_state.h"
#include "editor/zorva/widget.h"
#include "platform/keychain.h"
#include "screens/connections/connection_refusal.h"
#include "screens/connections/connection_string_doubts.h"
#include "screens/connections/load_connections.h"
#include "screens/document_editor/document_editor_screen.h"
#include "screens/workspace/connection_mask.h"
#include "screens/workspace/result_list.h"
#include "services/service_state.h"
#include "shell_fixture.h"
#include "shell_state/module_state.h"
#include "support/store_writes_refused.h"
#include "support/ui_input.h"
#include "ui/question.h"
#include "ui/sizing.h"
#include "ui/stacks.h"
#include "ui/text.h"
#include "widget_probe.h"
#include "wire_server.h"

namespace zanfo::app {
namespace {

namespace probe = connections::probe;

class SessionTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    server_.insertJson("shop", "orders", R"({"_id": 1, "item": "pen"})");
    server_.insertJson("shop", "orders", R"({"_id": 2, "item": "ink"})");
    server_.createCollection("blog", "posts");
    start();  // makes the store
  }

  // What an earlier run left: a saved connection whose full string is in the keychain, and
  // the last-session keys.
  void rememberSession(const std::string& db, const std::string& coll,
                       const std::string& name = "Local") {
    keychain_->write(platform::connectionKeychainKey("conn1"), server_.uri());
    data::saveState("lastConnId", "conn1");
    // What the store keeps has no password; reconnecting must take the keychain's string.
    data::saveState("lastConnUri", "mongodb://127.0.0.1:1/?serverSelectionTimeoutMS=200");
    data::saveState("lastConnName", name);
    data::saveState("lastDb", db);
    data::saveState("lastColl", coll);
  }

  std::vector<std::string> explorerTexts() {
    std::vector<std::string> texts;
    for (const ui::Widget& w : probe::descendants(shell().explorerTree)) {
      if (!ui::textOf(w).empty()) texts.push_back(ui::textOf(w));
    }
    return texts;
  }

  testsupport::WireServer server_;
};

TEST_F(SessionTest, RestoreReconnectsWithTheKeychainsStringAndQueriesTheLastCollection) {
  rememberSession("shop", "orders");
  start();
  const ShellWidgets& s = shell();
  EXPECT_TRUE(shown(s.workspaceScreen));
  EXPECT_FALSE(shown(s.connectionsScreen));
  EXPECT_FALSE(shown(s.statusLabel));
  EXPECT_EQ(ui::textOf(s.workspaceTitle), "Local");
  EXPECT_EQ(shell_state::moduleState().databases.size(), 2u);
  EXPECT_EQ(ui::textOf(s.databaseField), "shop");
  EXPECT_EQ(ui::textOf(s.collectionField), "orders");
  EXPECT_EQ(ui::textOf(s.filterField), "");
  EXPECT_EQ(shell_state::moduleState().currentCollection, "orders");
  EXPECT_EQ(workspace::renderedDocumentCount(), 2);
  EXPECT_EQ(services::serviceState().connectedUri, server_.uri());
}

TEST_F(SessionTest, RestoreWithoutACollectionOpensTheDatabasesOnly) {
  rememberSession("shop", "", "");
  start();
  EXPECT_TRUE(shown(shell().workspaceScreen));
  EXPECT_EQ(ui::textOf(shell().workspaceTitle), "");
  EXPECT_EQ(ui::textOf(shell().databaseField), "");
  EXPECT_EQ(server_.commandCount("find"), 0);
  EXPECT_EQ(ui::childrenOf(shell().resultsList),
            (std::vector<ui::Widget>{shell().resultsPlaceholderText}));
}

TEST_F(SessionTest, OnAHandsetTheRestoredWorkspaceShowsTheExplorer) {
  rememberSession("shop", "orders");
  start(2);
  EXPECT_TRUE(shell_state::moduleState().explorerVisible);
  EXPECT_TRUE(shown(shell().explorerPane));
  EXPECT_FALSE(shown(shell().contentPane));
  EXPECT_EQ(workspace::renderedDocumentCount(), 2);
}

TEST_F(SessionTest, AFailedReconnectStaysOnTheConnectionsScreenAndSaysWhy) {
  rememberSession("shop", "orders");
  keychain_->write(platform::connectionKeychainKey("conn1"),
                   "mongodb://user:secret@127.0.0.1:1/?serverSelectionTimeoutMS=200");
  start();
  const ShellWidgets& s = shell();
  EXPECT_TRUE(shown(s.connectionsScreen));
  EXPECT_FALSE(shown(s.workspaceScreen));
  EXPECT_TRUE(shown(s.statusLabel));
  const std::string status = ui::textOf(s.statusLabel);
  EXPECT_EQ(status.rfind("Reconnect failed: ", 0), 0u) << status;
  EXPECT_GT(status.size(), std::string("Reconnect failed: ").size());
  EXPECT_EQ(status.find("secret"), std::string::npos);
  EXPECT_EQ(probe::textColor(s.statusLabel), probe::rgba(0.91, 0.341, 0.165));
  // The keys stay, so the next start tries again.
  EXPECT_EQ(data::getState("lastConnId"), "conn1");
}

TEST_F(SessionTest, AReconnectWithAStringTheDriverRefusesOrWouldMisreadSaysSoAndSendsNothing) {
  const std::string port = std::to_string(server_.port());
  const std::string kAt = "Reconnect failed: " + std::string(connections::kAtThatCouldEndAPassword);
  const std::string kReadAsUserInformation =
      "Reconnect failed: " + std::string(connections::kOptionsReadAsUserInformation);
  const std::string kAndAt = "; in the string so written, t" +
                             std::string(connections::kAtThatCouldEndAPassword).substr(1);
  const std::string kAndNeedASlashBeforeTheServiceName =
      "; t" + std::string(connections::kOptionsInTheServiceName).substr(1);
  const std::string kAndNeedASlash =
      R"(; the options need a "/" before their "?": the driver reads them as part of the host list without it)";
  struct Case {
    std::string full;
    std::string message;
  };
  const Case cases[] = {
      {"mongodb://bob:p@ssW0rdXq@127.0.0.1:" + port + "/", kAt},
      {"mongodb://127.0.0.1:" + port + "/?proxyPassword=PrOx&Y5ecret=Zz9q",
       R"(Reconnect failed: The value of proxyPassword holds a raw "&" before a part that the driver would read as an option: write & as %26 if that part belongs to proxyPassword, or put that option before proxyPassword)"},
      {"mongodb://u:pw5Zq9@127.0.0.1:" + port +
           "/?authMechanism=GSSAPI&authMechanismProperties=SERVICE_NAME:mon&go",
       R"(Reconnect failed: The value of authMechanismProperties holds a raw "&" before a part without "=", which the driver refuses: write & as %26 if that part belongs to authMechanismProperties, or write that option with its "=" before authMechanismProperties)"},
      {"mongodb://u:pw5Zq9@127.0.0.1:65536/",
       "Reconnect failed: The port must be a number from 1 to 65535"},
      {"mongodb://127.0.0.1:" + port + "/?proxyPassword=PrOx&Y5ecret",
       R"(Reconnect failed: The value of proxyPassword holds a raw "&" before a part without "=", which the driver refuses: write & as %26 if that part belongs to proxyPassword, or write that option with its "=" before proxyPassword)"},
      // Strings that are their own secret: the driver's words quote nothing of them.
      {"mongodb://u:pw5Zq9@127.0.0.1:" + port + "/?tls=maybe",
       std::string(R"(Reconnect failed: Failed to parse URI: Unsupported value for ")") +
           std::string(workspace::kSecretMask) + R"(": ")" + std::string(workspace::kSecretMask) +
           "\""},
      {"mongodb://jdoe:pw5Zq9@127.0.0.1:" + port + "/db.x",
       "Reconnect failed: Failed to parse URI: Invalid database name in URI"},
      {"mongodb://user:pw5Zq9@[::1/",
       "Reconnect failed: Failed to parse URI: Invalid host string in URI"},
      {"mongodb://u:pw5Zq9@127.0.0.1:" + port +
           "/?proxyHost=127.0.0.1&proxyPort=1&proxyPassword=PrOx",
       "Reconnect failed: This build's MongoDB driver cannot connect through a proxy (proxyHost, "
       "proxyPort, proxyPassword); remove the proxy options to connect directly"},
      // Strings whose text reads two ways, as earlier builds saved them.
      {"mongodb://root:1234/abcd@mongo:27017", kAt},
      {"mongodb://admin:9Lives/Cat@localhost", kAt},
      {"mongodb://app:2024/Summer@dbhost:27017", kAt},
      {"mongodb://root:p@ss/word@127.0.0.1:" + port, kAt},
      {"mongodb://admin:1234/?Secr3tPart=5678@127.0.0.1:" + port, kAt},
      {"mongodb://alice:S3cr3tPw@127.0.0.1:" + port + "/team@2024", kAt},
      {"mongodb://CORP/jdoe:pw5Zq9@127.0.0.1:" + port + "/", kAt},
      {"mongodb+srv://dave:@a?b=S3cretZq@c0.cluster.example/",
       kAt + kAndNeedASlashBeforeTheServiceName},
      {"mongodb://u:p@127.0.0.1:" + port + "/db&proxyPassword=k3yZq",
       R"(Reconnect failed: The option proxyPassword is written where the driver reads no option: options go after a "?" behind the "/", separated by "&"; where it belongs to a name, write its "=" as %3D)"},
      {"mongodb://127.0.0.1:" + port + "/?appName=a?tlsCertificateKeyFilePassword=S3cret99",
       R"(Reconnect failed: The option tlsCertificateKeyFilePassword is written inside another option, where the driver does not read it: options are separated by "&"; where it belongs to a value, write its "=" as %3D)"},
      {"mongodb://corp\\:pw5Zq9@127.0.0.1:" + port + "/",
       R"(Reconnect failed: The string holds a raw "\" before ":", which makes the driver read that ":" as part of a name: write the "\" as %5C, or, where the ":" belongs to the name, write "\:" as %3A)"},
      {"mongodb://root:Pa55?w=rd@127.0.0.1:" + port + "/",
       "Reconnect failed: " + std::string(connections::kQuestionMarkInThePassword)},
      {"mongodb://h?tlsCertificateKeyFilePassword=p0ss@127.0.0.1:" + port, kReadAsUserInformation},
      {"mongodb://localhost:27017?tlsCertificateKeyFilePassword=p0ss@127.0.0.1:" + port,
       kReadAsUserInformation + kAndAt},
      {"mongodb://u@h?appName=x@127.0.0.1:" + port,
       "Reconnect failed: " + std::string(connections::kAtInTheUserName) + kAndNeedASlash},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full);
    rememberSession("shop", "orders");
    keychain_->write(platform::connectionKeychainKey("conn1"), c.full);
    start();
    EXPECT_TRUE(shown(shell().connectionsScreen));
    EXPECT_EQ(ui::textOf(shell().statusLabel), c.message);
    for (const char* piece :
         {"pw5Zq9", "PrOx", "Y5ecret", "CORP", "jdoe", "1234", "9Lives", "Summer", "p0ss",
          "ss/word", "Secr3tPart", "S3cr3tPw", "S3cretZq", "k3yZq", "Pa55", "S3cret99"})
      EXPECT_EQ(ui::textOf(shell().statusLabel).find(piece), std::string::npos) << piece;
    EXPECT_EQ(server_.commandCount("hello") + server_.commandCount("isMaster") +
                  server_.commandCount("ismaster"),
              0);
  }
}

// The restore reads the keychain when it reconnects, not what the list read at start-up: a
// keychain that could not be read then and can now gives the string, for a connection kept in the
// keychain alone and for one whose stored copy lacks its secret (sent, and refused by the test
// server, which refuses every login).
TEST_F(SessionTest, RestoreReadsTheKeychainWhenItReconnects) {
  const std::string address =
      "127.0.0.1:" + std::to_string(server_.port()) + "/?serverSelectionTimeoutMS=2000";
  struct Case {
    const char* name;
    bool stringInKeychainOnly;
    bool secretsInKeychainOnly;
    std::string stored;
    std::string full;
  };
  const Case cases[] = {
      {"a string kept in the keychain alone", true, false, "", server_.uri()},
      {"a string whose stored copy lacks its secret", false, true, "mongodb://alice@" + address,
       "mongodb://alice:Hunt3rQz@" + address},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data::RecordKeeping keeping;
    keeping.connectionStringInKeychainOnly = c.stringInKeychainOnly;
    keeping.secretsInTheKeychainOnly = c.secretsInKeychainOnly;
    const auto created =
        data::createConnection({"Later", "127.0.0.1", 1, c.stored}, keeping, nullptr);
    ASSERT_TRUE(created.has_value());
    keychain_->write(platform::connectionKeychainKey(created->id), c.full);
    rememberLocalSession(created->id, c.stored, "shop", "orders");
    const int signInsBefore = server_.commandCount("saslStart");
    keychain_->failNextReadsWith("the collection is locked", 1);  // the list's, at start-up
    start();
    EXPECT_EQ(shell_state::moduleState().connectionUris, std::vector<std::string>{c.stored})
        << "the list was loaded while the keychain could not be read";
    const std::string status = ui::textOf(shell().statusLabel);
    EXPECT_EQ(status.find("keychain"), std::string::npos) << status;
    if (c.stored.empty()) {
      EXPECT_TRUE(shown(shell().workspaceScreen)) << status;
      EXPECT_EQ(services::serviceState().connectedUri, c.full);
      EXPECT_EQ(workspace::renderedDocumentCount(), 2);
    } else {
      EXPECT_GT(server_.commandCount("saslStart"), signInsBefore) << status;
      EXPECT_EQ(status.find("Hunt3rQz"), std::string::npos) << status;
    }
    stop();
    data::deleteConnection(created->id);
  }
}

// A last connection whose string lives in the keychain alone leaves no copy of it behind: the
// restore reads it from the keychain, and where the keychain cannot give it, says why and sends
// nothing, never falling back to the record's host and port, also where the record is of an
// earlier release's store that cannot be written to mark it.
TEST_F(SessionTest, ALastConnectionKeptInTheKeychainAloneIsNotRestoredWithoutIt) {
  struct Case {
    const char* name;
    std::optional<std::string> keychainFailure;
    bool earlierStoreNotWritable;
    std::string_view words;
  };
  const Case cases[] = {
      {"the keychain cannot be read", "the collection is locked", false,
       connections::kKeychainUnread},
      {"the keychain holds no item", std::nullopt, false, connections::kKeychainItemMissing},
      {"an earlier release's store that cannot be written", std::nullopt, true,
       connections::kKeychainItemMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string id = saveConnection("Kept", "");
    keychain_->remove(platform::connectionKeychainKey(id));
    ASSERT_TRUE(data::getDb().run(
        "UPDATE connections SET use_connection_string = ?, host = '127.0.0.1', port = ? "
        "WHERE id = ?",
        {std::int64_t{c.earlierStoreNotWritable ? 0 : 1}, std::int64_t{server_.port()}, id}));
    rememberSession("shop", "orders", "Kept");
    data::saveState("lastConnId", id);
    data::saveState("lastConnUri", "");
    std::optional<testsupport::StoreWritesRefused> refused;
    if (c.earlierStoreNotWritable) {
      ASSERT_TRUE(data::getDb().run("PRAGMA user_version = 0"));
      refused.emplace(data::storeFile());
      ASSERT_TRUE(refused->inForce());
    }
    keychain_->failWith(c.keychainFailure);
    start();
    EXPECT_TRUE(shown(shell().connectionsScreen));
    EXPECT_EQ(ui::textOf(shell().statusLabel), "Reconnect failed: " + std::string(c.words));
    EXPECT_EQ(server_.commandCount("hello") + server_.commandCount("isMaster") +
                  server_.commandCount("ismaster"),
              0);
    EXPECT_EQ(services::serviceState().mongoClient, nullptr);
    keychain_->failWith(std::nullopt);
  }
}

// A last connection whose stored string lacks the secret that only the keychain kept is not
// restored, whatever it signs in with: nothing is sent, whether the keychain cannot be read or
// holds no item, also for a record of a store of a release that did not mark such records (which
// may have lost a secret even where its string shows none). Once the keychain gives the string,
// the restore sends it.
TEST_F(SessionTest, ALastConnectionThatLostItsSecretIsNotRestored) {
  const std::string address = "127.0.0.1:" + std::to_string(server_.port());
  struct Kind {
    const char* name;
    std::optional<std::string> keychainFailure;
    bool earlierStore;
    std::string_view words;
  };
  const Kind kinds[] = {
      {"the keychain cannot be read", "the collection is locked", false,
       connections::kSecretsInAnUnreadKeychain},
      {"the keychain holds no item", std::nullopt, false,
       connections::kSecretsMissingFromTheKeychain},
      {"an earlier release's store", std::nullopt, true,
       connections::kSecretsMissingFromTheKeychain},
  };
  // Each stored as Save stores it without the keychain, beside the string the user wrote.
  const std::pair<std::string, std::string> strings[] = {
      {"mongodb://alice@" + address + "/?authMechanism=PLAIN",
       "mongodb://alice:Pl41nPw9@" + address + "/?authMechanism=PLAIN"},
      {"mongodb://alice@" + address + "/?authMechanism=SCRAM-SHA-1",
       "mongodb://alice:Scr4mPw9@" + address + "/?authMechanism=SCRAM-SHA-1"},
      {"mongodb://alice@" + address + "/", "mongodb://alice:D3faultPw9@" + address + "/"},
      {"mongodb://" + address +
           "/?authMechanism=MONGODB-X509&tls=true&tlsCertificateKeyFile=" ZANFO_TLS_FIXTURES
           "/encrypted_key.pem",
       "mongodb://" + address +
           "/?authMechanism=MONGODB-X509&tls=true&tlsCertificateKeyFile=" ZANFO_TLS_FIXTURES
           "/encrypted_key.pem&tlsCertificateKeyFilePassword=K3yPass"},
      {"mongodb://" + address + "/?authMechanism=MONGODB-AWS",
       "mongodb://" + address +
           "/?authMechanism=MONGODB-AWS&authMechanismProperties=AWS_SESSION_TOKEN:Tk5Rq"},
  };
  const auto hellos = [this] {
    return server_.commandCount("hello") + server_.commandCount("isMaster") +
           server_.commandCount("ismaster");
  };
  for (const auto& [stored, full] : strings) {
    for (const Kind& c : kinds) {
      SCOPED_TRACE(stored + ", " + c.name);
      const auto created =
          data::createConnection({"Lost", "127.0.0.1", 1, stored},
                                 data::RecordKeeping{"", false, !c.earlierStore}, nullptr);
      ASSERT_TRUE(created.has_value());
      rememberSession("shop", "orders", "Lost");
      keychain_->remove(platform::connectionKeychainKey("conn1"));
      data::saveState("lastConnId", created->id);
      data::saveState("lastConnUri", stored);
      if (c.earlierStore) {
        ASSERT_TRUE(data::getDb().run("PRAGMA user_version = 1"));
      }
      data::closeStore();
      keychain_->failWith(c.keychainFailure);
      const int sentBefore = hellos() + server_.commandCount("saslStart");
      start();
      EXPECT_TRUE(shown(shell().connectionsScreen));
      EXPECT_EQ(ui::textOf(shell().statusLabel), "Reconnect failed: " + std::string(c.words));
      EXPECT_EQ(hellos() + server_.commandCount("saslStart"), sentBefore);
      EXPECT_EQ(services::serviceState().mongoClient, nullptr);
      keychain_->failWith(std::nullopt);
      data::deleteConnection(created->id);
    }
    // With its keychain item, the restore sends the string the user wrote.
    const auto created = data::createConnection({"Kept", "127.0.0.1", 1, stored},
                                                data::RecordKeeping{"", false, true}, nullptr);
    ASSERT_TRUE(created.has_value());
    keychain_->write(platform::connectionKeychainKey(created->id), full);
    rememberSession("shop", "orders", "Kept");
    data::saveState("lastConnId", created->id);
    data::saveState("lastConnUri", stored);
    const int hellosBefore = hellos();
    start();
    const std::string status = ui::textOf(shell().statusLabel);
    EXPECT_EQ(status.find("keychain"), std::string::npos) << status;
    if (full.find("tls=true") == std::string::npos) {
      EXPECT_GT(hellos(), hellosBefore) << status;
    }
    stop();
    data::deleteConnection(created->id);
  }
}

TEST_F(SessionTest, DisconnectForgetsTheServerAndTheNextStartStaysOnConnections) {
  rememberSession("shop", "orders");
  start();
  ASSERT_TRUE(services::serviceState().mongoClient);
  test_support::pressButton(shell().disconnectButton);

  const ShellWidgets& s = shell();
  EXPECT_FALSE(services::serviceState().mongoClient);
  EXPECT_TRUE(shell_state::moduleState().databases.empty());
  EXPECT_EQ(shell_state::moduleState().expandedDatabaseIndex, -1);
  EXPECT_EQ(explorerTexts(), (std::vector<std::string>{"Explorer", "No databases"}));
  EXPECT_TRUE(shown(s.connectionsScreen));
  EXPECT_FALSE(shown(s.workspaceScreen));
  for (const char* key : {"lastConnId", "lastConnUri", "lastConnName", "lastDb", "lastColl"}) {
    EXPECT_EQ(data::getState(key), "") << key;
  }
  // Nothing of the old server stays to be acted on.
  EXPECT_EQ(workspace::renderedDocumentCount(), 0);
  EXPECT_TRUE(ui::childrenOf(s.resultsList).empty());
  EXPECT_FALSE(shown(s.queryTargetLabel));
  EXPECT_FALSE(shown(s.documentEditorPanel));
  EXPECT_TRUE(ui::childrenOf(s.documentEditorPanel).empty());
  EXPECT_TRUE(shown(s.contentPane));
  // What the user typed stays.
  EXPECT_EQ(ui::textOf(s.databaseField), "shop");

  start();
  EXPECT_TRUE(shown(shell().connectionsScreen));
  EXPECT_FALSE(services::serviceState().mongoClient);
}

TEST_F(SessionTest, DisconnectWithoutAClientStillClearsEverything) {
  shell_state::moduleState().databases = {"stale"};
  data::saveState("lastConnUri", "mongodb://x");
  onDisconnectPressed();
  EXPECT_TRUE(shell_state::moduleState().databases.empty());
  EXPECT_EQ(data::getState("lastConnUri"), "");
  EXPECT_TRUE(shown(shell().connectionsScreen));
}

TEST_F(SessionTest, DisconnectClosesAnOpenDocumentEditorAndDisposesIt) {
  rememberSession("shop", "orders");
  start();
  ASSERT_EQ(workspace::renderedDocumentCount(), 2);
  test_support::pressButton(probe::withText(workspace::documentCardAt(0), "Edit"));
  ASSERT_TRUE(document_editor::isDocumentEditorOpen());
  ASSERT_TRUE(shown(shell().documentEditorPanel));
  EXPECT_FALSE(shown(shell().contentPane));
  EXPECT_EQ(editor::zorva::editorModuleState().pollSlots.activeEditorCount(), 1);

  onDisconnectPressed();
  EXPECT_FALSE(document_editor::isDocumentEditorOpen());
  EXPECT_FALSE(shown(shell().documentEditorPanel));
  EXPECT_TRUE(ui::childrenOf(shell().documentEditorPanel).empty());
  EXPECT_TRUE(shown(shell().contentPane));
  EXPECT_EQ(editor::zorva::editorModuleState().pollSlots.activeEditorCount(), 0);
}

// Disconnect, closing the window and Quit would drop an edited document: each asks first, and
// Cancel leaves everything as it was.
TEST_F(SessionTest, DisconnectCloseAndQuitAskBeforeTheEditsAreLost) {
  rememberSession("shop", "orders");
  start();
  window_->show();
  test_support::pressButton(probe::withText(workspace::documentCardAt(0), "Edit"));
  ASSERT_TRUE(document_editor::isDocumentEditorOpen());
  document_editor::openDocumentEditorWidget()->setContent(R"({"item": "pens"})");
  std::vector<std::string> asked;
  bool discard = false;
  ui::answerQuestionsWith([&](const ui::Question& question) {
    asked.push_back(question.text);
    return discard;
  });

  test_support::pressButton(shell().disconnectButton);
  EXPECT_FALSE(window_->close());
  QTimer::singleShot(0, [] { QCoreApplication::quit(); });
  QTimer stop;  // ends the loop when the quit did not
  stop.setSingleShot(true);
  QObject::connect(&stop, &QTimer::timeout, [] { QCoreApplication::exit(7); });
  stop.start(200);
  EXPECT_EQ(QApplication::exec(), 7);

  EXPECT_EQ(asked, std::vector<std::string>(3, "Discard the changes to this document?"));
  EXPECT_TRUE(window_->isVisible());
  EXPECT_TRUE(services::serviceState().mongoClient);
  EXPECT_TRUE(shown(shell().workspaceScreen));
  EXPECT_TRUE(document_editor::isDocumentEditorOpen());
  EXPECT_EQ(document_editor::openDocumentEditorWidget()->content(), R"({"item": "pens"})");
  EXPECT_EQ(data::getState("lastConnUri"), "mongodb://127.0.0.1:1/?serverSelectionTimeoutMS=200");

  discard = true;
  test_support::pressButton(shell().disconnectButton);
  EXPECT_EQ(asked.size(), 4u);
  EXPECT_FALSE(services::serviceState().mongoClient);
  EXPECT_TRUE(shown(shell().connectionsScreen));
  EXPECT_FALSE(document_editor::isDocumentEditorOpen());
  // Nothing is left to lose: the window closes without a word.
  EXPECT_TRUE(window_->close());
  EXPECT_EQ(asked.size(), 4u);
}

// On a handset the explorer takes the whole body; hiding it again brings back what it covered.
TEST_F(SessionTest, OnAHandsetTheExplorerTogglesBackToTheOpenDocument) {
  rememberSession("shop", "orders");
  start(2);
  onExplorerTogglePressed();  // the restore left the explorer shown
  ASSERT_TRUE(shown(shell().contentPane));
  test_support::pressButton(probe::withText(workspace::documentCardAt(0), "Edit"));
  ASSERT_TRUE(shown(shell().documentEditorPanel));

  onExplorerTogglePressed();
  EXPECT_TRUE(shown(shell().explorerPane));
  EXPECT_FALSE(shown(shell().documentEditorPanel));
  EXPECT_FALSE(shown(shell().contentPane));
  onExplorerTogglePressed();
  EXPECT_TRUE(shown(shell().documentEditorPanel));
  EXPECT_FALSE(shown(shell().contentPane));
  EXPECT_TRUE(document_editor::isDocumentEditorOpen());

  // Once the document is closed, the explorer gives way to the results again.
  document_editor::onBackToResultsPressed();
  onExplorerTogglePressed();
  onExplorerTogglePressed();
  EXPECT_TRUE(shown(shell().contentPane));
  EXPECT_FALSE(shown(shell().documentEditorPanel));
}

}  // namespace
}  // namespace zanfo::app
