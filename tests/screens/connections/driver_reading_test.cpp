#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/ascii_case.h"
#include "connect_fixture.h"
#include "data/connection_store/saved_connections.h"
#include "data/connection_store/store_database.h"
#include "screens/connections/connection_refusal.h"
#include "screens/connections/connection_string.h"
#include "screens/connections/connection_string_doubts.h"
#include "screens/connections/status_line.h"
#include "store_reading.h"

// Strings whose secrets stand where only the driver's own reading finds them: srv strings whose
// service name holds a "?", secret names the driver reads as host names, and secret names written
// so that the driver ignores them. Each is saved through the form, shown on its card and pressed
// into Connect against the wire-protocol test server.
namespace zanfo::connections {
namespace {

class DriverReading : public ConnectFixture {
 protected:
  // The driver takes credentials from the environment before it asks the instance metadata
  // address: dummy ones keep every test of MONGODB-AWS on this machine.
  void SetUp() override {
    ConnectFixture::SetUp();
    ::setenv("AWS_ACCESS_KEY_ID", "AKIDUMMYFORTESTS", 1);
    ::setenv("AWS_SECRET_ACCESS_KEY", "dummy-secret-for-tests", 1);
  }
  void TearDown() override {
    ::unsetenv("AWS_ACCESS_KEY_ID");
    ::unsetenv("AWS_SECRET_ACCESS_KEY");
    ConnectFixture::TearDown();
  }
};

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
       srv + "?replicaSet=rs0/?tls=true",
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
       srv + "?a=b/?tls=true",
       srv + "?a=b/?sslClientCertificateKeyPassword=" + kBulletText,
       kServiceName + soWritten(insideAnOption("sslClientCertificateKeyPassword")),
       {"K3yPass"}},
      {srv + "?a=b/?TLSCERTIFICATEKEYFILEPASSWORD=K3yPass",
       std::nullopt,
       srv + "?a=b/?tls=true",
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
       srv + "?/?tls=true",
       srv + "?/?tlsCertificateKeyFilePassword=" + kBulletText,
       kServiceName + soWritten(insideAnOption("tlsCertificateKeyFilePassword")),
       {"K3yPass"}},
      // "=", "&", ";" and "#" in the service name too.
      {srv + "?x#y&z;w=1/?tlsCertificateKeyFilePassword=K3yPass",
       std::nullopt,
       srv + "?x#y&z;w=1/?tls=true",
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
