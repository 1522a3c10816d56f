#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/ascii_case.h"
#include "connect_fixture.h"
#include "data/connection_store/saved_connections.h"
#include "data/connection_store/store_database.h"
#include "driver_uri_reading.h"
#include "screens/connections/aws_properties.h"
#include "screens/connections/connection_refusal.h"
#include "screens/connections/connection_string.h"
#include "screens/connections/connection_string_doubts.h"
#include "screens/connections/status_line.h"
#include "store_reading.h"
#include "support/logged_lines.h"

// Strings whose secrets stand where only the driver's own reading finds them: srv strings whose
// service name holds a "?", secret names the driver reads as host names, and secret names written
// so that the driver ignores them. Each is saved through the form, shown on its card and pressed
// into Connect against the wire-protocol test server.
namespace zanfo::connections {
namespace {

class DriverReading : public WithAwsKeysInTheEnvironment {};

const std::string kBulletText(kBullets);
const std::string kServiceName(kOptionsInTheServiceName);
const std::string kTokenIgnored(kTokenTheDriverIgnores);

std::string soWritten(std::string_view words) {
  return "; in the string so written, " + std::string(1, asciiLower(words.front())) +
         std::string(words.substr(1));
}

std::string insideAnOption(const std::string& name) {
  return "The option " + name +
         R"( is written inside another option, where the driver does not read it: options are separated by "&"; where it belongs to a value, write its "=" as %3D)";
}

// An srv string reads its host up to the first "/", so a "?" before it goes into the service name
// that is looked up, and the options behind that "/" are read: their secrets go to the keychain
// alone, and Connect refuses in words that say where the "/" goes, before any lookup.
TEST_F(DriverReading, SrvServiceNamesHoldingAQuestionMarkKeepTheSecretsBehindTheSlashApart) {
  const std::string srv = "mongodb+srv://c.example.com";
  const std::string token = "authMechanismProperties=AWS_SESSION_TOKEN:t0kZq9";
  const SavedString cases[] = {
      {srv + "?replicaSet=rs0/?tlsCertificateKeyFilePassword=K3yPass",
       std::nullopt,
       srv + "?replicaSet=rs0/",
       srv + "?replicaSet=rs0/?tlsCertificateKeyFilePassword=" + kBulletText,
       kServiceName + soWritten(insideAnOption("tlsCertificateKeyFilePassword")),
       {"K3yPass"}},
      {srv + "?a=b/?" + token,
       std::nullopt,
       srv + "?a=b/",
       srv + "?a=b/?authMechanismProperties=" + kBulletText,
       kServiceName + soWritten(insideAnOption("authMechanismProperties")),
       {"t0kZq9"}},
      {srv + "?a=b/?sslClientCertificateKeyPassword=K3yPass",
       std::nullopt,
       srv + "?a=b/",
       srv + "?a=b/?sslClientCertificateKeyPassword=" + kBulletText,
       kServiceName + soWritten(insideAnOption("sslClientCertificateKeyPassword")),
       {"K3yPass"}},
      {srv + "?a=b/?TLSCERTIFICATEKEYFILEPASSWORD=K3yPass",
       std::nullopt,
       srv + "?a=b/",
       srv + "?a=b/?TLSCERTIFICATEKEYFILEPASSWORD=" + kBulletText,
       kServiceName + soWritten(insideAnOption("tlsCertificateKeyFilePassword")),
       {"K3yPass"}},
      {srv + "?a=b/sales?proxyPassword=Pr0xyPw",
       std::nullopt,
       srv + "?a=b/sales",
       srv + "?a=b/sales?proxyPassword=" + kBulletText,
       kServiceName + soWritten(insideAnOption("proxyPassword")),
       {"Pr0xyPw"}},
      {srv + "?a=b/?authMechanismProperties=SERVICE_NAME:s,AWS_SESSION_TOKEN:t0kZq9",
       std::nullopt,
       srv + "?a=b/?authMechanismProperties=SERVICE_NAME:s",
       srv + "?a=b/?authMechanismProperties=" + kBulletText,
       kServiceName + soWritten(insideAnOption("authMechanismProperties")),
       {"t0kZq9"}},
      {srv + "?/?tlsCertificateKeyFilePassword=K3yPass",
       std::nullopt,
       srv + "?/",
       srv + "?/?tlsCertificateKeyFilePassword=" + kBulletText,
       kServiceName + soWritten(insideAnOption("tlsCertificateKeyFilePassword")),
       {"K3yPass"}},
      // "=", "&", ";" and "#" in the service name too.
      {srv + "?x#y&z;w=1/?tlsCertificateKeyFilePassword=K3yPass",
       std::nullopt,
       srv + "?x#y&z;w=1/",
       srv + "?x#y&z;w=1/?tlsCertificateKeyFilePassword=" + kBulletText,
       kServiceName + soWritten(insideAnOption("tlsCertificateKeyFilePassword")),
       {"K3yPass"}},
      // Without a "/", the secret option is part of the service name: refused before any lookup.
      {srv + "?tlsCertificateKeyFilePassword=K3yPass",
       kServiceName,
       "",
       kBulletText,
       kServiceName,
       {"K3yPass"}},
  };
  for (const SavedString& c : cases) {
    SCOPED_TRACE(c.full);
    expectSavedAndConnected(c);
  }
}

// A secret option's name or the token's standing where the driver reads a host name, followed by
// a port's ":" or by ",", holds no secret: the string saves with its port, and Connect would send
// it. (Connecting would look these host names up, so only the refusal is asked.)
TEST_F(DriverReading, ASecretsNameReadAsAHostNameRefusesNothing) {
  struct HostCase {
    std::string full;
    std::int64_t port;
  };
  const HostCase cases[] = {
      {"mongodb://build-aws_session_token:27017", 27017},
      {"mongodb://a:1,aws_session_token:27018/?replicaSet=r", 27018},
      {"mongodb://tlsCertificateKeyFilePassword:27019,b:2/", 2},
      {"mongodb://u:S3cretPw@proxypassword:27017/", 27017},
  };
  for (const HostCase& c : cases) {
    SCOPED_TRACE(c.full);
    clearSaved();
    startScreens();
    saveWith({"", "", "", "", "", c.full});
    EXPECT_FALSE(statusShown()) << statusText();
    const auto records = data::getAllConnections();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].port, c.port);
    EXPECT_EQ(keychain_->items().at("zanfo-conn-" + records[0].id), c.full);
    EXPECT_EQ(storeContents().find("s3cretpw"), std::string::npos) << "the store reads lower-cased";
    EXPECT_EQ(refusalToConnect(c.full), std::nullopt);
  }
}

