// The copies of a connection string kept and shown outside the keychain: all but the secrets
// where the program knows where they stand, nothing (bullets on a card) where the whole string
// is the secret.
#include "screens/connections/connection_copies.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "driver_uri_reading.h"
#include "screens/connections/connection_refusal.h"
#include "screens/connections/secret_location.h"
#include "support/turkish_locale.h"

namespace zanfo::connections {
namespace {

#define COPY_BULLETS "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2"

struct CopyCase {
  std::string uri;
  bool wholeSecret;
  std::string stored;  // the copy outside the keychain
  std::string shown;   // the card's
};

// A string is its own secret where the program cannot be sure where its secrets stand: a string
// the driver refuses (a text without a scheme among them), and one whose text reads two ways.
TEST(ConnectionCopies, KeepAndShowNoPartThatCouldBeASecret) {
  const CopyCase cases[] = {
      // The driver reads these: the secrets go, the rest stays.
      {"mongodb://alice:s3cret@h:1/", false, "mongodb://alice@h:1/",
       "mongodb://alice:" COPY_BULLETS "@h:1/"},
      {"mongodb://h/?proxyHost=p&proxyPassword=s3cret", false, "mongodb://h/?proxyHost=p",
       "mongodb://h/?proxyHost=p&proxyPassword=" COPY_BULLETS},
      {"mongodb://alice@corp@db:27017/", false, "mongodb://alice@corp@db:27017/",
       "mongodb://alice@corp@db:27017/"},
      // The driver refuses these: it reads no part of them, so none is known to be safe, though
      // nothing in them holds "@" or "=" (a paste cut before its host holds a password).
      {"mongodb://h:99999", true, "", COPY_BULLETS},
      {"mongodb://h/db.x", true, "", COPY_BULLETS},
      {"no scheme here", true, "", COPY_BULLETS},
      {"localhost:27017/admin", true, "", COPY_BULLETS},
      {"my db://h", true, "", COPY_BULLETS},
      {"mongodb://admin:S3cretPass", true, "", COPY_BULLETS},
      {"mongodb://h3.example:27017/?tlsCertificateKeyFilePassword:Col9K3yQ", true, "",
       COPY_BULLETS},
      {"", false, "", ""},
      // The driver ignores options it does not know: their values are kept apart as secrets,
      // whatever their names, and the options it reads stay.
      {"mongodb://db.example.com:27017/?user=alice&password=Jdbc9PwQ", false,
       "mongodb://db.example.com:27017/",
       "mongodb://db.example.com:27017/?user=" COPY_BULLETS "&password=" COPY_BULLETS},
      {"mongodb://h/?pwd=Pwd9SecQ&appName=passwordless-login", false,
       "mongodb://h/?appName=passwordless-login",
       "mongodb://h/?pwd=" COPY_BULLETS "&appName=passwordless-login"},
      // The driver refuses these, and the program cannot be sure where their secrets stand.
      {"mongodb://alice:s3cret@h:0/", true, "", COPY_BULLETS},
      {"mongodb://jdoe:S3cretQz@db.example.com:27017/db.x", true, "", COPY_BULLETS},
      {"x-y.z+w://alice:s3cret@h/?proxyPassword=k3y", true, "", COPY_BULLETS},
      {"mongodb://u:pw@h/?authMechanism=GSSAPI&authMechanismProperties=SERVICE_NAME:mon&go", true,
       "", COPY_BULLETS},
      {"mongodb://h/?appName=x&go", true, "", COPY_BULLETS},
      {"mongodb://localhost:27017?directConnection=true", true, "", COPY_BULLETS},
      // Their text reads two ways: an "@" that could end a password where the driver ends none,
      // options or a "?" then "=" in the user information, a secret option where the driver
      // reads none. Earlier builds saved such strings; their cards show bullets.
      {"mongodb://root:1234/abcd@mongo:27017", true, "", COPY_BULLETS},
      {"mongodb://CORP/jdoe:S3cretQz@db.example.com:27017/", true, "", COPY_BULLETS},
      {"mongodb://alice:7Hunter2/x@db/admin", true, "", COPY_BULLETS},
      {"mongodb://alice:S3cr3tPw@127.0.0.1:5/team@2024", true, "", COPY_BULLETS},
      {"mongodb://db:27017/team@2024", true, "", COPY_BULLETS},
      {"mongodb://root:Pa55?w=rd@mongo:27017/", true, "", COPY_BULLETS},
      {"mongodb://u:p@h/db&proxyPassword=k3yZq", true, "", COPY_BULLETS},
      {"mongodb://admin:9Lives/Cat@localhost", true, "", COPY_BULLETS},
      {"mongodb://h?tlsCertificateKeyFilePassword=p0ss@word", true, "", COPY_BULLETS},
      {"mongodb://localhost:27017?tlsCertificateKeyFilePassword=p0ss@word", true, "", COPY_BULLETS},
      {"mongodb://h?appName=x@word", true, "", COPY_BULLETS},
      {"mongodb://u@h?appName=x@y", true, "", COPY_BULLETS},
      // A secret's name where the driver does not read that secret: stuck to the text before
      // it by any byte but "&", in a name, after ";".
      {"mongodb://h/?appName=a?tlsCertificateKeyFilePassword=S3cret99", true, "", COPY_BULLETS},
      {"mongodb://u:Pw@h/?authSource=admin?proxyPassword=S3cret99", true, "", COPY_BULLETS},
      {"mongodb://h/?appName=a;tlsCertificateKeyFilePassword=S3cret99", true, "", COPY_BULLETS},
      {"mongodb://h/?w=1;tlsCertificateKeyFilePassword=S3cret99", true, "", COPY_BULLETS},
      {"mongodb://h/db#proxyPassword=S3cret99", true, "", COPY_BULLETS},
      {"mongodb://h/?appName=x,tlsCertificateKeyFilePassword=S3cret99", true, "", COPY_BULLETS},
      {"mongodb://h/?tlsCertificateKeyFile=/k.pem?tlsCertificateKeyFilePassword=S3cret99", true, "",
       COPY_BULLETS},
      {"mongodb://h/"
       "db#authMechanismProperties=AWS_SESSION_TOKEN:S3cret99?authMechanism=MONGODB-AWS",
       true, "", COPY_BULLETS},
      {"mongodb://h/?authMechanismProperties=SERVICE_NAME:x?AWS_SESSION_TOKEN:T0k99", true, "",
       COPY_BULLETS},
      {"mongodb://h/?appName=a;proxy%50assword=S3cret99&w=1", true, "", COPY_BULLETS},
      // A property the driver looks up whose value holds the token's name written so that only a
      // person reads it: the copy could keep neither.
      {"mongodb://h/?authMechanismProperties=SERVICE_NAME:s$AWS_SES\x02SION_TOKEN:t9Zq", true, "",
       COPY_BULLETS},
      // A raw "\" that moves where a part ends, and a ":" inside a "[" that no "]" closes.
      {"mongodb://corp\\:S3cret99@h/", true, "", COPY_BULLETS},
      {"mongodb://u:S3cret99\\@h/", true, "", COPY_BULLETS},
      {"mongodb://[root:1234/abcd@mongo:27017", true, "", COPY_BULLETS},
      // Written as the driver reads it: the "@" of a database name and the "?" of a password
      // percent-encoded.
      {"mongodb://alice:S3cr3tPw@127.0.0.1:5/team%402024", false,
       "mongodb://alice@127.0.0.1:5/team%402024",
       "mongodb://alice:" COPY_BULLETS "@127.0.0.1:5/team%402024"},
      {"mongodb://u:a%3Fb%3Dcd@localhost:27017", false, "mongodb://u@localhost:27017",
       "mongodb://u:" COPY_BULLETS "@localhost:27017"},
      // Without a scheme a secret could stand anywhere.
      {"alice:S3cret@db.example", true, "", COPY_BULLETS},
      {"mongodb:/alice:S3cret@h", true, "", COPY_BULLETS},
      {"mongodb//alice:S3cret@h", true, "", COPY_BULLETS},
      {"h/?tlsCertificateKeyFilePassword=k3y", true, "", COPY_BULLETS},
      {"alice:S3cret@h/?appName=mongodb://x", true, "", COPY_BULLETS},
      {"1x://alice:S3cret@h", true, "", COPY_BULLETS},
      {"://alice:S3cret@h", true, "", COPY_BULLETS},
      // A full-width "=" after a secret's name, in a string the driver refuses for it: no ASCII
      // "=" or "@" stands behind its "://", yet a secret does.
      {"mongodb://h/?tlsCertificateKeyFilePassword\xEF\xBC\x9Dk3yQz9", true, "", COPY_BULLETS},
      {"h/?proxyPassword\xEF\xBC\x9Dk3yQz9", true, "", COPY_BULLETS},
      // Where the driver reads it, as an option it does not know, the value as meant is masked.
      {"mongodb://h/?appName=x&tlsCertificateKeyFilePassword\xEF\xBC\x9Dk=3y", false,
       "mongodb://h/?appName=x",
       "mongodb://h/?appName=x&tlsCertificateKeyFilePassword\xEF\xBC\x9D" COPY_BULLETS},
      // The copy turns TLS on where the driver reads the string with TLS on.
      {"mongodb://h/?tls=&tlsCertificateKeyFilePassword=k3yk3y", false,
       "mongodb://h/?tls=&tls=true",
       "mongodb://h/?tls=&tlsCertificateKeyFilePassword=" COPY_BULLETS},
      {"mongodb://h/?TLSCERTIFICATEKEYFILEPASSWORD=k3y", false, "mongodb://h/?tls=true",
       "mongodb://h/?TLSCERTIFICATEKEYFILEPASSWORD=" COPY_BULLETS},
      {"mongodb://h?ssl=&sslClientCertificateKeyPassword=k3y", true, "", COPY_BULLETS},
      {"mongodb://h/?ssl=&sslClientCertificateKeyPassword=k3y", false, "mongodb://h/?ssl=&ssl=true",
       "mongodb://h/?ssl=&sslClientCertificateKeyPassword=" COPY_BULLETS},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.uri);
    EXPECT_EQ(wholeStringIsSecret(c.uri), c.wholeSecret);
    EXPECT_EQ(storedConnectionString(c.uri), c.stored);
    EXPECT_EQ(shownSavedConnectionString(c.uri), c.shown);
  }
}

// The stored copy turns TLS on or off exactly as libmongoc reads the string written, for every
// way of writing "tls" and "ssl" around a secret option: an empty "tls=" or "ssl=" only warns,
// so a TLS option alone (a key file's password) turns TLS on where they say nothing it reads;
// the copy reads the same in everything else too.
TEST(ConnectionCopies, TheStoredCopyTurnsTlsOnOrOffAsTheDriverReadsTheString) {
  const std::string switches[] = {
      "",         "tls=",          "ssl=", "tls=true",   "tls=false",
      "ssl=true", "ssl=false",     "TLS=", "tls=&ssl=",  "tls=t",
      "tls=no",   "tls=true&tls=", "SsL=", "tls=%74rue", "tlsInsecure=true"};
  const std::string secrets[] = {"tlsCertificateKeyFilePassword=k3yk3y",
                                 "sslClientCertificateKeyPassword=k3yk3y",
                                 "TLSCERTIFICATEKEYFILEPASSWORD=k3yk3y", "proxyPassword=k3yk3y",
                                 "tlsCertificateKeyFile\xE2\x80\x8BPassword=k3yk3y"};
  int compared = 0;
  int turnedOn = 0;
  for (const std::string& before : switches) {
    for (const std::string& secret : secrets) {
      for (const std::string& after : switches) {
        std::string options = before;
        for (const std::string& part : {secret, after})
          if (!part.empty()) options += (options.empty() ? "" : "&") + part;
        const std::string uri = "mongodb://h/?" + options;
        SCOPED_TRACE(uri);
        const auto written = testsupport::driverUriReading(uri);
        const std::string stored = storedConnectionString(uri);
        EXPECT_EQ(stored.find("k3yk3y"), std::string::npos);
        if (!written || stored.empty()) continue;
        const auto copy = testsupport::driverUriReading(stored);
        ASSERT_TRUE(copy.has_value()) << stored;
        EXPECT_EQ(copy->tls, written->tls) << stored;
        EXPECT_EQ(copy->publicPart, written->publicPart) << stored;
        EXPECT_EQ(storedConnectionString(stored), stored);
        ++compared;
        turnedOn += copy->tls && stored.find("tls=true", stored.size() - 8) != std::string::npos;
      }
    }
  }
  EXPECT_GT(compared, 600);
  EXPECT_GT(turnedOn, 50) << "the table turns TLS on in too few copies";
}

// Names in other scripts, the session token among other properties and TLS beside a secret
// option give the same copies, the same card and the same refusals under a locale whose case
// rules are not ASCII's.
TEST(ConnectionCopies, ReadNamesPropertiesAndTlsTheSameUnderEveryLocale) {
  const std::string strings[] = {
      "mongodb://h/?TLSCERT\xC4\xB0"
      "F\xC4\xB0"
      "CATEKEYF\xC4\xB0"
      "LEPASSWORD=TrK3y9",
      "mongodb://h/?\xEF\xBD\x90roxyHost=p&\xEF\xBD\x90roxyPassword=FwPr0x",
      "mongodb://h/?authMechanismProperties=AWS_SESS\xC4\xB1ON_TOKEN:Dl9Tok",
      "mongodb://h/"
      "?authMechanismProperties=SERVICE_NAME:s,AWS_SESSION_TOKEN:t,CANONICALIZE_HOST_NAME:true",
      "mongodb://h/"
      "?authMechanism=MONGODB-AWS&authMechanismProperties=AWS_SESS\xC4\xB1ON_TOKEN:Dl9Tok",
      "mongodb://h/?authMechanism=MONGODB-AWS&authMechanismProperties=AWS_SESSION_TOKN:Tk5R",
      "mongodb://h/?tls=&tlsCertificateKeyFilePassword=k3yk3y",
      "mongodb://h/?TLSALLOWINVALIDCERTIFICATES=true&tls=&tlsCertificateKeyFilePassword=k3yk3y",
  };
  struct Seen {
    std::string stored, shown;
    std::optional<std::string> refusal;
    bool operator==(const Seen&) const = default;
  };
  const auto seen = [](const std::string& uri) {
    return Seen{storedConnectionString(uri), shownSavedConnectionString(uri),
                refusalToSave(locateSecrets(uri))};
  };
  std::vector<Seen> inC;
  for (const std::string& uri : strings)
    inC.push_back(seen(uri));
  for (const char* name : {testsupport::kTurkishLocale, testsupport::kTurkishUtf8Locale}) {
    const testsupport::TurkishLocale turkish(name);
    ASSERT_TRUE(turkish.entered()) << turkish.missing();
    for (std::size_t i = 0; i < std::size(strings); ++i)
      EXPECT_TRUE(seen(strings[i]) == inC[i]) << strings[i] << " under " << name;
  }
}

}  // namespace
}  // namespace zanfo::connections
