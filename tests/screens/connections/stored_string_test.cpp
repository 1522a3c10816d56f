// The stored copy of a connection string, checked against libmongoc's own parser: for every
// string the driver accepts, the copy reads to the same hosts, user, auth source, database,
// options and TLS, and holds no password (but an empty one, which is no secret) and no secret
// option.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/ascii_case.h"
#include "driver_uri_reading.h"
#include "screens/connections/connection_copies.h"
#include "screens/connections/connection_string.h"
#include "screens/connections/connection_string_doubts.h"
#include "secret_parts.h"

namespace zanfo::connections {
namespace {

using testsupport::connectionSecrets;
using testsupport::driverUriReading;
using testsupport::SecretPiece;
using testsupport::secretPieces;

// Strings as users write them, well-formed or not.
const std::vector<std::string> kWrittenStrings = {
    "mongodb://localhost",
    "mongodb://alice:s3cret@db.example:27017/app?tls=true&authSource=admin",
    "mongodb://host:27017/?appName=me@corp",
    "mongodb://u:p@host/?tlsCertificateKeyFile=/keys/me@corp.pem&tlsCertificateKeyFilePassword=k",
    "mongodb://host/?tlsCertificateKeyFilePassword=a;b&appName=x",
    "mongodb://host/?tlsCertificateKeyFilePassword=a\\&b&appName=x",
    "mongodb://host/?TLSCERTIFICATEKEYFILEPASSWORD=x&w=majority",
    "mongodb://host/?sslClientCertificateKeyPassword=x&readPreference=secondary",
    "mongodb://u:p%40ss%3A%2F@h1:1,h2:2,[::1]:3/db?replicaSet=rs&readPreferenceTags=dc:ny",
    "mongodb+srv://u:p@cluster.example.com/db?retryWrites=true&w=majority",
    "mongodb://u:p\\@x@host",
    "mongodb://u:1?x@host/db",
    "mongodb://u:p#x@host",
    "mongodb://u:@host/db?authSource=ad%40min",
    "mongodb://host:1/db@x",
    "mongodb://u:p@%2Ftmp%2Fmongodb-27017.sock/db",
    "mongodb://AKID:SECRET@h/"
    "?authMechanism=MONGODB-AWS&authMechanismProperties=AWS_SESSION_TOKEN:t",
    "mongodb://u@h/?authMechanism=GSSAPI&authMechanismProperties=SERVICE_NAME:other",
    "mongodb://u:p@h/db?a=b&",
    "mongodb://h/?appName=x\\&y&w=1&tlsCertificateKeyFilePassword=z",
    "mongodb://u:p@h/?connectTimeoutMS=5000&socketTimeoutMS=7&journal=true&wtimeoutMS=9",
    "mongodb://u:p:q@host",
    "mongodb://u:pa/ss@host:1/db",
    "mongodb://u:p@ss@host",
    "mongodb://:p@host",
    "mongodb://u@@host",
    "mongodb://h?tlsCertificateKeyFilePassword=x",
    "mongodb://u:90J/a@sb",
    "mongodb://h:1:J,k: +7x/db@x?appName=a@b",
    "mongodb://u:p@h/?proxyHost=p&proxyPort=1080&proxyUsername=pu&proxyPassword=s3cretpw",
    "mongodb://h/?PROXYPASSWORD=s3cretpw&w=majority",
    "mongodb://h/?tls=true;tlsCertificateKeyFilePassword=k3ypass",
    "mongodb://h/?appName=a;proxyPassword=s3cretpw&w=1",
    "mongodb://h/?tlsCertificateKeyFilePassword=k3ypass;appName=x&w=1",
    "mongodb://us3r:p?s3cret@[2s,h08",
    "mongodb://us3r?x:s3cretpw@st1:%201od0,h2",
    "mongodb://h/?proxy%50assword=s3cretpw&tls%43ertificateKeyFilePassword=k3ypass&w=1",
    "mongodb://h/?tlsFoo=1&tlsCertificateKeyFilePassword=k3ypass",
    "mongodb://h/?tls%41llowInvalidHostnames=1&sslClientCertificateKeyPassword=k3ypass",
    "mongodb://alice:Zq9aB@Yx8c/Wv7d@127.0.0.1:1/",
    "mongodb://alice:Zq9aB@Yx8c/Wv7d@localhost",
    "mongodb://alice:Qr5tU@Mn3pK?Lo2jH@127.0.0.1:1/",
    "MONGODB://ALICE:ZQ9AB@YX8C/WV7D?X@H/?APPNAME=ME@CORP",
    "mongodb://h/?proxyPassword=Zq9a&Yx8b&w=1",
    "mongodb://alice@Yx8c/Wv7d@localhost",
    // Secrets' names written through other scripts and copies, and signs that read as "=".
    "mongodb://h/?TLSCERT\xC4\xB0"
    "F\xC4\xB0"
    "CATEKEYF\xC4\xB0"
    "LEPASSWORD=TrK3y9",
    "mongodb://h/?\xEF\xBD\x90roxyHost=p&\xEF\xBD\x90roxyPassword=FwPr0x",
    "mongodb://h/?tlsCertificateKeyFile\xE2\x80\x8BPassword=ZwK3y9&w=1",
    "mongodb://h/?authMechanismProperties=AWS_SESS\xC4\xB1ON_TOKEN:Dl9Tok",
    "mongodb://h/?tlsCertificateKeyFilePassword\x01=k3yQz9",
    "mongodb://h/?appName=x&tlsCertificateKeyFilePassword\xEF\xBC\x9Dk=3yQz9",
    "mongodb://h/?tlsCertificateKeyFilePassword\xEF\xBC\x9Dk3yQz9",
    "mongodb://h:27041/?appName=\xC4\xB0stanbul",
    // The session token among other properties, as the driver scans them.
    "mongodb://h/?authMechanismProperties=AWS_SESSION_TOKEN:t0kQ%2Cm0re",
    "mongodb://h/?authMechanism=MONGODB-AWS&authMechanismProperties=AWS_SESSION_TOKEN:Ab9k,Xy=Q7zT",
    "mongodb://h/?authMechanismProperties=AWS_SESSION_TOKEN:x9:,Tk5Rz",
    "mongodb://h/?authMechanismProperties=AWS_SESSION_TOKEN:Tk5Rz:a,SERVICE_NAME:m2Xn",
    "mongodb://h/?authMechanismProperties=SERVICE_NAME:s1,AWS_SESSION_TOKEN:Tk5Rz,Xq:y9Qz,"
    "CANONICALIZE_HOST_NAME:true",
    "mongodb://h/"
    "?authMechanismProperties=SERVICE_NAME:a1&authMechanismProperties=AWS_SESSION_TOKEN:"
    "Tk5Rz",
    // TLS that only a secret option turns on.
    "mongodb://h/?tls=&tlsCertificateKeyFilePassword=k3yk3y",
    "mongodb://h/?ssl=&sslClientCertificateKeyPassword=k3yk3y",
    "mongodb://h/?tls=true&tls=&tlsCertificateKeyFilePassword=k3yk3y",
    "mongodb://h/?tlsCertificateKeyFilePassword=k3yk3y&tls=",
};

// Every combination of these parts, as a table of a few thousand strings.
std::vector<std::string> combinedStrings() {
  const char* schemes[] = {"mongodb://", "mongodb+srv://"};
  const char* users[] = {"",         "alice@",   "al%40ice:@",  "bob:pw@",   "u:p%3A%40%2F@",
                         "u:p?x#y@", "u:a\\@b@", "u:Zq9a@Y/W@", "u:Qr5@M?L@"};
  const char* hosts[] = {"h.example", "h.example:27018", "a.example:1,b.example:2", "[::1]:5"};
  const char* paths[] = {"", "/", "/db", "/d@b"};
  const char* options[] = {"",
                           "appName=me@corp",
                           "tlsCertificateKeyFilePassword=k;e=y",
                           "w=1&tlsCertificateKeyFilePassword=k%26y&authSource=x@y",
                           "authMechanism=MONGODB-AWS&authMechanismProperties=AWS_SESSION_TOKEN:t",
                           "tlsCertificateKeyFile=/k/a@b.pem&readPreference=nearest",
                           "proxyHost=p&proxyPassword=s3cretpw&w=1",
                           "appName=a;tlsCertificateKeyFilePassword=k3ypass&w=2"};
  std::vector<std::string> all;
  for (const char* scheme : schemes)
    for (const char* user : users)
      for (const char* host : hosts)
        for (const std::string path : paths)
          for (const std::string option : options) {
            const std::string base = std::string(scheme) + user + host;
            all.push_back(base + path);
            if (!option.empty()) all.push_back(base + (path.empty() ? "/" : path) + "?" + option);
          }
  return all;
}

// Save refuses the string, or keeps it whole in the keychain: it has no stored copy to compare.
bool storedWhole(const std::string& uri) {
  const WrittenReading reading = readAsWritten(uri);
  return !reading.secretsLocated ||
         std::any_of(reading.doubts.begin(), reading.doubts.end(),
                     [](const Doubt& doubt) { return doubt.refusedAtSave; });
}

// What the driver accepts: the stored copy must agree with it on everything but the secrets.
void expectStoredCopyKeepsWhatTheDriverReads(const std::string& uri, int& accepted) {
  SCOPED_TRACE(uri);
  const auto original = driverUriReading(uri);
  const std::string stripped = stripPassword(uri);
  EXPECT_EQ(stripPassword(stripped), stripped) << "stripping twice changes nothing";
  // The copy the store keeps: stripped, TLS as the driver reads the string, nothing where the
  // whole string is its secret.
  const std::string stored = storedConnectionString(uri);
  EXPECT_EQ(storedConnectionString(stored), stored) << "storing twice changes nothing";
  // Whatever the driver thinks of the string, none of its secrets is kept (the table's
  // secrets are long enough not to stand anywhere else in their strings).
  EXPECT_TRUE(connectionSecrets(stored).empty());
  std::vector<std::string> secrets = connectionSecrets(uri);
  for (SecretPiece& piece : secretPieces(uri))
    secrets.push_back(std::move(piece.text));
  for (const std::string& secret : secrets) {
    if (secret.size() >= 4) {
      EXPECT_EQ(findIgnoringAsciiCase(stored, secret), std::string::npos) << "kept " << secret;
    }
  }
  if (!original) return;
  // A string that reads two ways is never stored outside the keychain.
  if (storedWhole(uri)) return;
  EXPECT_FALSE(stored.empty())
      << "a string the driver reads is kept whole only where it reads two ways";
  ++accepted;
  const auto copy = driverUriReading(stored);
  ASSERT_TRUE(copy.has_value()) << "the driver refuses the stored copy " << stored;
  EXPECT_EQ(copy->publicPart, original->publicPart) << stored;
  // An empty password is no secret: the copy keeps it, as the driver reads it apart from none.
  EXPECT_EQ(copy->password, original->password == "" ? original->password : std::nullopt) << stored;
  EXPECT_FALSE(copy->hasSecretOption) << stored;
}

TEST(StoredConnectionString, KeepsWhatTheDriverReadsButTheSecrets) {
  int accepted = 0;
  for (const std::string& uri : kWrittenStrings)
    expectStoredCopyKeepsWhatTheDriverReads(uri, accepted);
  EXPECT_GE(accepted, 18);
}

TEST(StoredConnectionString, KeepsWhatTheDriverReadsForEveryCombination) {
  int accepted = 0;
  int refused = 0;  // never saved, so only checked for kept secrets
  const std::vector<std::string> all = combinedStrings();
  for (const std::string& uri : all) {
    expectStoredCopyKeepsWhatTheDriverReads(uri, accepted);
    if (storedWhole(uri)) ++refused;
  }
  EXPECT_GT(accepted, static_cast<int>(all.size()) / 3 - refused) << "the table tests too little";
}

}  // namespace
}  // namespace zanfo::connections
