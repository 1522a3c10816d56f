#include <gmock/gmock.h>

#include <algorithm>
#include <optional>
#include <span>

#include "base/ascii_case.h"
#include "connect_fixture.h"
#include "data/connection_store/app_state.h"
#include "data/connection_store/saved_connections.h"
#include "data/connection_store/store_database.h"
#include "platform/mongo/driver_log.h"
#include "platform/mongo/uri_parsing.h"
#include "runtime/run_loop.h"
#include "screens/connections/connect_handler.h"
#include "screens/connections/connection_refusal.h"
#include "screens/connections/connection_string.h"
#include "screens/connections/connection_string_doubts.h"
#include "screens/connections/load_connections.h"
#include "screens/connections/status_line.h"
#include "services/service_state.h"
#include "shell_state/module_state.h"
#include "store_reading.h"
#include "support/logged_lines.h"
#include "support/store_writes_refused.h"
#include "support/ui_input.h"
#include "ui/sizing.h"
#include "ui/stacks.h"
#include "ui/text.h"
#include "widget_probe.h"
#include "wire_server.h"

namespace zanfo::connections {
namespace {

using probe::rgba;
using ::testing::HasSubstr;

class Connect : public ConnectFixture {};

TEST_F(Connect, SuccessRemembersTheConnectionAndOpensTheWorkspace) {
  const std::string id = storeConnection("Local test", "127.0.0.1", server_.port(), "");
  keychain_->write("zanfo-conn-" + id, server_.uri());
  startScreens();

  pressConnectOf("Local test");

  ASSERT_FALSE(titlesDuringWait_.empty());
  EXPECT_EQ(titlesDuringWait_.front(), "Local test \xE2\x80\x94 connecting...");
  EXPECT_EQ(statusDuringWait_.front(), "Connecting...");
  EXPECT_EQ(ui::textOf(title_), "Local test");
  EXPECT_FALSE(statusShown());
  EXPECT_EQ(shell_state::moduleState().connectedName, "Local test");
  EXPECT_EQ(ui::textOf(workspaceTitle_), "Local test");
  EXPECT_EQ(data::getState("lastConnId"), id);
  EXPECT_EQ(data::getState("lastConnUri"), server_.uri());
  EXPECT_EQ(data::getState("lastConnName"), "Local test");
  EXPECT_EQ(shownScreens_,
            std::vector<shell_state::ScreenIndex>{shell_state::ScreenIndex::Workspace});
  EXPECT_EQ(loadDatabasesCalls_, 1);
  EXPECT_EQ(showExplorerCalls_, 0) << "only a handset shows the explorer here";
  EXPECT_EQ(services::serviceState().connectedUri, server_.uri());
  EXPECT_NE(services::serviceState().mongoClient, nullptr);
}

TEST_F(Connect, EmptyConnectionStringConnectsWithHostAndPort) {
  storeConnection("", "127.0.0.1", server_.port(), "");
  startScreens();
  pressConnectOf("Untitled");
  const std::string expected = "mongodb://127.0.0.1:" + std::to_string(server_.port());
  EXPECT_EQ(data::getState("lastConnUri"), expected);
  EXPECT_EQ(services::serviceState().connectedUri, expected);
  EXPECT_EQ(shell_state::moduleState().connectedName, "Untitled") << "the name the list loaded";
  EXPECT_EQ(ui::textOf(title_), "Untitled");
}

// No word of the program's, the driver's or the server's holds a secret of a string the driver
// reads, so a refused login shows its words as they are, whatever the password: a common word,
// one of the message's own words, a letter, an encoded blank.
TEST_F(Connect, ARefusedLoginShowsItsWordsWithNoBullet) {
  for (const std::string password : {"database", "Failed", "failed", "e", "%20", "List"}) {
    SCOPED_TRACE(password);
    usePlatform(4);
    storeConnection("Weak", "127.0.0.1", server_.port(),
                    "mongodb://u:" + password + "@127.0.0.1:" + std::to_string(server_.port()) +
                        "/?serverSelectionTimeoutMS=2000");
    startScreens();
    pressConnectOf("Weak");
    EXPECT_EQ(statusText().rfind("Connection failed: ", 0), 0u) << statusText();
    EXPECT_NE(statusText().find("uthentication failed"), std::string::npos) << statusText();
    EXPECT_EQ(statusText().find(kBullets), std::string::npos) << statusText();
    for (const auto& earlier : data::getAllConnections())
      data::deleteConnection(earlier.id);
  }
}

TEST_F(Connect, FailureShowsThisAttemptsMessageAndStoresNothing) {
  data::saveState("lastConnId", "before");
  data::saveState("lastConnUri", "mongodb://before:1");
  data::saveState("lastConnName", "Before");
  server_.failCommand("listDatabases", 13, "not authorized on admin", 1);
  const std::string id = storeConnection("Flaky", "127.0.0.1", server_.port(), server_.uri());
  (void)id;
  startScreens();

  pressConnectOf("Flaky");
  EXPECT_TRUE(statusShown());
  EXPECT_EQ(statusText().rfind("Connection failed: ", 0), 0u) << statusText();
  EXPECT_NE(statusText().find("not authorized on admin"), std::string::npos) << statusText();
  EXPECT_EQ(probe::textColor(statusLabel()), rgba(0.91, 0.341, 0.165));
  EXPECT_EQ(ui::textOf(title_), "Flaky");
  const std::string firstMessage = statusText();

  // A second attempt with another cause shows its own message.
  server_.failCommand("listDatabases", 8000, "the second cause", 1);
  pressConnectOf("Flaky");
  EXPECT_NE(statusText(), firstMessage);
  EXPECT_NE(statusText().find("the second cause"), std::string::npos) << statusText();

  EXPECT_EQ(data::getState("lastConnId"), "before");
  EXPECT_EQ(data::getState("lastConnUri"), "mongodb://before:1");
  EXPECT_EQ(data::getState("lastConnName"), "Before");
  EXPECT_TRUE(shownScreens_.empty());
  EXPECT_EQ(loadDatabasesCalls_, 0);
  EXPECT_EQ(shell_state::moduleState().connectedName, "");
}

TEST_F(Connect, CredentialsStayOutOfTheStateTitlesAndStatusLine) {
  // The test server refuses every login, so the failure path shows the masked texts too.
  const std::string full = "mongodb://alice:hunter2@127.0.0.1:" + std::to_string(server_.port()) +
                           "/?serverSelectionTimeoutMS=2000";
  const std::string id =
      storeConnection("mongodb://alice:hunter2@prod", "127.0.0.1", server_.port(),
                      "mongodb://alice@127.0.0.1:" + std::to_string(server_.port()));
  keychain_->write("zanfo-conn-" + id, full);
  startScreens();

  pressConnectOf("mongodb://alice:hunter2@prod");
  EXPECT_EQ(titlesDuringWait_.at(0),
            std::string("mongodb://alice:") + kBullets + "@prod \xE2\x80\x94 connecting...");
  EXPECT_EQ(ui::textOf(title_), std::string("mongodb://alice:") + kBullets + "@prod");
  EXPECT_EQ(statusText().rfind("Connection failed: ", 0), 0u) << statusText();
  EXPECT_EQ(statusText().find("hunter2"), std::string::npos) << statusText();
  EXPECT_EQ(server_.commandCount("saslStart") + server_.commandCount("authenticate") > 0, true)
      << "the full string from the keychain was used";
}

// Strings saved before Save refused them.
TEST_F(Connect, StringsSaveRefusesFailBeforeAnythingIsSent) {
  data::saveState("lastConnUri", "mongodb://before:1");
  const std::string port = std::to_string(server_.port());
  struct Case {
    std::string full;
    std::string message;
    std::vector<std::string> secretPieces;
  };
  const Case cases[] = {
      // The driver would cut the password at its first "@" and look for the host "yx8c".
      {"mongodb://alice:Zq9aB@Yx8c/Wv7d@127.0.0.1:" + port + "/",
       std::string(kAtThatCouldEndAPassword),
       {"Zq9aB", "Yx8c", "Wv7d"}},
      {"MONGODB://ALICE:QR5TU@MN3PK?LO2JH@127.0.0.1:" + port + "/",
       std::string(kAtThatCouldEndAPassword) +
           R"(; the options need a "/" before their "?": the driver reads them as part of the host list without it)",
       {"QR5TU", "MN3PK", "LO2JH"}},
      {"mongodb://bob:p@ssW0rdXq@127.0.0.1:" + port + "/?serverSelectionTimeoutMS=500",
       std::string(kAtThatCouldEndAPassword),
       {"ssW0rdXq"}},
      // The driver would end the value at the raw "&" and read the rest as an option, or refuse
      // a rest without "=".
      {"mongodb://127.0.0.1:" + port + "/?proxyPassword=Qv7Rt&Y5ecret=Zz9q",
       R"(The value of proxyPassword holds a raw "&" before a part that the driver would read as an option: write & as %26 if that part belongs to proxyPassword, or put that option before proxyPassword)",
       {"Qv7Rt", "Y5ecret", "Zz9q"}},
      {"mongodb://127.0.0.1:" + port + "/?PROXYPASSWORD=ZQ9A&YX8B&w=1",
       R"(The value of PROXYPASSWORD holds a raw "&" before a part without "=", which the driver refuses: write & as %26 if that part belongs to PROXYPASSWORD, or write that option with its "=" before PROXYPASSWORD)",
       {"ZQ9A", "YX8B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full);
    const std::string id =
        storeConnection("Raw", "127.0.0.1", server_.port(), stripPassword(c.full));
    keychain_->write("zanfo-conn-" + id, c.full);
    startScreens();
    expectRefusedBeforeSending("Raw", c.message, c.secretPieces);
    data::deleteConnection(id);
  }
}

// What Save keeps as given but the driver cannot use fails at Connect, before anything is sent,
// in words that hold no piece of a secret.
TEST_F(Connect, StringsSaveKeptThatTheDriverCannotUseFailBeforeAnythingIsSent) {
  data::saveState("lastConnUri", "mongodb://before:1");
  const std::string port = std::to_string(server_.port());
  const std::string proxyWords =
      "This build's MongoDB driver cannot connect through a proxy (proxyHost, proxyPort, "
      "proxyUsername, proxyPassword); remove the proxy options to connect directly";
  struct Case {
    FormInput input;
    std::string message;
    std::vector<std::string> secretPieces;
  };
  const Case cases[] = {
      {{"", "127.0.0.1", "0", "u", "pw5Zq9", ""},
       "The port must be a number from 1 to 65535",
       {"pw5Zq9"}},
      {{"", "", "", "", "", "mongodb://u:pw5Zq9@127.0.0.1:99999/"},
       "The port must be a number from 1 to 65535",
       {"pw5Zq9"}},
      // An address that no "]" closes writes no port: the driver's words say what is wrong.
      {{"", "", "", "", "", "mongodb://user:pw5Zq9@[::1/"},
       "Failed to parse URI: Invalid host string in URI",
       {"pw5Zq9"}},
      {{"", "", "", "", "", "alice:S3cretQz@127.0.0.1:" + port},
       "Failed to parse URI: Invalid URI Schema, expecting 'mongodb://' or 'mongodb+srv://'",
       {"S3cretQz"}},
      {{"", "", "", "", "",
        "mongodb://u:pw5Zq9@127.0.0.1:" + port +
            "/?authMechanism=GSSAPI&authMechanismProperties=SERVICE_NAME:mon&go"},
       R"(The value of authMechanismProperties holds a raw "&" before a part without "=", which the driver refuses: write & as %26 if that part belongs to authMechanismProperties, or write that option with its "=" before authMechanismProperties)",
       {"pw5Zq9"}},
      {{"", "", "", "", "", "mongodb://u:pw5Zq9@127.0.0.1:" + port + "/?tls=maybe"},
       std::string(R"(Failed to parse URI: Unsupported value for ")") + kBullets + R"(": ")" +
           kBullets + "\"",
       {"pw5Zq9"}},
      {{"", "", "", "", "",
        "mongodb://127.0.0.1:" + port +
            "/?tlsCertificateKeyFilePassword=Zq9a&sslClientCertificateKeyPassword=Yx8b"},
       std::string("Failed to parse URI: Deprecated option '") + kBullets +
           "' conflicts with canonical name '" + kBullets + "'",
       {"Zq9a", "Yx8b"}},
      // libmongoc would ignore the proxy and connect to the server directly.
      {{"", "", "", "", "",
        "mongodb://u:pw5Zq9@127.0.0.1:" + port +
            "/?proxyHost=127.0.0.1&proxyPort=1&proxyUsername=pu&proxyPassword=Pr0xyQ"},
       proxyWords,
       {"pw5Zq9", "Pr0xyQ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.connectionString + " port " + c.input.port);
    for (const auto& earlier : data::getAllConnections())
      data::deleteConnection(earlier.id);
    startScreens();
    saveWith(c.input);
    ASSERT_EQ(data::getAllConnections().size(), 1u) << statusText();
    expectRefusedBeforeSending("Untitled", c.message, c.secretPieces);
  }
}

// Saved through the form, each row is kept as given, with nothing of a secret in the store file,
// on the card or in the status line; the record's port is the port text as written. What the
// driver refuses, or would misread, fails at Connect before anything is sent, in words that hold
// nothing of a secret.
TEST_F(Connect, SavedStringsKeepNoSecretInClearAndFailAtConnectBeforeSending) {
  data::saveState("lastConnUri", "mongodb://before:1");
  const std::string port = std::to_string(server_.port());
  struct Case {
    FormInput input;
    std::string host;
    std::int64_t recordPort;
    std::string stored;                  // the record's string
    std::string shown;                   // the card's second line
    std::optional<std::string> refusal;  // at Connect; nothing: the driver reads the string
    std::vector<std::string> secretPieces = {};
  };
  // A database name the driver refuses, and a password with a raw ":": in a string the driver
  // refuses, a secret can stand where the program sees something else.
  const std::string badDatabase = "mongodb://jdoe:S3cretQz@127.0.0.1:" + port + "/db.x";
  const std::string colonPassword = "mongodb://alice:7Hun:ter2@127.0.0.1:" + port + "/admin";
  const std::string directOption = "mongodb://127.0.0.1:" + port + "?directConnection=true";
  const std::string rawAtUser = "mongodb://alice@corp@127.0.0.1:" + port + "/";
  const Case cases[] = {
      {{"", "fh", "4444", "", "", badDatabase},
       "fh",
       4444,
       "",
       kBullets,
       "Failed to parse URI: Invalid database name in URI",
       {"jdoe", "S3cretQz"}},
      {{"", "", "", "", "", colonPassword},
       "localhost",
       27017,
       "",
       kBullets,
       std::string(R"(Failed to parse URI: Password ")") + kBullets +
           R"(" must not have unescaped chars. Percent-encode username and password according to RFC 3986)",
       {"7Hun", "ter2"}},
      // No secret in either: kept as given, refused at Connect in the words the driver's misreading
      // takes. The first is refused by the driver, so it is kept in the keychain alone.
      {{"", "", "", "", "", directOption},
       "localhost",
       27017,
       "",
       kBullets,
       R"(The options need a "/" before their "?": the driver reads them as part of the host list without it)"},
      {{"", "", "", "", "", rawAtUser},
       "127.0.0.1",
       server_.port(),
       rawAtUser,
       rawAtUser,
       R"(The user name holds a raw "@": write it as %40)"},
      // An address in brackets without a port is the record's host, with the port of the form;
      // the record keeps a port only where the port text is a whole number: "12ab" is not (the
      // driver reads 12 from it).
      {{"", "", "", "", "", "mongodb://[::1]/"},
       "[::1]",
       27017,
       "mongodb://[::1]/",
       "mongodb://[::1]/",
       std::nullopt},
      // The driver refuses a port out of range: the keychain alone keeps the string.
      {{"", "127.0.0.1", "99999", "", "", ""},
       "127.0.0.1",
       99999,
       "",
       kBullets,
       "The port must be a number from 1 to 65535"},
      {{"", "127.0.0.1", "12ab", "", "", ""},
       "127.0.0.1",
       27017,
       "mongodb://127.0.0.1:12ab",
       "mongodb://127.0.0.1:12ab",
       std::nullopt},
  };
  for (const Case& c : cases) {
    const std::string full =
        composeConnectionString(c.input.connectionString, c.input.host, c.input.port, "", "");
    SCOPED_TRACE(full);
    for (const auto& earlier : data::getAllConnections())
      data::deleteConnection(earlier.id);
    startScreens();
    saveWith(c.input);
    EXPECT_FALSE(statusShown()) << statusText();
    const auto records = data::getAllConnections();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].host, c.host);
    EXPECT_EQ(records[0].port, c.recordPort);
    EXPECT_EQ(records[0].connectionString, c.stored);
    EXPECT_EQ(keychain_->items().at("zanfo-conn-" + records[0].id), full);
    ASSERT_EQ(cards().size(), 1u);
    EXPECT_EQ(probe::allWithText(cards()[0], c.shown).size(), 1u) << cardTexts(cards());
    const std::string stored = storeContents();
    const std::string shown = cardTexts(cards());
    for (const std::string& piece : c.secretPieces) {
      EXPECT_EQ(stored.find(asciiLowered(piece)), std::string::npos) << piece;
      EXPECT_EQ(shown.find(asciiLowered(piece)), std::string::npos) << piece;
    }
    if (c.refusal) expectRefusedBeforeSending("Untitled", *c.refusal, c.secretPieces);
  }
}

// Strings whose text reads two ways: an "@" that could end a password where the driver ends
// none, a "?" then "=" in the user information, a secret option where the driver reads no
// option. Save refuses those that could hold a secret and keeps the rest in the keychain alone;
// nothing of them is stored or shown, and Connect refuses each one, also as an earlier build
// saved it, before anything is looked up or sent. The same strings written percent-encoded are
// saved and sent.
TEST_F(Connect, StringsThatReadTwoWaysAreNeitherKeptInClearNorSent) {
  data::saveState("lastConnUri", "mongodb://before:1");
  const std::string server = "127.0.0.1:" + std::to_string(server_.port());
  const std::string at(kAtThatCouldEndAPassword);
  const std::string question(kQuestionMarkInThePassword);
  const std::string userAt(kAtInTheUserName);
  const std::string andNeedASlash =
      "; the options need a \"/\" before their \"?\": the driver reads them as part of the host "
      "list without it";
  const std::string readAsUserInformation(kOptionsReadAsUserInformation);
  const std::string andAt = "; in the string so written, t" + at.substr(1);
  const std::string andNeedASlashBeforeTheServiceName =
      "; t" + std::string(kOptionsInTheServiceName).substr(1);
  const std::string proxyPasswordInADatabase =
      R"(The option proxyPassword is written where the driver reads no option: options go after a "?" behind the "/", separated by "&"; where it belongs to a name, write its "=" as %3D)";
  const auto insideAnOption = [](const std::string& name) {
    return "The option " + name +
           R"( is written inside another option, where the driver does not read it: options are separated by "&"; where it belongs to a value, write its "=" as %3D)";
  };
  const std::string propertiesInADatabase =
      R"(The option authMechanismProperties is written where the driver reads no option: options go after a "?" behind the "/", separated by "&"; where it belongs to a name, write its "=" as %3D)";
  const std::string tokenInAProperty =
      R"(The property AWS_SESSION_TOKEN is written inside another property of authMechanismProperties, where the driver does not read it: properties are separated by ",", and the value of a property that holds a ":" runs to the end, so write the token first)";
  const auto backslashBefore = [](const std::string& c, const std::string& encoded) {
    return R"(The string holds a raw "\" before ")" + c +
           R"(", which makes the driver read that ")" + c +
           R"(" as part of a name: write the "\" as %5C, or, where the ")" + c +
           R"(" belongs to the name, write "\)" + c + R"(" as )" + encoded;
  };
  const SavedString cases[] = {
      {"mongodb://root:p@ss/word@mongo:27017", at, "", kBullets, at, {"p@ss", "ss/word"}},
      {"mongodb://admin:1234/?Secr3tPart=5678@mongo:27017",
       at,
       "",
       kBullets,
       at,
       {"1234", "Secr3tPart", "5678"}},
      {"mongodb://admin:9Lives/Cat?x=y@localhost", at, "", kBullets, at, {"9Lives", "Cat?x"}},
      {"mongodb://root:1234/abcd?appName=zz@mongo:27017", at, "", kBullets, at, {"abcd"}},
      {"mongodb+srv://dave:@a?b=S3cretZq@c0.cluster.example/",
       at,
       "",
       kBullets,
       at + andNeedASlashBeforeTheServiceName,
       {"S3cretZq"}},
      {"mongodb://u:p@h/db&proxyPassword=k3yZq",
       proxyPasswordInADatabase,
       "",
       kBullets,
       proxyPasswordInADatabase,
       {"k3yZq"}},
      // A secret's name stuck to the text before it by any byte but "&", or inside another
      // property: the driver would send the secret as another value.
      {"mongodb://" + server + "/?appName=a?tlsCertificateKeyFilePassword=S3cret99",
       insideAnOption("tlsCertificateKeyFilePassword"),
       "",
       kBullets,
       insideAnOption("tlsCertificateKeyFilePassword"),
       {"S3cret99"}},
      {"mongodb://u:Pw5Zq9@" + server + "/?authSource=admin?proxyPassword=S3cret99",
       insideAnOption("proxyPassword"),
       "",
       kBullets,
       insideAnOption("proxyPassword"),
       {"S3cret99", "Pw5Zq9"}},
      {"mongodb://" + server + "/?appName=a;tlsCertificateKeyFilePassword=S3cret99",
       insideAnOption("tlsCertificateKeyFilePassword"),
       "",
       kBullets,
       insideAnOption("tlsCertificateKeyFilePassword"),
       {"S3cret99"}},
      {"mongodb://" + server + "/db#proxyPassword=S3cret99",
       proxyPasswordInADatabase,
       "",
       kBullets,
       proxyPasswordInADatabase,
       {"S3cret99"}},
      {"mongodb://" + server +
           "/db#authMechanismProperties=AWS_SESSION_TOKEN:S3cret99?authMechanism=MONGODB-AWS",
       propertiesInADatabase,
       "",
       kBullets,
       propertiesInADatabase,
       {"S3cret99"}},
      {"mongodb://" + server +
           "/?authMechanism=MONGODB-AWS&authMechanismProperties=SERVICE_NAME:x?AWS_SESSION_TOKEN:"
           "T0k99x",
       tokenInAProperty,
       "",
       kBullets,
       tokenInAProperty,
       {"T0k99x"}},
      // A raw "\" that moves where a part ends, and a ":" inside a "[" that no "]" closes.
      {"mongodb://corp\\:S3cret99@" + server + "/",
       backslashBefore(":", "%3A"),
       "",
       kBullets,
       backslashBefore(":", "%3A"),
       {"S3cret99"}},
      {"mongodb://u:S3cret99\\@" + server + "/",
       backslashBefore("@", "%40"),
       "",
       kBullets,
       backslashBefore("@", "%40"),
       {"S3cret99"}},
      {"mongodb://[root:1234/abcd@" + server, at, "", kBullets, at, {"1234", "abcd"}},
      {"mongodb://root:Pa55?w=rd@" + server + "/", question, "", kBullets, question, {"Pa55"}},
      {"mongodb://alice:S3cr3tPw@" + server + "/team@2024", at, "", kBullets, at, {"S3cr3tPw"}},
      {"mongodb://CORP/jdoe:S3cretQz@" + server + "/", at, "", kBullets, at, {"jdoe", "S3cretQz"}},
      {"mongodb://alice:7Hunter2/x@" + server + "/admin", at, "", kBullets, at, {"7Hunter2"}},
      {"mongodb://h?tlsCertificateKeyFilePassword=p0ss@" + server,
       readAsUserInformation,
       "",
       kBullets,
       readAsUserInformation,
       {"p0ss"}},
      // With the "/" the words ask for, the "@" behind the port could end a password: the words
      // say so at once, of the string so written.
      {"mongodb://localhost:27017?tlsCertificateKeyFilePassword=p0ss@" + server,
       readAsUserInformation + andAt,
       "",
       kBullets,
       readAsUserInformation + andAt,
       {"27017?tls", "p0ss"}},
      // No secret in it: kept whole in the keychain, as every string the driver refuses that
      // holds "@" or "=".
      {"mongodb://u@h?appName=x@y",
       std::nullopt,
       "",
       kBullets,
       userAt + andNeedASlash,
       {"appName"}},
      // Written percent-encoded, as the form writes them: saved, and sent.
      {"mongodb://alice:S3cr3tPw@" + server + "/team%402024",
       std::nullopt,
       "mongodb://alice@" + server + "/team%402024",
       "mongodb://alice:" + std::string(kBullets) + "@" + server + "/team%402024",
       std::nullopt,
       {"S3cr3tPw"}},
      {"mongodb://u:a%3Fb%3Dcd@" + server,
       std::nullopt,
       "mongodb://u@" + server,
       "mongodb://u:" + std::string(kBullets) + "@" + server,
       std::nullopt,
       {"a%3Fb", "a?b=cd"}},
      {"mongodb://corp%5C:S3cret99@" + server + "/",
       std::nullopt,
       "mongodb://corp%5C@" + server + "/",
       "mongodb://corp%5C:" + std::string(kBullets) + "@" + server + "/",
       std::nullopt,
       {"S3cret99"}},

  };
  for (const SavedString& c : cases) {
    SCOPED_TRACE(c.full);
    expectSavedAndConnected(c);
    if (!c.connectRefusal) {
      EXPECT_GT(server_.commandCount("saslStart") + server_.commandCount("authenticate"), 0)
          << statusText();
    }
  }
}

