// What the driver does not read is never known to be safe: the value of an option it ignores,
// whatever its name, and the whole of a string it refuses, live in the keychain alone. Each row is
// saved through the form, shown on its card and pressed into Connect against the wire-protocol
// test server, in the "C" locale and under both Turkish ones, with dummy AWS keys in the
// environment that nothing may sign in with.
#include <optional>
#include <string>
#include <vector>

#include "base/ascii_case.h"
#include "connect_fixture.h"
#include "data/connection_store/saved_connections.h"
#include "screens/connections/connection_refusal.h"
#include "screens/connections/connection_string.h"
#include "screens/connections/driver_verdict.h"
#include "screens/connections/load_connections.h"
#include "screens/connections/secret_location.h"
#include "support/logged_lines.h"
#include "turkish_locale.h"
#include "unread_under_aws.h"

namespace zanfo::connections {
namespace {

class UnreadOptions : public WithAwsKeysInTheEnvironment {
 protected:
  void TearDown() override {
    forgetDriverVerdicts();
    WithAwsKeysInTheEnvironment::TearDown();
  }

  std::string server() const { return "mongodb://127.0.0.1:" + std::to_string(server_.port()); }
};

const std::string kValueMask(kBullets);

TEST_F(UnreadOptions, KeepNothingOfTheirValuesOutsideTheKeychainInEveryLocale) {
  const std::string s = server();
  const std::string aws = s + "/?authMechanism=MONGODB-AWS";
  const std::string keys =
      unreadUnderAws("the options AWS_ACCESS_KEY_ID and AWS_SECRET_ACCESS_KEY", false);
  const std::string token = unreadUnderAws("the option AWS_SESSION_TOKEN", true);
  const SavedString cases[] = {
      // Another client's habit, an older driver's name, a typo, a short name, a letter of
      // another alphabet: the names show, their values are bullets.
      {s + "/?user=alice&password=Jdbc9PwQ",
       std::nullopt,
       s + "/",
       s + "/?user=" + kValueMask + "&password=" + kValueMask,
       std::nullopt,
       {"Jdbc9PwQ", "alice"}},
      {s + "/?ssl=false&sslPEMKeyPassword=Pem9KpQz",
       std::nullopt,
       s + "/?ssl=false",
       s + "/?ssl=false&sslPEMKeyPassword=" + kValueMask,
       std::nullopt,
       {"Pem9KpQz"}},
      {s + "/?appName=zanfo&tlsCertificateKeyFilePasword=Typ9K3yQ",
       std::nullopt,
       s + "/?appName=zanfo",
       s + "/?appName=zanfo&tlsCertificateKeyFilePasword=" + kValueMask,
       std::nullopt,
       {"Typ9K3yQ"}},
      {s + "/?pwd=Pwd9SecQ",
       std::nullopt,
       s + "/",
       s + "/?pwd=" + kValueMask,
       std::nullopt,
       {"Pwd9SecQ"}},
      {s + "/?proxyP\xD0\xB0ssword=Vx7Lp4Qr",
       std::nullopt,
       s + "/",
       s + "/?proxyP\xD0\xB0ssword=" + kValueMask,
       std::nullopt,
       {"Vx7Lp4Qr"}},
      // Strings the driver refuses, whatever they hold: bullets on the card, and Connect's words
      // quote nothing of them.
      {s + "/?tlsCertificateKeyFilePassword:Col9K3yQ",
       std::nullopt,
       "",
       kValueMask,
       R"(Failed to parse URI: URI option ")" + kValueMask + R"(" contains no "=" sign)",
       {"Col9K3yQ", "127.0.0.1"}},
      {"mongodb://admin:S3cretPass",
       std::nullopt,
       "",
       kValueMask,
       std::string(kPortOutOfRange),
       {"S3cretPass", "admin"}},
      // Under MONGODB-AWS an option the driver does not read is refused: it would sign in with
      // the environment's keys. Written as the words say, it saves.
      // Saved by an earlier release, its card shows the names with bullets.
      {aws + "&AWS_ACCESS_KEY_ID=AKIAEX&AWS_SECRET_ACCESS_KEY=Aws9SecQz",
       keys,
       "",
       aws + "&AWS_ACCESS_KEY_ID=" + kValueMask + "&AWS_SECRET_ACCESS_KEY=" + kValueMask,
       keys,
       {"Aws9SecQz", "AKIAEX"}},
      {aws + "&AWS_SESSION_TOKEN=Tok9OptQz",
       token,
       "",
       aws + "&AWS_SESSION_TOKEN=" + kValueMask,
       token,
       {"Tok9OptQz"}},
      {"mongodb://AKIAEX:Aws9SecQz@127.0.0.1:" + std::to_string(server_.port()) +
           "/?authMechanism=MONGODB-AWS&authMechanismProperties=AWS_SESSION_TOKEN:Tok9OptQz",
       std::nullopt,
       "mongodb://AKIAEX@127.0.0.1:" + std::to_string(server_.port()) +
           "/?authMechanism=MONGODB-AWS",
       "mongodb://AKIAEX:" + kValueMask + "@127.0.0.1:" + std::to_string(server_.port()) +
           "/?authMechanism=MONGODB-AWS&authMechanismProperties=" + kValueMask,
       std::nullopt,
       {"Aws9SecQz", "Tok9OptQz"}},
      // Without a secret, strings save as they are.
      {s + "/?appName=passwordless-login",
       std::nullopt,
       s + "/?appName=passwordless-login",
       s + "/?appName=passwordless-login",
       std::nullopt,
       {}},
      {s + "/secrets", std::nullopt, s + "/secrets", s + "/secrets", std::nullopt, {}},
      {s + "/?retryWrites=true&w=majority&appName=Cluster0",
       std::nullopt,
       s + "/?retryWrites=true&w=majority&appName=Cluster0",
       s + "/?retryWrites=true&w=majority&appName=Cluster0",
       std::nullopt,
       {}},
  };
  for (const char* locale : {"", testsupport::kTurkishLocale, testsupport::kTurkishUtf8Locale}) {
    SCOPED_TRACE(*locale == '\0' ? "C" : locale);
    std::optional<testsupport::TurkishLocale> turkish;
    if (*locale != '\0') turkish.emplace(locale);
    forgetDriverVerdicts();
    for (const SavedString& c : cases) {
      SCOPED_TRACE(c.full);
      usePlatform(4);  // no client from the row before
      const test_support::LoggedLines logged;
      const int signInsBefore = server_.commandCount("saslStart");
      expectSavedAndConnected(c);
      for (const std::string& piece : c.secretPieces) {
        EXPECT_EQ(findIgnoringAsciiCase(logged.all(), piece), std::string::npos) << piece;
      }
      // Only a string that writes its credentials signs in.
      if (c.full.find('@') == std::string::npos) {
        EXPECT_EQ(server_.commandCount("saslStart"), signInsBefore);
      }
    }
  }
}

// A record that lost only values the driver ignores (no keychain when it was saved) connects
// from its stored copy, which the driver reads as it reads the string written; one that lost a
// value the driver reads is refused, before anything is sent.
TEST_F(UnreadOptions, ARecordThatLostOnlyThemConnectsWithoutAKeychain) {
  keychain_->failWith("the keyring is locked");
  data::saveState("lastConnUri", "mongodb://before:1");
  startScreens();
  saveWith({"Unread", "", "", "", "", server() + "/?pwd=Pwd9SecQ&appName=zanfo"});
  EXPECT_EQ(statusText(),
            "Saved without the option pwd: the system keychain is unavailable (the keyring is "
            "locked)");
  saveWith(
      {"Read", "", "", "", "",
       "mongodb://u:Pw9Secret@127.0.0.1:" + std::to_string(server_.port()) + "/?pwd=Pwd9SecQ"});
  for (const data::SavedConnection& record : data::getAllConnections()) {
    EXPECT_EQ(record.connectionString.find("Pwd9SecQ"), std::string::npos);
    EXPECT_EQ(data::secretsInKeychainOnly(record), record.name == "Read") << record.name;
  }
  expectRefusedBeforeSending("Read", std::string(secretsMissingRefusal(false)), {"Pw9Secret"});
  pressConnectOf("Unread");
  EXPECT_GT(helloCount(), 0) << statusText();
  EXPECT_EQ(services::serviceState().connectedUri.find("Pwd9SecQ"), std::string::npos);
}

}  // namespace
}  // namespace zanfo::connections