// An option or a property the driver ignores, whose name read without blanks and "\" and
// %-decoded names a secret, is kept in the keychain alone as a secret.
TEST_F(DriverReading, SecretsUnderNamesTheDriverIgnoresAreKeptInTheKeychainAlone) {
  const std::string server = "mongodb://127.0.0.1:" + std::to_string(server_.port()) + "/";
  const SavedString cases[] = {
      {server + "?tlsCertificateKeyFilePassword =k3yZq9",
       std::nullopt,
       server,
       server + "?tlsCertificateKeyFilePassword =" + kBulletText,
       std::nullopt,
       {"k3yZq9"}},
      {server + "?tlsCertificateKeyFile\\Password=k3yZq9",
       std::nullopt,
       server,
       server + "?tlsCertificateKeyFile\\Password=" + kBulletText,
       std::nullopt,
       {"k3yZq9"}},
      {server + "?authMechanismProperties=AWS_SESSION_TOKEN\\:Tk5Rq",
       std::nullopt,
       server,
       server + "?authMechanismProperties=" + kBulletText,
       std::nullopt,
       {"Tk5Rq"}},
  };
  for (const SavedString& c : cases) {
    SCOPED_TRACE(c.full);
    expectSavedAndConnected(c);
  }
}

// Where the driver, missing the token it ignores, would sign in with other credentials
// (MONGODB-AWS without keys or a token it reads), Save refuses, and so does Connect for such a
// string saved by an earlier build.
TEST_F(DriverReading, ATokenTheDriverIgnoresUnderMongodbAwsIsRefused) {
  const std::string aws = "mongodb://127.0.0.1:" + std::to_string(server_.port()) +
                          "/?authMechanism=MONGODB-AWS&authMechanismProperties=";
  const SavedString cases[] = {
      {aws + "AWS_SESSION_TOKEN\\:Tk5Rq",
       kTokenIgnored,
       "",
       aws + kBulletText,
       kTokenIgnored,
       {"Tk5Rq"}},
      {aws + "AWS_SESSION_TOKEN%20:Tk5Rq",
       kTokenIgnored,
       "",
       aws + kBulletText,
       kTokenIgnored,
       {"Tk5Rq"}},
  };
  for (const SavedString& c : cases) {
    SCOPED_TRACE(c.full);
    expectSavedAndConnected(c);
  }
}