// A connection whose string lives in the keychain alone was given no host and port of the
// user's: when the keychain cannot give its string, its card says so instead of an address, and
// Connect refuses at once, sending nothing, also for such a record of an earlier release's store,
// and also where that store cannot be written to mark it. The words tell a keychain that cannot
// be read from one that holds no item for the connection.
TEST_F(Connect, AConnectionKeptInTheKeychainAloneNeverConnectsWithoutIt) {
  data::saveState("lastConnUri", "mongodb://before:1");
  const std::string port = std::to_string(server_.port());
  // The fields name the test server: a fallback to them would reach it.
  saveWith(
      {"Domain", "127.0.0.1", port, "", "", "mongodb://jdoe:S3cretQz@127.0.0.1:" + port + "/db.x"});
  ASSERT_FALSE(statusShown()) << statusText();
  ASSERT_EQ(data::getAllConnections().size(), 1u);
  EXPECT_TRUE(data::connectionStringInKeychainOnly(data::getAllConnections()[0]));
  storeConnection("Earlier", "127.0.0.1", server_.port(), "");

  for (const bool writable : {true, false}) {
    SCOPED_TRACE(writable ? "a store that can be written" : "a store that cannot be written");
    // An earlier release's store marked nothing: its record without a string is such a record.
    ASSERT_TRUE(data::getDb().run(
        "UPDATE connections SET use_connection_string = 0 WHERE name = 'Earlier'"));
    ASSERT_TRUE(data::getDb().run("PRAGMA user_version = 0"));
    data::closeStore();
    std::optional<testsupport::StoreWritesRefused> refused;
    if (!writable) {
      refused.emplace(data::storeFile());
      ASSERT_TRUE(refused->inForce());
    }

    keychain_->failWith("the collection is locked");
    startScreens();
    ASSERT_EQ(cards().size(), 2u);
    for (const char* name : {"Domain", "Earlier"}) {
      SCOPED_TRACE(name);
      const auto& names = shell_state::moduleState().connectionNames;
      const std::size_t at =
          static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
      ASSERT_LT(at, cards().size());
      EXPECT_EQ(probe::allWithText(cards()[at], std::string(kKeychainUnreadCard)).size(), 1u)
          << cardTexts(cards());
      EXPECT_EQ(cardTexts({cards()[at]}).find("127.0.0.1"), std::string::npos);
      expectRefusedBeforeSending(name, std::string(kKeychainUnread), {"S3cretQz", "jdoe"});
    }

    // With its keychain the connection's own string is read again; the keychain holds none for
    // the earlier record, and its card and Connect say so.
    keychain_->failWith(std::nullopt);
    startScreens();
    EXPECT_EQ(probe::allWithText(listBox(), kBullets).size(), 1u) << cardTexts(cards());
    EXPECT_EQ(probe::allWithText(listBox(), std::string(kKeychainItemMissingCard)).size(), 1u)
        << cardTexts(cards());
    EXPECT_EQ(cardTexts(cards()).find("127.0.0.1"), std::string::npos);
    expectRefusedBeforeSending("Earlier", std::string(kKeychainItemMissing), {});
  }
}

