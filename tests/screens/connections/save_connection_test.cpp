#include "screens/connections/save_connection.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/ascii_case.h"
#include "data/connection_store/app_state.h"
#include "data/connection_store/saved_connections.h"
#include "data/connection_store/store_database.h"
#include "screen_fixture.h"
#include "screens/connections/connection_form.h"
#include "screens/connections/connection_string_doubts.h"
#include "screens/connections/connection_widgets.h"
#include "screens/connections/status_line.h"
#include "screens/workspace/connection_mask.h"
#include "shell_state/module_state.h"
#include "store_reading.h"
#include "support/ui_input.h"
#include "ui/sizing.h"
#include "ui/stacks.h"
#include "ui/text.h"
#include "widget_probe.h"

namespace zanfo::connections {
namespace {

// A connection string typed into its field, the other fields left empty.
FormInput given(std::string connectionString) {
  return {"", "", "", "", "", std::move(connectionString)};
}

class SaveConnection : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    startScreens();
  }

  static data::SavedConnection onlyRecord() {
    const auto all = data::getAllConnections();
    EXPECT_EQ(all.size(), 1u);
    return all.empty() ? data::SavedConnection{} : all.front();
  }

  std::string keychainItemOf(const std::string& id) const {
    const auto it = keychain_->items().find("zanfo-conn-" + id);
    return it == keychain_->items().end() ? "<none>" : it->second;
  }
};