// A connection saved while the keychain was unavailable lacks its secret, whatever it signs in
// with: without it PLAIN and SCRAM would sign in with no password, MONGODB-AWS with credentials
// from elsewhere, and OpenSSL would need the key's pass phrase. Connect refuses it and sends
// nothing, whether the keychain cannot be read or holds no item, and the save said what it kept
// out. Once the keychain gives the secret, it connects. A string written without a secret (for
// the machine's own role) loses nothing and connects all the same.
TEST_F(DriverReading, AConnectionThatLostItsSecretIsNeverSent) {
  const std::string address = "127.0.0.1:" + std::to_string(server_.port());
  const std::string keyFile = std::string(ZANFO_TLS_FIXTURES) + "/encrypted_key.pem";
  struct Lost {
    const char* name;
    std::string full;
    const char* keptOut;
    std::string secret;
    bool overTls = false;  // the test server speaks no TLS: no hello reaches it
  };
  const Lost cases[] = {
      {"PLAIN", "mongodb://alice:Pl41nPw9@" + address + "/?authMechanism=PLAIN", "the password",
       "Pl41nPw9"},
      {"SCRAM", "mongodb://alice:Scr4mPw9@" + address + "/?authMechanism=SCRAM-SHA-256",
       "the password", "Scr4mPw9"},
      {"Default", "mongodb://alice:D3faultPw9@" + address + "/", "the password", "D3faultPw9"},
      {"X509",
       "mongodb://" + address + "/?authMechanism=MONGODB-X509&tls=true&tlsCertificateKeyFile=" +
           keyFile + "&tlsCertificateKeyFilePassword=K3yPass",
       "the option tlsCertificateKeyFilePassword", "K3yPass", true},
      {"AWS",
       "mongodb://" + address +
           "/?authMechanism=MONGODB-AWS&authMechanismProperties=AWS_SESSION_TOKEN:Tk5Rq",
       "the session token", "Tk5Rq"},
  };
  for (const Lost& c : cases) {
    SCOPED_TRACE(c.name);
    clearSaved();
    data::saveState("lastConnUri", "mongodb://before:1");
    keychain_->failWith("The keychain is locked");
    startScreens();
    saveWith({c.name, "", "", "", "", c.full});
    EXPECT_EQ(statusText(), "Saved without " + std::string(c.keptOut) +
                                ": the system keychain is unavailable (The keychain is locked)");
    ASSERT_EQ(data::getAllConnections().size(), 1u);
    EXPECT_EQ(storeContents().find(asciiLowered(c.secret)), std::string::npos);

    startScreens();
    expectRefusedBeforeSending(c.name, std::string(kSecretsInAnUnreadKeychain), {c.secret});
    keychain_->failWith(std::nullopt);
    startScreens();
    expectRefusedBeforeSending(c.name, std::string(kSecretsMissingFromTheKeychain), {c.secret});
    EXPECT_EQ(server_.commandCount("saslStart"), 0);
  }

  // Saved with the keychain, each is sent.
  for (const Lost& c : cases) {
    SCOPED_TRACE(c.name);
    clearSaved();
    startScreens();
    saveWith({c.name, "", "", "", "", c.full});
    EXPECT_FALSE(statusShown()) << statusText();
    const int hellosBefore = helloCount();
    pressConnectOf(c.name);
    EXPECT_FALSE(titlesDuringWait_.empty()) << "the connect was waited for";
    EXPECT_EQ(statusText().find("keychain"), std::string::npos) << statusText();
    if (!c.overTls) {
      EXPECT_GT(helloCount(), hellosBefore) << statusText();
    }
  }

  clearSaved();
  keychain_->failWith("The keychain is locked");
  startScreens();
  saveWith({"Own role", "", "", "", "", "mongodb://" + address + "/?authMechanism=MONGODB-AWS"});
  EXPECT_FALSE(statusShown()) << statusText();
  keychain_->failWith(std::nullopt);
  startScreens();
  pressConnectOf("Own role");
  EXPECT_GT(helloCount(), 0) << statusText();
}