// Connect reads the card's keychain item when it connects: where the keychain could not be read
// when the list was loaded and can now, the same card connects with the string it gives, without
// a restart, and shows it; where the item was removed since, Connect says so, and the card too.
// Both for a string kept in the keychain alone and for one whose stored copy lacks its secret.
TEST_F(Connect, ReadsTheKeychainWhenItConnects) {
  data::saveState("lastConnUri", "mongodb://before:1");
  const std::string address =
      "127.0.0.1:" + std::to_string(server_.port()) + "/?serverSelectionTimeoutMS=2000";
  const std::string full = "mongodb://alice:Hunt3rQz@" + address;
  const std::string stored = "mongodb://alice@" + address;
  struct Case {
    const char* name;
    bool stringInKeychainOnly;
    bool secretsInKeychainOnly;
    std::string stored;
    std::string_view unread;
    std::string_view missing;
    std::string missingLine;
  };
  const Case cases[] = {
      {"a string kept in the keychain alone", true, false, "", kKeychainUnread,
       kKeychainItemMissing, std::string(kKeychainItemMissingCard)},
      {"a string whose stored copy lacks its secret", false, true, stored,
       kSecretsInAnUnreadKeychain, kSecretsMissingFromTheKeychain, stored},
  };
  const auto expectRefusedWith = [this](std::string_view words) {
    const int hellosBefore = helloCount();
    pressConnectOf("Later");
    EXPECT_EQ(statusText(), "Connection failed: " + std::string(words));
    EXPECT_TRUE(titlesDuringWait_.empty()) << "nothing was waited for";
    EXPECT_EQ(helloCount(), hellosBefore);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearSaved();
    data::RecordKeeping keeping;
    keeping.connectionStringInKeychainOnly = c.stringInKeychainOnly;
    keeping.secretsInTheKeychainOnly = c.secretsInKeychainOnly;
    const auto created =
        data::createConnection({"Later", "127.0.0.1", server_.port(), c.stored}, keeping, nullptr);
    ASSERT_TRUE(created.has_value());
    keychain_->write("zanfo-conn-" + created->id, full);
    keychain_->failNextReadsWith("the collection is locked", 2);  // the list's, then Connect's
    startScreens();
    expectRefusedWith(c.unread);

    // The keychain answers now: the password goes out (the test server refuses every login).
    const int signInsBefore = server_.commandCount("saslStart");
    pressConnectOf("Later");
    EXPECT_FALSE(titlesDuringWait_.empty()) << statusText();
    EXPECT_GT(server_.commandCount("saslStart"), signInsBefore) << statusText();
    EXPECT_EQ(statusText().rfind("Connection failed: ", 0), 0u) << statusText();
    EXPECT_EQ(statusText().find("Hunt3rQz"), std::string::npos);
    EXPECT_EQ(ui::textOf(addressLine_), "mongodb://alice:" + std::string(kBullets) + "@" + address);

    keychain_->remove("zanfo-conn-" + created->id);
    expectRefusedWith(c.missing);
    EXPECT_EQ(ui::textOf(addressLine_), c.missingLine);
  }
}