// Nothing is refused that the driver would not misread so that a secret went elsewhere: a string
// it refuses is kept as given and fails at Connect. The keychain holds the full string; the
// store, the status line and the cards hold no piece of a secret.
TEST_F(SaveConnection, ComposesStoresAndReadsBackHostAndPort) {
  struct Case {
    FormInput input;
    std::string name, host;
    std::int64_t port;
    std::string stored;  // the record's string: no secret
    std::string full;    // the keychain's
    std::vector<std::string> secretPieces = {};
  };
  const Case cases[] = {
      {{},
       "Untitled",
       "localhost",
       27017,
       "mongodb://localhost:27017",
       "mongodb://localhost:27017"},
      {{"Dev", "db.example", "28000", "alice", "", ""},
       "Dev",
       "db.example",
       28000,
       "mongodb://db.example:28000",
       "mongodb://db.example:28000"},
      {{"", "", "", "", "lonely-password", ""},
       "Untitled",
       "localhost",
       27017,
       "mongodb://localhost:27017",
       "mongodb://localhost:27017"},
      {{"Creds", "h.example", "27018", "al ice", "p@ss:w/rd", ""},
       "Creds",
       "h.example",
       27018,
       "mongodb://al%20ice@h.example:27018",
       "mongodb://al%20ice:p%40ss%3Aw%2Frd@h.example:27018",
       {"p%40ss%3aw%2frd", "p@ss:w/rd"}},
      {{"", "h", "65535", "", "", ""},
       "Untitled",
       "h",
       65535,
       "mongodb://h:65535",
       "mongodb://h:65535"},
      // A port the driver reads none from gives 27017; the string keeps the port text, and, as
      // the driver refuses it, lives in the keychain alone.
      {{"", "h", "0", "", "", ""}, "Untitled", "h", 27017, "", "mongodb://h:0"},
      {{"", "h", "-3", "", "", ""}, "Untitled", "h", 27017, "", "mongodb://h:-3"},
      {{"", "h", "abc", "", "", ""}, "Untitled", "h", 27017, "", "mongodb://h:abc"},
      // The port as written; the driver refuses it, so the string is its own secret.
      {{"", "h.example", "99999", "u", "pw5Zq9", ""},
       "Untitled",
       "h.example",
       99999,
       "",
       "mongodb://u:pw5Zq9@h.example:99999",
       {"pw5Zq9"}},
      // A text without "://" keeps the fields' host and port; the driver reads no part of it,
      // so the keychain alone keeps it.
      {{"", "fh", "4444", "", "", "no scheme here"}, "Untitled", "fh", 4444, "", "no scheme here"},
      // Where a secret could stand anywhere, the keychain alone keeps the text.
      {{"", "fh", "4444", "", "", "alice:S3cretQz@db.example"},
       "Untitled",
       "fh",
       4444,
       "",
       "alice:S3cretQz@db.example",
       {"S3cretQz"}},
      {given("mongodb:/bob:Pa55-W0rd@h.example/?tlsCertificateKeyFilePassword=K3yQ7"),
       "Untitled",
       "localhost",
       27017,
       "",
       "mongodb:/bob:Pa55-W0rd@h.example/?tlsCertificateKeyFilePassword=K3yQ7",
       {"Pa55-W0rd", "K3yQ7"}},
      // Strings the driver refuses that hold "@" or "=": the keychain alone keeps them, and the
      // record takes the fields' host and port.
      {given("mongodb://u:pw5Zq9@h/"
             "?authMechanism=GSSAPI&authMechanismProperties=SERVICE_NAME:mon&go"),
       "Untitled",
       "localhost",
       27017,
       "",
       "mongodb://u:pw5Zq9@h/?authMechanism=GSSAPI&authMechanismProperties=SERVICE_NAME:mon&go",
       {"pw5Zq9"}},
      {{"", "fh", "8", "", "", "mongodb://h:8/?appName=x&go"},
       "Untitled",
       "fh",
       8,
       "",
       "mongodb://h:8/?appName=x&go"},
      {given("mongodb+srv://u:pw5Zq9@c.example.com:27018/?tls=maybe"),
       "Untitled",
       "localhost",
       27017,
       "",
       "mongodb+srv://u:pw5Zq9@c.example.com:27018/?tls=maybe",
       {"pw5Zq9"}},
      {given("mongodb://u:S3c%zzret@h/"),
       "Untitled",
       "localhost",
       27017,
       "",
       "mongodb://u:S3c%zzret@h/",
       {"S3c%zzret"}},
      {given("mongodb://h/?tlsCertificateKeyFilePassword=K3yQ7&"
             "sslClientCertificateKeyPassword=Zq9aB"),
       "Untitled",
       "localhost",
       27017,
       "",
       "mongodb://h/?tlsCertificateKeyFilePassword=K3yQ7&sslClientCertificateKeyPassword=Zq9aB",
       {"K3yQ7", "Zq9aB"}},
      // So does a string the driver refuses without "@" or "=": a paste cut before its host holds
      // a password. The record takes the fields' host and port, none of the string's.
      {given("mongodb://h.example:99999/"), "Untitled", "localhost", 27017, "",
       "mongodb://h.example:99999/"},
      {given("mongodb://admin:S3cretPass"),
       "Untitled",
       "localhost",
       27017,
       "",
       "mongodb://admin:S3cretPass",
       {"S3cretPass"}},
      {given("mongodb://h3.example:27017/?tlsCertificateKeyFilePassword:Col9K3yQ"),
       "Untitled",
       "localhost",
       27017,
       "",
       "mongodb://h3.example:27017/?tlsCertificateKeyFilePassword:Col9K3yQ",
       {"Col9K3yQ", "h3.example"}},
      // The options the driver does not read: their values live in the keychain alone, and the
      // card shows their names with bullets.
      {given("mongodb://db.example.com:27017/?user=alice&password=Jdbc9PwQ"),
       "Untitled",
       "db.example.com",
       27017,
       "mongodb://db.example.com:27017/",
       "mongodb://db.example.com:27017/?user=alice&password=Jdbc9PwQ",
       {"Jdbc9PwQ", "alice"}},
      // Proxy options are kept; Connect says why it cannot use them.
      {given("mongodb://h:9/?proxyHost=p&proxyPort=1&proxyPassword=Pr0xyQ"),
       "Untitled",
       "h",
       9,
       "mongodb://h:9/?proxyHost=p&proxyPort=1",
       "mongodb://h:9/?proxyHost=p&proxyPort=1&proxyPassword=Pr0xyQ",
       {"Pr0xyQ"}},
      {{"Srv", "ignored", "29000", "x", "y", "mongodb+srv://u:pw@c0.cluster.example/app"},
       "Srv",
       "c0.cluster.example",
       29000,
       "mongodb+srv://u@c0.cluster.example/app",
       "mongodb+srv://u:pw@c0.cluster.example/app"},
      {{"", "", "", "", "", "mongodb://a:1,b:2,c:3/db"},
       "Untitled",
       "a:1,b:2,c",
       3,
       "mongodb://a:1,b:2,c:3/db",
       "mongodb://a:1,b:2,c:3/db"},
      {{"", "", "", "", "", "mongodb://[::1]:27019/admin"},
       "Untitled",
       "[::1]",
       27019,
       "mongodb://[::1]:27019/admin",
       "mongodb://[::1]:27019/admin"},
      // A password %-encoded as it must be: the host comes from behind the host's "@".
      {{"", "", "", "", "", "mongodb://u:p%40ss@real.example:5/db"},
       "Untitled",
       "real.example",
       5,
       "mongodb://u@real.example:5/db",
       "mongodb://u:p%40ss@real.example:5/db"},
      // An "@" after the host list where no password could end at it is no credential: the
      // string is stored as it is.
      {{"", "", "", "", "", "mongodb://h/db?appName=a@b"},
       "Untitled",
       "h",
       27017,
       "mongodb://h/db?appName=a@b",
       "mongodb://h/db?appName=a@b"},
      {{"", "", "", "", "", "mongodb://h/?tlsCertificateKeyFile=/k/me@corp.pem"},
       "Untitled",
       "h",
       27017,
       "mongodb://h/?tlsCertificateKeyFile=/k/me@corp.pem",
       "mongodb://h/?tlsCertificateKeyFile=/k/me@corp.pem"},
      // A database name may hold an "@" written as %40.
      {{"", "", "", "", "", "mongodb://alice:secret@db.example.com:27017/team%402024"},
       "Untitled",
       "db.example.com",
       27017,
       "mongodb://alice@db.example.com:27017/team%402024",
       "mongodb://alice:secret@db.example.com:27017/team%402024"},
      // A secret option goes whole, as the driver reads it (up to the next "&").
      {{"", "", "", "", "", "mongodb://h:2/?tls=true&tlsCertificateKeyFilePassword=k;x&w=1"},
       "Untitled",
       "h",
       2,
       "mongodb://h:2/?tls=true&w=1",
       "mongodb://h:2/?tls=true&tlsCertificateKeyFilePassword=k;x&w=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full);
    usePlatform(4);
    for (const auto& earlier : data::getAllConnections())
      data::deleteConnection(earlier.id);
    startScreens();
    saveWith(c.input);
    EXPECT_FALSE(statusShown()) << statusText();
    const data::SavedConnection record = onlyRecord();
    EXPECT_EQ(record.name, c.name);
    EXPECT_EQ(record.host, c.host);
    EXPECT_EQ(record.port, c.port);
    EXPECT_EQ(record.connectionString, c.stored);
    EXPECT_EQ(keychainItemOf(record.id), c.full);
    // Loading prefers the keychain, so connecting uses the full string.
    EXPECT_EQ(shell_state::moduleState().connectionUris, std::vector<std::string>{c.full});
    const std::string stored = storeContents();
    const std::string shown = cardTexts(cards());
    for (const std::string& piece : c.secretPieces) {
      EXPECT_EQ(stored.find(asciiLowered(piece)), std::string::npos) << piece;
      EXPECT_EQ(shown.find(asciiLowered(piece)), std::string::npos) << piece;
    }
  }
}

// A text that reads two ways could send a piece of a secret to another host or as another value:
// nothing is stored, and the words name what to write instead.
TEST_F(SaveConnection, StringsThatReadTwoWaysAreRefusedAndNothingIsStored) {
  struct Case {
    FormInput input;
    std::string message;
    std::vector<std::string> secretPieces;
  };
  const std::string proxyAmpersand =
      R"(The value of proxyPassword holds a raw "&" before a part that the driver would read as an option: write & as %26 if that part belongs to proxyPassword, or put that option before proxyPassword)";
  const std::string at(kAtThatCouldEndAPassword);
  const Case cases[] = {
      {given("mongodb://alice:Zq9aB@Yx8c/Wv7d@127.0.0.1:1/"), at, {"Zq9aB", "Yx8c", "Wv7d"}},
      {given("mongodb://alice:Qr5tU@Mn3pK?Lo2jH@127.0.0.1:1/"), at, {"Qr5tU", "Mn3pK", "Lo2jH"}},
      {given("MONGODB://BOB:P@SSW0RDXQ@127.0.0.1:27461/"), at, {"SSW0RDXQ"}},
      {given("mongodb://al@ice:s3cret-pw@h.example"), at, {"s3cret-pw"}},
      {given("mongodb://root:Pa55?w=rd@real.example:5/"),
       std::string(kQuestionMarkInThePassword),
       {"Pa55"}},
      {given("mongodb://u:p@real.example/db&proxyPassword=k3yZq"),
       R"(The option proxyPassword is written where the driver reads no option: options go after a "?" behind the "/", separated by "&"; where it belongs to a name, write its "=" as %3D)",
       {"k3yZq"}},
      // A name that holds a connection string is judged as one.
      {FormInput{"mongodb://root:1234/abcd@mongo:27017", "h", "27017", "", "", ""},
       "In the name, t" + at.substr(1),
       {"1234/abcd"}},
      // The driver would end these values at the raw "&" and read the rest as an option, or
      // refuse a rest without "=": no part of it is quoted, since it may belong to the secret.
      {given("mongodb://h.example/?proxyPassword=Qv7Rt&Y5ecret=Zz9q"),
       proxyAmpersand,
       {"Qv7Rt", "Y5ecret", "Zz9q"}},
      {given("mongodb://h.example/?tls=true&tlsCertificateKeyFilePassword=K3y&Pa=SSw9"),
       R"(The value of tlsCertificateKeyFilePassword holds a raw "&" before a part that the driver would read as an option: write & as %26 if that part belongs to tlsCertificateKeyFilePassword, or put that option before tlsCertificateKeyFilePassword)",
       {"K3y", "SSw9"}},
      {given("mongodb://h.example/?authMechanismProperties=AWS_SESSION_TOKEN:T0k&En=S3cX"),
       R"(The value of authMechanismProperties holds a raw "&" before a part that the driver would read as an option: write & as %26 if that part belongs to authMechanismProperties, or put that option before authMechanismProperties)",
       {"T0k", "S3cX"}},
      {given("mongodb://h.example/?authMechanismProperties=SERVICE_NAME:m&AWS_SESSION_TOKEN:T0kQ"),
       R"(The property AWS_SESSION_TOKEN is written outside the value of authMechanismProperties, where the driver does not read it: options are separated by "&", and the properties of authMechanismProperties by ","; where it belongs to another value, write its ":" as %3A; the value of authMechanismProperties holds a raw "&" before a part without "=", which the driver refuses: write & as %26 if that part belongs to authMechanismProperties, or write that option with its "=" before authMechanismProperties)",
       {"T0kQ"}},
      {given("mongodb://h.example/?proxyPassword=PR0XQ&PW30xq"),
       R"(The value of proxyPassword holds a raw "&" before a part without "=", which the driver refuses: write & as %26 if that part belongs to proxyPassword, or write that option with its "=" before proxyPassword)",
       {"PR0XQ", "PW30xq"}},
      // The driver would read the options as part of the SRV host, and send the password there.
      {given("mongodb+srv://u:pw5Zq9@c.example.com?appName=x@y"), at, {"pw5Zq9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.connectionString);
    usePlatform(4);
    startScreens();
    saveWith(c.input);
    EXPECT_EQ(statusText(), "Error saving: " + c.message);
    EXPECT_EQ(probe::textColor(statusLabel()), probe::rgba(0.91, 0.341, 0.165));
    EXPECT_FALSE(ui::isHidden(formBox())) << "the form stays open with what was typed";
    EXPECT_EQ(ui::textOf(connectionWidgets().formFields.connectionString),
              c.input.connectionString);
    EXPECT_TRUE(data::getAllConnections().empty());
    EXPECT_TRUE(keychain_->items().empty());
    const std::string stored = storeContents();
    // The status line keeps its words once the form is closed: they hold no piece of a secret.
    test_support::pressButton(probe::withText(formBox(), "Cancel"));
    EXPECT_TRUE(ui::isHidden(formBox()));
    EXPECT_EQ(statusText(), "Error saving: " + c.message);
    for (const std::string& piece : c.secretPieces) {
      EXPECT_EQ(stored.find(asciiLowered(piece)), std::string::npos) << piece;
      EXPECT_EQ(findIgnoringAsciiCase(statusText(), piece), std::string::npos) << piece;
    }
  }
}

TEST_F(SaveConnection, SuccessClosesTheFormResetsTheValuesAndShowsTheNewCard) {
  saveWith({"Mine", "m.example", "1234", "bob", "pw", ""});
  EXPECT_TRUE(ui::isHidden(formBox()));
  EXPECT_FALSE(ui::isHidden(listBox()));
  EXPECT_FALSE(statusShown()) << "a successful save shows no message";
  const shell_state::ModuleState& s = shell_state::moduleState();
  EXPECT_EQ(s.formName, "");
  EXPECT_EQ(s.formHost, "localhost");
  EXPECT_EQ(s.formPort, "27017");
  EXPECT_EQ(s.formUsername, "");
  EXPECT_EQ(s.formPassword, "");
  EXPECT_EQ(s.formConnectionString, "");
  ASSERT_EQ(cards().size(), 1u);
  EXPECT_EQ(probe::allWithText(cards()[0], "Mine").size(), 1u);
  EXPECT_EQ(probe::allWithText(cards()[0],
                               "mongodb://bob:\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2"
                               "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2@m.example:1234")
                .size(),
            1u);
}

// The message of a failed save does not stand above the connection that the next save lists; what
// another action said stays.
TEST_F(SaveConnection, ASuccessfulSaveTakesAwayTheMessageOfAFailedOne) {
  saveWith({"Fixed", "", "", "", "", "mongodb://bob:p@ss@h.example/"});
  ASSERT_EQ(statusText(), "Error saving: " + std::string(kAtThatCouldEndAPassword));
  test_support::typeInto(connectionWidgets().formFields.connectionString,
                         "mongodb://bob:p%40ss@h.example/");
  test_support::pressButton(probe::withText(formBox(), "Save Connection"));
  test_support::deleteDroppedWidgets();
  EXPECT_EQ(data::getAllConnections().size(), 1u);
  EXPECT_TRUE(ui::isHidden(formBox()));
  EXPECT_FALSE(statusShown()) << statusText();

  setStatus("Connection failed: no server", true);
  saveWith({"Another", "a.example", "", "", "", ""});
  EXPECT_EQ(data::getAllConnections().size(), 2u);
  EXPECT_EQ(statusText(), "Connection failed: no server");
}

TEST_F(SaveConnection, FormValuesFillEmptyFieldsAndEmptyValuesTakeTheDefaults) {
  shell_state::ModuleState& s = shell_state::moduleState();
  s.formName = "From value";
  s.formHost = "";
  s.formPort = "";
  s.formUsername = "carol";
  s.formPassword = "from-value";
  saveWith({});
  const data::SavedConnection record = onlyRecord();
  EXPECT_EQ(record.name, "From value");
  EXPECT_EQ(record.host, "localhost");
  EXPECT_EQ(record.port, 27017);
  EXPECT_EQ(keychainItemOf(record.id), "mongodb://carol:from-value@localhost:27017");
}

// A Name holding a connection string is stored and shown without its password and its secret
// options' values, as the README says, wherever the driver would read them.
TEST_F(SaveConnection, ANameHoldingAPasswordIsStoredAndShownWithoutIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"mongodb://a:Secr3t99@x", "mongodb://a@x"},
      {"mongodb+srv://c.example.com?a=b/?tlsCertificateKeyFilePassword=Secr3t99",
       "mongodb+srv://c.example.com?a=b/"},
  };
  for (const auto& [name, stored] : cases) {
    SCOPED_TRACE(name);
    for (const auto& earlier : data::getAllConnections())
      data::deleteConnection(earlier.id);
    startScreens();
    saveWith({name, "", "", "", "", ""});
    EXPECT_EQ(onlyRecord().name, stored);
    const std::string shown = cardTexts(cards());
    EXPECT_NE(shown.find(asciiLowered(stored)), std::string::npos) << shown;
    EXPECT_EQ(findIgnoringAsciiCase(shown, "Secr3t99"), std::string::npos) << shown;
    EXPECT_EQ(storeContents().find("secr3t99"), std::string::npos);
  }
}

// A desktop whose Secret Service has no default collection refuses every item.
constexpr const char* kNoCollection =
    "Object does not exist at path \u201c/org/freedesktop/secrets/aliases/default\u201d";

TEST_F(SaveConnection, WithoutAKeychainAStringWithoutSecretsSavesAsUsual) {
  for (const bool missing : {false, true}) {
    SCOPED_TRACE(missing ? "no keychain at all" : "the keychain refuses");
    for (const auto& earlier : data::getAllConnections())
      data::deleteConnection(earlier.id);
    if (missing) {
      setConnectionKeychain(nullptr);
    } else {
      keychain_->failWith(kNoCollection);
    }
    startScreens();
    saveWith({"Plain", "h.example", "28000", "alice", "", ""});
    EXPECT_FALSE(statusShown()) << statusText();
    EXPECT_TRUE(ui::isHidden(formBox()));
    const data::SavedConnection record = onlyRecord();
    EXPECT_EQ(record.connectionString, "mongodb://h.example:28000");
    EXPECT_EQ(shell_state::moduleState().connectionUris,
              std::vector<std::string>{"mongodb://h.example:28000"});
    ASSERT_EQ(cards().size(), 1u);
  }
}

// The words say what the stored copy lacks, naming secrets, never their values.
TEST_F(SaveConnection, WithoutAKeychainAStringWithSecretsSavesWithoutThemAndSaysSo) {
  struct Case {
    FormInput input;
    std::string stored;
    std::string keptOut;
  };
  const Case cases[] = {
      {{"Creds", "h", "1", "u", "p4ss", ""}, "mongodb://u@h:1", "the password"},
      {{"Given", "", "", "", "",
        "mongodb://bob:S3cret@g.example/?tls=true&tlsCertificateKeyFilePassword=k3y"},
       "mongodb://bob@g.example/?tls=true",
       "the password and the option tlsCertificateKeyFilePassword"},
      {{"Key only", "", "", "", "",
        "mongodb://g.example/?tlsCertificateKeyFile=a.pem&tlsCertificateKeyFilePassword=k3y"},
       "mongodb://g.example/?tlsCertificateKeyFile=a.pem",
       "the option tlsCertificateKeyFilePassword"},
      {{"Token", "", "", "", "",
        "mongodb://g.example/?authMechanism=MONGODB-AWS&authMechanismProperties=AWS_SESSION_TOKEN:"
        "Tk5Rq"},
       "mongodb://g.example/?authMechanism=MONGODB-AWS",
       "the session token"},
      {{"Many", "", "", "", "",
        "mongodb://bob:S3cret@g.example/?PROXYPASSWORD=Pr0x&authMechanismProperties="
        "AWS_SESSION_TOKEN:Tk5Rq&sslClientCertificateKeyPassword=k3y&proxyPassword=Pr1x"},
       "mongodb://bob@g.example/?tls=true",
       "the password, the option proxyPassword, the session token and the option "
       "sslClientCertificateKeyPassword"},
      // The options the driver does not read are named, a few of them, and the others counted.
      {{"Unread", "", "", "", "", "mongodb://g.example/?user=alice&password=Jdbc9PwQ&w=1"},
       "mongodb://g.example/?w=1",
       "the option user and the option password"},
      {{"Many unread", "", "", "", "", "mongodb://bob:S3cret@g.example/?a=1&b=2&c=3&d=4&a=5&e=6"},
       "mongodb://bob@g.example/",
       "the password, the option a, the option b, the option c and 2 other options that the "
       "driver does not read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.name);
    for (const auto& earlier : data::getAllConnections())
      data::deleteConnection(earlier.id);
    keychain_->failWith(kNoCollection);
    startScreens();
    saveWith(c.input);
    EXPECT_EQ(statusText(), "Saved without " + c.keptOut +
                                ": the system keychain is unavailable (" + kNoCollection + ")");
    EXPECT_EQ(probe::textColor(statusLabel()), probe::rgba(0.91, 0.341, 0.165));
    EXPECT_TRUE(ui::isHidden(formBox())) << "the connection is saved";
    EXPECT_EQ(shell_state::moduleState().formName, "");
    EXPECT_TRUE(keychain_->items().empty());
    const data::SavedConnection record = onlyRecord();
    EXPECT_EQ(record.name, c.input.name);
    EXPECT_EQ(record.connectionString, c.stored);
    EXPECT_EQ(shell_state::moduleState().connectionUris, std::vector<std::string>{c.stored});
    ASSERT_EQ(cards().size(), 1u);
  }

  // An empty password is no secret: the string is kept as written, and nothing is said.
  for (const auto& earlier : data::getAllConnections())
    data::deleteConnection(earlier.id);
  keychain_->failWith(kNoCollection);
  startScreens();
  saveWith({"Empty", "", "", "", "", "mongodb://u:@h:27017"});
  EXPECT_FALSE(statusShown()) << statusText();
  EXPECT_EQ(onlyRecord().connectionString, "mongodb://u:@h:27017");

  keychain_->failWith(std::nullopt);
  setConnectionKeychain(nullptr);
  saveWith({"No keychain", "h", "1", "u", "p4ss", ""});
  EXPECT_EQ(statusText(),
            "Saved without the password: the system keychain is unavailable (no "
            "keychain is available)");
}

// A string whose secret cannot be located lives in the keychain alone: without a keychain
// nothing of it can be kept, so nothing is saved, and the form keeps every field as typed. The
// words claim a secret only where one is written.
TEST_F(SaveConnection, WithoutAKeychainAStringThatIsItsOwnSecretIsNotSaved) {
  const std::string itsSecret = "this string's secret cannot be kept apart from it";
  const std::string noSecretWritten =
      "this string can only be kept there, whole, since Zanfo cannot tell whether a part of it "
      "is a secret";
  const std::pair<FormInput, std::string> cases[] = {
      {{"Bare", "fh", "4444", "", "", "alice:S3cret@db.example"}, itsSecret},
      {{"Refused", "", "", "u", "pw", "mongodb://jdoe:S3cretQz@db.example.com:27017/db.x"},
       itsSecret},
      {{"Options", "", "", "", "", "mongodb://u@h?appName=x@y"}, noSecretWritten},
  };
  for (const bool missing : {false, true}) {
    for (const auto& [input, words] : cases) {
      SCOPED_TRACE(input.name + (missing ? ": no keychain at all" : ": the keychain refuses"));
      usePlatform(4);
      if (missing) {
        setConnectionKeychain(nullptr);
      } else {
        keychain_->failWith(kNoCollection);
      }
      startScreens();
      saveWith(input);
      const std::string reason = missing ? "no keychain is available" : kNoCollection;
      EXPECT_EQ(statusText(), "Error saving: the system keychain is unavailable (" + reason +
                                  "), and " + words + ": nothing was saved");
      EXPECT_FALSE(ui::isHidden(formBox())) << "the form stays open";
      const ConnectionFormFields& fields = connectionWidgets().formFields;
      EXPECT_EQ(ui::textOf(fields.name), input.name);
      EXPECT_EQ(ui::textOf(fields.host), input.host);
      EXPECT_EQ(ui::textOf(fields.port), input.port);
      EXPECT_EQ(ui::textOf(fields.username), input.username);
      EXPECT_EQ(ui::textOf(fields.password), input.password);
      EXPECT_EQ(ui::textOf(fields.connectionString), input.connectionString);
      EXPECT_TRUE(data::getAllConnections().empty());
      EXPECT_TRUE(keychain_->items().empty());
      EXPECT_EQ(storeContents().find("s3cret"), std::string::npos);
      keychain_->failWith(std::nullopt);
    }
  }
}

// The keychain item written first goes again with the record that could not be written; where
// the keychain refuses to remove it, the words say where the string stays, without it.
TEST_F(SaveConnection, UnwrittenRecordShowsAnErrorAndKeepsTheFormOpen) {
  struct Case {
    const char* name;
    std::optional<std::string> removeFailure;
    std::string wordsAfter;
  };
  const Case cases[] = {
      {"the item is removed", std::nullopt, ""},
      {"the keychain keeps the item", kNoCollection,
       std::string("; its connection string stays in the system keychain (") + kNoCollection + ")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    usePlatform(4);
    startScreens();
    {
      data::StoreDb& db = data::getDb();
      ASSERT_TRUE(db.run("DROP TABLE connections"));
      ASSERT_TRUE(db.run("CREATE TABLE connections (x TEXT)"));
    }
    keychain_->failRemovesWith(c.removeFailure);
    saveWith({"Lost", "", "", "u", "pw5Zq9", ""});
    EXPECT_TRUE(statusShown());
    EXPECT_EQ(statusText(),
              "Error saving: the connection could not be written to the local store: table "
              "connections has no column named id (" +
                  data::storeFile().string() + ")" + c.wordsAfter);
    EXPECT_EQ(statusText().find("pw5Zq9"), std::string::npos);
    EXPECT_FALSE(ui::isHidden(formBox()));
    EXPECT_TRUE(ui::isHidden(listBox()));
    EXPECT_EQ(keychain_->items().size(), c.removeFailure ? 1u : 0u)
        << "no item for a record that does not exist, unless the keychain keeps it";
    EXPECT_EQ(shell_state::moduleState().formName, "Lost");
    EXPECT_EQ(storeContents().find("pw5zq9"), std::string::npos);
  }
}

TEST_F(SaveConnection, WebBuildKeepsTheFullStringInItsRecordAndNoKeychainItem) {
  usePlatform(5);
  startScreens();
  saveWith({"Web", "w.example", "1", "u", "p", ""});
  const data::SavedConnection record = onlyRecord();
  EXPECT_EQ(record.connectionString, "mongodb://u:p@w.example:1");
  EXPECT_TRUE(keychain_->items().empty());
  EXPECT_EQ(shell_state::moduleState().connectionUris,
            std::vector<std::string>{"mongodb://u:p@w.example:1"});
}

TEST_F(SaveConnection, NoPasswordAnywhereInTheStoreFile) {
  const std::string password = "Pa55-w0rd!xyz";
  saveWith({"Creds", "db.example", "27017", "alice", password, ""});
  saveWith({"Given", "", "", "", "", "mongodb://bob:Given-S3cret@g.example/?w=1"});
  ASSERT_FALSE(statusShown()) << statusText();
  ASSERT_EQ(shell_state::moduleState().connectionIds.size(), 2u);

  const std::string contents = everythingIn(data::storeFile());
  EXPECT_NE(contents.find("alice"), std::string::npos) << "the read found the rows";
  for (const std::string& secret :
       {password, std::string("Pa55-w0rd%21xyz"), std::string("Given-S3cret")}) {
    EXPECT_EQ(contents.find(secret), std::string::npos) << secret;
    EXPECT_EQ(bytesOf(data::storeFile()).find(secret), std::string::npos) << secret;
  }
}

TEST_F(SaveConnection, SecretOptionsWhoseNamesArePercentEncodedStayOutOfTheStoreFile) {
  struct Case {
    std::string given;
    std::string stored;
  };
  const Case cases[] = {
      {"mongodb://p.example/?proxyHost=x&proxy%50assword=Pr0xy-S3cret&w=1",
       "mongodb://p.example/?proxyHost=x&w=1"},
      {"mongodb://t.example/?%74ls%43ertificateKeyFilePassword=K3y-S3cret", "mongodb://t.example/"},
      {"mongodb://a.example/?authMechanism%50roperties=AWS_SESSION_TOKEN:T0ken-S3cret",
       "mongodb://a.example/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    saveWith({c.stored, "", "", "", "", c.given});
    ASSERT_FALSE(statusShown()) << statusText();
    const auto all = data::getAllConnections();
    const auto record = std::find_if(
        all.begin(), all.end(), [&](const data::SavedConnection& r) { return r.name == c.stored; });
    ASSERT_NE(record, all.end());
    EXPECT_EQ(record->connectionString, c.stored);
    EXPECT_EQ(keychainItemOf(record->id), c.given) << "the keychain keeps the full string";
  }
  for (const char* secret : {"Pr0xy-S3cret", "K3y-S3cret", "T0ken-S3cret"}) {
    EXPECT_EQ(everythingIn(data::storeFile()).find(secret), std::string::npos) << secret;
    EXPECT_EQ(bytesOf(data::storeFile()).find(secret), std::string::npos) << secret;
  }
}

}  // namespace
}  // namespace zanfo::connections