// Secrets' names written through other scripts and copies, and the session token among other
// properties as the driver scans them: the driver ignores such a name, or reads a shorter token,
// so what it reads holds no secret, but what is meant does. Each value goes to the keychain
// alone; the card masks it, the store file, the status line and the driver's log lines never
// hold it, and Connect sends the string as the driver reads it.
TEST_F(DriverReading, NamesInOtherScriptsAndTheTokensPiecesAreKeptInTheKeychainAlone) {
  const test_support::LoggedLines logged;
  const std::string server = "mongodb://127.0.0.1:" + std::to_string(server_.port()) + "/";
  const std::string aws = server + "?authMechanism=MONGODB-AWS&authMechanismProperties=";
  const std::string properties = server + "?authMechanismProperties=";
  const SavedString cases[] = {
      // A Turkish keyboard's capitals, full-width letters, a zero-width space, a control byte.
      {server + "?TLSCERT\xC4\xB0"
                "F\xC4\xB0"
                "CATEKEYF\xC4\xB0"
                "LEPASSWORD=TrK3y9",
       std::nullopt,
       server,
       server +
           "?TLSCERT\xC4\xB0"
           "F\xC4\xB0"
           "CATEKEYF\xC4\xB0"
           "LEPASSWORD=" +
           kBulletText,
       std::nullopt,
       {"TrK3y9"}},
      // The driver reads neither name: both values are kept apart.
      {server + "?\xEF\xBD\x90roxyHost=p&\xEF\xBD\x90roxyPassword=FwPr0x",
       std::nullopt,
       server,
       server + "?\xEF\xBD\x90roxyHost=" + kBulletText + "&\xEF\xBD\x90roxyPassword=" + kBulletText,
       std::nullopt,
       {"FwPr0x"}},
      {server + "?tlsCertificateKeyFile\xE2\x80\x8BPassword=ZwK3y9&w=1",
       std::nullopt,
       server + "?w=1",
       server + "?tlsCertificateKeyFile\xE2\x80\x8BPassword=" + kBulletText + "&w=1",
       std::nullopt,
       {"ZwK3y9"}},
      {properties + "AWS_SESS\xC4\xB1ON_TOKEN:Dl9Tok",
       std::nullopt,
       server,
       properties + kBulletText,
       std::nullopt,
       {"Dl9Tok"}},
      {server + "?tlsCertificateKeyFilePassword\x01=k3yQz9",
       std::nullopt,
       server,
       server + "?tlsCertificateKeyFilePassword\x01=" + kBulletText,
       std::nullopt,
       {"k3yQz9"}},
      // A full-width sign after a name: the driver reads an option it does not know.
      {server + "?appName=x&tlsCertificateKeyFilePassword\xEF\xBC\x9Dk=3yQz",
       std::nullopt,
       server + "?appName=x",
       server + "?appName=x&tlsCertificateKeyFilePassword\xEF\xBC\x9D" + kBulletText,
       std::nullopt,
       {"3yQz"}},
      {properties + "SERVICE_NAME:s1,AWS_SESSION_TOKEN\xEF\xBC\x9A"
                    "Dl9Tok",
       std::nullopt,
       properties + "SERVICE_NAME:s1",
       properties + kBulletText,
       std::nullopt,
       {"Dl9Tok"}},
      // Text in the values of options the driver reads saves as it is; a name it does not read
      // keeps its value apart, whatever it reads as.
      {server + "?appName=\xC4\xB0stanbul",
       std::nullopt,
       server + "?appName=\xC4\xB0stanbul",
       server + "?appName=\xC4\xB0stanbul",
       std::nullopt,
       {}},
      {server + "?\xEF\xBD\x81ppName=x",
       std::nullopt,
       server,
       server + "?\xEF\xBD\x81ppName=" + kBulletText,
       std::nullopt,
       {}},
      // The token as the driver scans the properties, and the pieces after it that are the rest
      // of it: none of it is kept, and the properties the driver reads stay.
      {properties + "AWS_SESSION_TOKEN:t0kQ%2Cm0re",
       std::nullopt,
       server,
       properties + kBulletText,
       std::nullopt,
       {"t0kQ", "m0re"}},
      {aws + "AWS_SESSION_TOKEN:Ab9k,Xy=Q7zT",
       std::nullopt,
       server + "?authMechanism=MONGODB-AWS",
       aws + kBulletText,
       std::nullopt,
       {"Ab9k", "Q7zT"}},
      {properties + "AWS_SESSION_TOKEN:x9:,Tk5Rz",
       std::nullopt,
       server,
       properties + kBulletText,
       std::nullopt,
       {"Tk5Rz"}},
      {properties + "AWS_SESSION_TOKEN:Tk5Rz:a,SERVICE_NAME:m2Xn",
       std::nullopt,
       server,
       properties + kBulletText,
       std::nullopt,
       {"Tk5Rz", "m2Xn"}},
      {properties + "SERVICE_NAME:s1,AWS_SESSION_TOKEN:Tk5Rz,Xq:y9Qz,CANONICALIZE_HOST_NAME:true",
       std::nullopt,
       properties + "SERVICE_NAME:s1,CANONICALIZE_HOST_NAME:true",
       properties + kBulletText,
       std::nullopt,
       {"Tk5Rz", "y9Qz"}},
  };
  for (const SavedString& c : cases) {
    SCOPED_TRACE(c.full);
    expectSavedAndConnected(c);
    for (const std::string& piece : c.secretPieces) {
      EXPECT_EQ(findIgnoringAsciiCase(logged.all(), piece), std::string::npos) << piece;
    }
  }
}