// A database name may hold an "@" written as %40: the driver reads user, password, host and
// database as written, and the string is sent.
TEST_F(Connect, AStringWhoseDatabaseNameHoldsAnEncodedAtIsSent) {
  const std::string full = "mongodb://alice:secret@127.0.0.1:" + std::to_string(server_.port()) +
                           "/team%402024?serverSelectionTimeoutMS=2000";
  const std::string id = storeConnection("Team", "127.0.0.1", server_.port(), stripPassword(full));
  keychain_->write("zanfo-conn-" + id, full);
  startScreens();
  pressConnectOf("Team");
  EXPECT_FALSE(titlesDuringWait_.empty()) << "the connect was waited for";
  EXPECT_GT(server_.commandCount("saslStart") + server_.commandCount("authenticate"), 0)
      << statusText();
}

// The driver is handed the string without the options it ignores: a string of thousands of them
// connects, with the options it reads among them, and the driver logs no line about one, as it
// does when it is handed such an option.
TEST_F(Connect, AStringOfManyOptionsTheDriverIgnoresConnectsWithoutALineAboutThem) {
  // The driver's lines are logged as it writes them while the test lasts.
  struct LinesAsWritten {
    LinesAsWritten() {
      platform::setDriverLogMask([](std::span<const std::string_view> lines, std::string_view) {
        return std::vector<std::string>(lines.begin(), lines.end());
      });
    }
    ~LinesAsWritten() { platform::setDriverLogMask(nullptr); }
  } const asWritten;
  const test_support::LoggedLines logged;
  std::string failure;
  ASSERT_TRUE(platform::parseConnectionString(server_.uri() + "&zanfoIgnored=1", failure));
  EXPECT_THAT(logged.all(), HasSubstr("Unsupported URI option \"zanfoignored\""));

  std::string full = server_.uri() + "&appName=ZanfoAmongThem";
  for (int i = 0; i < 3000; ++i)
    full += "&zanfoIgnored" + std::to_string(i) + "=" + std::to_string(i);
  full += "&w=majority";
  saveWith({"Many", "", "", "", "", full});
  ASSERT_FALSE(statusShown()) << statusText();
  const std::size_t linesBefore = logged.all().size();
  pressConnectOf("Many");
  EXPECT_FALSE(statusShown()) << statusText();
  EXPECT_NE(services::serviceState().mongoClient, nullptr);
  EXPECT_EQ(services::serviceState().connectedUri, full);
  EXPECT_THAT(server_.lastCommandJson("isMaster") + server_.lastCommandJson("hello"),
              HasSubstr("ZanfoAmongThem"));
  const std::string sinceConnect = logged.all().substr(linesBefore);
  std::size_t aboutAnIgnoredOption = 0;
  for (std::size_t at = sinceConnect.find("Unsupported URI option"); at != std::string::npos;
       at = sinceConnect.find("Unsupported URI option", at + 1)) {
    ++aboutAnIgnoredOption;
  }
  EXPECT_EQ(aboutAnIgnoredOption, 0u) << sinceConnect.substr(0, 300);
}

// A card saved from host and port before such ports were refused connects with neither.
TEST_F(Connect, AHostAndPortOutsideThePortRangeFailBeforeAnythingIsSent) {
  storeConnection("Old", "127.0.0.1", 99999, "");
  startScreens();
  pressConnectOf("Old");
  EXPECT_EQ(statusText(), "Connection failed: The port must be a number from 1 to 65535");
  EXPECT_TRUE(titlesDuringWait_.empty()) << "nothing was waited for";
  EXPECT_EQ(services::serviceState().mongoClient, nullptr);
}

// The test server refuses every login, so a connect that succeeds cannot carry a password;
// the keys it writes are checked here directly.
TEST_F(Connect, RememberedConnectionStringHasNoPasswordOutsideTheWebBuild) {
  rememberConnection("id1", "mongodb://alice:hunter2@h:1/?tlsCertificateKeyFilePassword=k", "N");
  EXPECT_EQ(data::getState("lastConnId"), "id1");
  EXPECT_EQ(data::getState("lastConnUri"), "mongodb://alice@h:1/?tls=true");
  EXPECT_EQ(data::getState("lastConnName"), "N");

  usePlatform(5);
  rememberConnection("id2", "mongodb://alice:hunter2@h:1", "W");
  EXPECT_EQ(data::getState("lastConnUri"), "mongodb://alice:hunter2@h:1")
      << "the web build has no keychain to reconnect from";
}