// A string whose secret option the driver refuses as a whole (an option without its "=") is its
// own secret: kept whole in the keychain, bullets on its card, and Connect's words quote nothing
// of it.
TEST_F(DriverReading, AFullWidthSignTheDriverRefusesKeepsTheWholeStringInTheKeychain) {
  const std::string full = "mongodb://127.0.0.1:" + std::to_string(server_.port()) +
                           "/?tlsCertificateKeyFilePassword\xEF\xBC\x9Dk3yQz9";
  expectSavedAndConnected(
      {full,
       std::nullopt,
       "",
       kBulletText,
       R"(Failed to parse URI: URI option ")" + kBulletText + R"(" contains no "=" sign)",
       {"k3yQz9"}});
}

// Under MONGODB-AWS the driver reads the token under its own name alone: one spelt through
// another script, or any other property (a misspelt token), is refused at Save in words that
// name what to write, and so does Connect; nothing is stored.
TEST_F(DriverReading, UnderMongodbAwsAPropertyTheDriverDoesNotReadIsRefused) {
  const std::string aws = "mongodb://127.0.0.1:" + std::to_string(server_.port()) +
                          "/?authMechanism=MONGODB-AWS&authMechanismProperties=";
  const std::string unread(kPropertyMongodbAwsDoesNotRead);
  struct Refused {
    std::string full;
    std::string words;
    std::string piece;
  };
  const Refused cases[] = {
      {aws + "AWS_SESS\xC4\xB1ON_TOKEN:Dl9Tok",
       "The property AWS_SESSION_TOKEN is written with \"\xC4\xB1\" (U+0131) in its name, which "
       "the driver does not read, so MONGODB-AWS would sign in without the session token: write "
       "the name in plain ASCII",
       "Dl9Tok"},
      {aws + "AWS_SESSION\xE2\x80\x8B_TOKEN:Dl9Tok",
       "The property AWS_SESSION_TOKEN is written with U+200B, which shows nothing, in its name, "
       "which the driver does not read, so MONGODB-AWS would sign in without the session token: "
       "write the name in plain ASCII",
       "Dl9Tok"},
      {aws + "AWS_SESSION_TOKEN\xEF\xBC\x9A"
             "Dl9Tok",
       "The property AWS_SESSION_TOKEN is followed by \"\xEF\xBC\x9A\" (U+FF1A), which the driver "
       "does not read as \":\", so MONGODB-AWS would sign in without the session token: write "
       "\":\" in plain ASCII",
       "Dl9Tok"},
      {"mongodb://AKIDQ:S3cretZq@127.0.0.1:" + std::to_string(server_.port()) +
           "/?authMechanism=MONGODB-AWS&authMechan\xC4\xB1smProperties=AWS_SESSION_TOKEN:Dl9Tok",
       "The option authMechanismProperties is written with \"\xC4\xB1\" (U+0131) in its name, "
       "which the driver does not read, so MONGODB-AWS would sign in without the session token: "
       "write the name in plain ASCII",
       "Dl9Tok"},
      {aws + "AWS_SESSION_TOKN:Tk5Rqz", unread, "Tk5Rqz"},
      {aws + "Tk5Rqz", unread, "Tk5Rqz"},
      {aws + "AWS_SESSION_TOKEN:Tk5Rqz,SERVICE_NAME:Xq9z", unread, "Tk5Rqz"},
      {aws + "AWS_SESSION_TOKEN:Tk5Rqz,Xy:Q7zTq", unread, "Tk5Rqz"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.full);
    clearSaved();
    startScreens();
    saveWith({"", "", "", "", "", c.full});
    EXPECT_EQ(statusText(), "Error saving: " + c.words);
    EXPECT_TRUE(data::getAllConnections().empty());
    EXPECT_TRUE(keychain_->items().empty());
    EXPECT_EQ(storeContents().find(asciiLowered(c.piece)), std::string::npos);
    EXPECT_EQ(refusalToConnect(c.full), c.words);
  }
  // Written as the words say, it saves.
  clearSaved();
  startScreens();
  saveWith({"", "", "", "", "", aws + "AWS_SESSION_TOKEN:Tk5Rqz"});
  EXPECT_FALSE(statusShown()) << statusText();
}