TEST_F(Connect, HandsetShowsTheExplorerOnlyWhenItIsHidden) {
  usePlatform(2);
  storeConnection("Phone", "127.0.0.1", server_.port(), server_.uri());
  startScreens();
  ASSERT_FALSE(shell_state::moduleState().explorerVisible);
  pressConnectOf("Phone");
  EXPECT_EQ(showExplorerCalls_, 1);

  pressConnectOf("Phone");  // the explorer is visible now
  EXPECT_EQ(showExplorerCalls_, 1);
}

// A TLS certificate key file that cannot be used ends Connect in words that say why, before any
// command is sent, and never with a question on a terminal; one that can be used is sent on.
TEST_F(Connect, AKeyFileThatCannotBeUsedFailsInWordsThatSayWhy) {
  const std::string fixtures = ZANFO_TLS_FIXTURES;
  const std::string tls = "mongodb://127.0.0.1:" + std::to_string(server_.port()) +
                          "/?serverSelectionTimeoutMS=1000&tls=true&tlsCertificateKeyFile=";
  const std::string encrypted = fixtures + "/encrypted_key.pem";
  const std::pair<std::string, std::string> cases[] = {
      {tls + encrypted, "the private key in the TLS certificate key file \"" + encrypted +
                            "\" is encrypted, and the string gives no "
                            "tlsCertificateKeyFilePassword to decrypt it"},
      {tls + encrypted + "&tlsCertificateKeyFilePassword=Wr0ngPass",
       "the private key in the TLS certificate key file \"" + encrypted +
           "\" could not be decrypted with the tlsCertificateKeyFilePassword given"},
      {tls + fixtures + "/encrypted_certificate.pem",
       "the TLS certificate key file \"" + fixtures +
           "/encrypted_certificate.pem\" holds an encrypted certificate, which the driver cannot "
           "read"},
      {tls + fixtures + "/missing.pem", "the TLS certificate key file \"" + fixtures +
                                            "/missing.pem\" holds no certificate that can be "
                                            "read: there is no such file"},
  };
  for (const auto& [uri, words] : cases) {
    SCOPED_TRACE(uri);
    clearSaved();
    startScreens();
    saveWith({"Keyed", "", "", "", "", uri});
    pressConnectOf("Keyed");
    EXPECT_EQ(statusText(), "Connection failed: Failed to connect: " + words);
    EXPECT_EQ(statusText().find("Wr0ngPass"), std::string::npos);
    EXPECT_EQ(helloCount(), 0);
    EXPECT_EQ(services::serviceState().mongoClient, nullptr);
  }
  // Keys that can be used go on to the server (which speaks no TLS).
  for (const std::string& usable : {tls + encrypted + "&tlsCertificateKeyFilePassword=K3yPass",
                                    tls + fixtures + "/plain_key.pem"}) {
    SCOPED_TRACE(usable);
    clearSaved();
    startScreens();
    saveWith({"Keyed", "", "", "", "", usable});
    pressConnectOf("Keyed");
    EXPECT_EQ(statusText().rfind("Connection failed: ", 0), 0u) << statusText();
    EXPECT_EQ(statusText().find("TLS certificate key file"), std::string::npos) << statusText();
  }
}

}  // namespace
}  // namespace zanfo::connections