// The stored copy turns TLS on or off exactly as libmongoc reads the string written: an empty
// "tls=" or "ssl=" only warns, so a key file password alone turns TLS on, and the copy without it
// says so itself. Saved while the keychain is unavailable, the copy is what Connect sends, and no
// hello reaches the server in plain text.
TEST_F(DriverReading, TheStoredCopyKeepsTlsAsTheDriverReadsTheString) {
  const std::string server = "mongodb://127.0.0.1:" + std::to_string(server_.port()) +
                             "/?serverSelectionTimeoutMS=300&connectTimeoutMS=300&";
  const std::pair<std::string, std::string> cases[] = {
      {"tls=&tlsCertificateKeyFilePassword=k3yk3y", "tls=&tls=true"},
      {"ssl=&sslClientCertificateKeyPassword=k3yk3y", "ssl=&ssl=true"},
      {"tls=true&tls=&tlsCertificateKeyFilePassword=k3yk3y", "tls=true&tls=&tls=true"},
      {"tlsCertificateKeyFilePassword=k3yk3y&tls=", "tls=&tls=true"},
      {"TLSCERTIFICATEKEYFILEPASSWORD=k3yk3y", "tls=true"},
      {"tls=false&tlsCertificateKeyFilePassword=k3yk3y", "tls=false"},
      {"ssl=false&tlsCertificateKeyFilePassword=k3yk3y", "ssl=false"},
      {"tls=&ssl=&sslClientCertificateKeyPassword=k3yk3y", "tls=&ssl=&tls=true&ssl=true"},
  };
  for (const auto& [options, storedOptions] : cases) {
    const std::string full = server + options;
    SCOPED_TRACE(full);
    clearSaved();
    keychain_->failWith("The keychain is locked");
    data::saveState("lastConnUri", "mongodb://before:1");
    startScreens();
    saveWith({"Tls", "", "", "", "", full});
    const auto records = data::getAllConnections();
    ASSERT_EQ(records.size(), 1u) << statusText();
    EXPECT_EQ(records[0].connectionString, server + storedOptions);
    const auto written = testsupport::driverUriReading(full);
    const auto stored = testsupport::driverUriReading(records[0].connectionString);
    ASSERT_TRUE(written && stored);
    EXPECT_EQ(stored->tls, written->tls);
    EXPECT_EQ(storeContents().find("k3yk3y"), std::string::npos);
    startScreens();
    const int hellosBefore = helloCount();
    pressConnectOf("Tls");
    if (written->tls) {
      EXPECT_EQ(helloCount(), hellosBefore) << statusText();
    }
    keychain_->failWith(std::nullopt);
  }
}

// A connection of an earlier release's store, which did not mark those saved without a secret,
// may have lost one: without its keychain item it is not sent, whatever it signs in with.
TEST_F(DriverReading, AConnectionOfAnEarlierStoreWithoutItsKeychainItemIsNeverSent) {
  const std::string server = "mongodb://127.0.0.1:" + std::to_string(server_.port()) + "/";
  storeConnection("Earlier", "127.0.0.1", server_.port(), server);
  ASSERT_TRUE(data::getDb().run("PRAGMA user_version = 1"));
  data::closeStore();
  data::saveState("lastConnUri", "mongodb://before:1");
  startScreens();
  expectRefusedBeforeSending("Earlier", std::string(kSecretsMissingFromTheKeychain), {});
}

}  // namespace
}  // namespace zanfo::connections
