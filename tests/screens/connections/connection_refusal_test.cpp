#include "screens/connections/connection_refusal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver_uri_reading.h"
#include "screens/connections/connection_string.h"
#include "screens/connections/connection_string_doubts.h"
#include "screens/connections/driver_verdict.h"
#include "screens/connections/secret_location.h"
#include "support/readme_tables.h"
#include "support/turkish_locale.h"
#include "unread_under_aws.h"

namespace zanfo::connections {
namespace {

constexpr const char* kBullets =
    "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2";

struct Case {
  std::string uri;
  std::optional<std::string> refusal;  // nothing: the string is let through
};

// What Connect and session restore refuse, in the words each shows after its own prefix;
// every string let through is one libmongoc reads.
void expectRefusalsToConnect(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri);
    EXPECT_EQ(refusalToConnect(c.uri), c.refusal);
    if (!c.refusal) {
      EXPECT_TRUE(testsupport::driverUriReading(c.uri).has_value());
    }
  }
}

const std::string kOptionsNeedASlash =
    R"(The options need a "/" before their "?": the driver reads them as part of the host list without it)";

const std::string kAtThatCouldEndAPassword =
    R"(The string holds a raw "@" that could end a password: write an "@" in a name, a password or a value as %40, and a "/" or "?" in a user name or password as %2F or %3F)";

const std::string kOptionsReadAsUserInformation =
    R"(The options need a "/" before their "?": the driver reads them as part of the user information without it)";

const std::string kQuestionMark = R"(The password holds a raw "?": write it as %3F)";

const std::string kProxyPasswordBeforeTheOptions =
    R"(The option proxyPassword is written where the driver reads no option: options go after a "?" behind the "/", separated by "&"; where it belongs to a name, write its "=" as %3D)";

std::string insideAnOption(const std::string& name) {
  return "The option " + name +
         R"( is written inside another option, where the driver does not read it: options are separated by "&"; where it belongs to a value, write its "=" as %3D)";
}

const std::string kTokenInsideAnOption =
    R"(The property AWS_SESSION_TOKEN is written outside the value of authMechanismProperties, where the driver does not read it: options are separated by "&", and the properties of authMechanismProperties by ","; where it belongs to another value, write its ":" as %3A)";

const std::string kAtInTheUserName = R"(The user name holds a raw "@": write it as %40)";

const std::string kProxyAmpersand =
    R"(The value of proxyPassword holds a raw "&" before a part that the driver would read as an option: write & as %26 if that part belongs to proxyPassword, or put that option before proxyPassword)";

// Save refuses only a text that reads two ways so that a secret could go elsewhere; it keeps
// every other string as given, also one the driver refuses, which fails at Connect.
TEST(RefusalToSave, IsWhatCouldSendASecretElsewhere) {
  const Case cases[] = {
      // An "@" that could end a password where the driver ends none.
      {"mongodb://root:p@ss/word@mongo:27017", kAtThatCouldEndAPassword},
      {"mongodb://u:p@ss@h:99999/", kAtThatCouldEndAPassword},
      {"mongodb://al@ice:s3cret@h", kAtThatCouldEndAPassword},
      {"mongodb+srv://u:pw@c.example.com?appName=x@y", kAtThatCouldEndAPassword},
      {"mongodb+srv://dave:@a?b=S3cretZq@c0.cluster.example/", kAtThatCouldEndAPassword},
      {"mongodb://root:1234/abcd@mongo:27017", kAtThatCouldEndAPassword},
      {"mongodb://admin:1234/?Secr3tPart=5678@mongo:27017", kAtThatCouldEndAPassword},
      {"mongodb://admin:9Lives/Cat?x=y@localhost", kAtThatCouldEndAPassword},
      {"mongodb://h:1/team@2024?appName=a@b", kAtThatCouldEndAPassword},
      {"mongodb://alice:S3cr3tPw@127.0.0.1:5/team@2024", kAtThatCouldEndAPassword},
      {"mongodb://h:1/db?appName=a@b", kAtThatCouldEndAPassword},
      {"mongodb://CORP/jdoe:S3cretQz@db.example.com:27017/", kAtThatCouldEndAPassword},
      {"mongodb://alice:7Hunter2/x@db/admin", kAtThatCouldEndAPassword},
      // Options read as user information where the string holds a secret; a "?" then "=" in a
      // password.
      {"mongodb://h?tlsCertificateKeyFilePassword=p0ss@word", kOptionsReadAsUserInformation},
      {"mongodb://h?appName=a:b@c", kOptionsReadAsUserInformation +
                                        "; in the string so written, t" +
                                        kAtThatCouldEndAPassword.substr(1)},
      {"mongodb://root:Pa55?w=rd@mongo:27017/", kQuestionMark},
      {"mongodb://localhost:27017?tlsCertificateKeyFilePassword=p0ss@word",
       kOptionsReadAsUserInformation + "; in the string so written, t" +
           kAtThatCouldEndAPassword.substr(1)},
      // A secret option where the driver reads none.
      {"mongodb://h:1?tlsCertificateKeyFilePassword=s3cret", kOptionsNeedASlash},
      {"mongodb://u:p@h/db&proxyPassword=k3yZq", kProxyPasswordBeforeTheOptions},
      {"mongodb://h/?appName=a?tlsCertificateKeyFilePassword=S3cret99",
       insideAnOption("tlsCertificateKeyFilePassword")},
      {"mongodb://al@ice@h/?authMechanismProperties=AWS_SESSION_TOKEN:t0k", kAtInTheUserName},
      {"mongodb://h/?proxyPassword=PrOx&Y5ecret=Zz9q", kProxyAmpersand},
      // Written as the driver reads it: the "@" of a database name encoded, one where no password
      // could end it, the form's own strings.
      {"mongodb://alice:S3cr3tPw@127.0.0.1:5/team%402024", std::nullopt},
      {"mongodb://h/?appName=me@corp", std::nullopt},
      {"mongodb://u:a%3Fb%3Dcd@localhost:27017", std::nullopt},
      {"mongodb://u:a?b@localhost:27017", std::nullopt},
      // Read otherwise without a secret that could go elsewhere: kept, and refused at Connect.
      {"mongodb://u@h?appName=x@y", std::nullopt},
      {"mongodb://h?appName=x@word", std::nullopt},
      {"mongodb+srv://u:pw@c.example.com?appName=x", std::nullopt},
      {"mongodb://localhost:27017?directConnection=true", std::nullopt},
      {"mongodb://alice@corp@db:27017/", std::nullopt},
      {"mongodb://ali/ce@db:27017/", std::nullopt},
      // What the driver alone refuses is kept, whole in the keychain where a secret can stand.
      {"mongodb://u:pa:ss@h", std::nullopt},
      {"no scheme here", std::nullopt},
      {"alice:S3cret@db.example", std::nullopt},
      {"mongodb://h:0", std::nullopt},
      {"mongodb://h:-3", std::nullopt},
      {"mongodb://h:abc", std::nullopt},
      {"mongodb://h:99999", std::nullopt},
      {"mongodb://u:pw@h/?authMechanism=GSSAPI&authMechanismProperties=SERVICE_NAME:mon&go",
       std::nullopt},
      {"mongodb://h/?appName=x&go", std::nullopt},
      {"mongodb://h/?tls=maybe", std::nullopt},
      {"mongodb://u:S3c%zzret@h/", std::nullopt},
      {"mongodb+srv://c.example.com:27017", std::nullopt},
      {"mongodb://h/?proxyHost=p&proxyPort=1&proxyPassword=s3cret", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(refusalToSave(locateSecrets(c.uri)), c.refusal) << c.uri;
}

TEST(RefusalToConnect, SaysWhyTheDriverCannotUseAStringAndQuotesNoSecret) {
  const std::string port(kPortOutOfRange);
  expectRefusalsToConnect({
      {"mongodb://localhost:27017", std::nullopt},
      {"mongodb+srv://u:pw@c0.cluster.example/app?appName=x", std::nullopt},
      {"mongodb://h:27017x", std::nullopt},  // the driver reads the port 27017
      // What the driver would misread comes first, in words that name characters and options.
      {"mongodb://u:p@ss@h:99999/", kAtThatCouldEndAPassword},
      {"mongodb://h/?proxyPassword=PrOx&Y5ecret=Zz9q", kProxyAmpersand},
      {"mongodb://u:pw@h/?authMechanism=GSSAPI&authMechanismProperties=SERVICE_NAME:mon&go",
       R"(The value of authMechanismProperties holds a raw "&" before a part without "=", which the driver refuses: write & as %26 if that part belongs to authMechanismProperties, or write that option with its "=" before authMechanismProperties)"},
      // Proxy options, which the driver would ignore and connect around, by their names only.
      {"mongodb://h/?proxyHost=127.0.0.1&proxyPort=1",
       "This build's MongoDB driver cannot connect through a proxy (proxyHost, proxyPort); remove "
       "the proxy options to connect directly"},
      {"mongodb://u:pw@h/?proxy%55sername=Zq9a&PROXYPASSWORD=S3cretQ&w=1",
       "This build's MongoDB driver cannot connect through a proxy (proxyUsername, "
       "proxyPassword); remove the proxy options to connect directly"},
      {"mongodb://h:0/?proxyHost=p",
       "This build's MongoDB driver cannot connect through a proxy (proxyHost); remove the proxy "
       "options to connect directly"},
      // Ports outside 1 to 65535, which the driver's words blame on the host.
      {"mongodb://h:99999", port},
      {"mongodb://h:0", port},
      {"mongodb://h:", port},
      {"mongodb://a:1,b:65536/db", port},
      {"mongodb://[::1]:99999/", port},
      // An address that no "]" closes writes no port: the driver's own words say what is wrong.
      {"mongodb://user:pw@[::1/", "Failed to parse URI: Invalid host string in URI"},
      // Everything else the driver refuses, in its words.
      {"no scheme here",
       "Failed to parse URI: Invalid URI Schema, expecting 'mongodb://' or 'mongodb+srv://'"},
      {"alice:S3cret@db.example",
       "Failed to parse URI: Invalid URI Schema, expecting 'mongodb://' or 'mongodb+srv://'"},
      {"mongodb://", "Failed to parse URI: Invalid host string in URI"},
      {"mongodb+srv://c.example.com:27017",
       "Failed to parse URI: Port numbers are prohibited in an SRV URI"},
      {"mongodb://h/db.x", "Failed to parse URI: Invalid database name in URI"},
      {"mongodb://h/db.x?readPreference=bogus",
       "Failed to parse URI: Invalid database name in URI"},
      {"mongodb://u:S3c%zzret@h/", "Failed to parse URI: Incorrect URI escapes in password"},
      // A text that reads two ways, whatever the driver makes of it, before any word of the
      // driver's.
      {"mongodb://root:1234/abcd@mongo:27017", kAtThatCouldEndAPassword},
      {"mongodb://h:1/team@2024", kAtThatCouldEndAPassword},
      {"mongodb://alice:S3cr3tPw@127.0.0.1:5/team@2024", kAtThatCouldEndAPassword},
      {"mongodb://CORP/jdoe:S3cretQz@db.example.com:27017/", kAtThatCouldEndAPassword},
      {"mongodb://alice:7Hunter2/x@db/admin", kAtThatCouldEndAPassword},
      {"mongodb://h?tlsCertificateKeyFilePassword=p0ss@word", kOptionsReadAsUserInformation},
      {"mongodb://root:Pa55?w=rd@mongo:27017/", kQuestionMark},
      {"mongodb://u:p@h/db&proxyPassword=k3yZq", kProxyPasswordBeforeTheOptions},
      {"mongodb://h/?maxPoolSize=5;tlsCertificateKeyFilePassword=S3cretQ",
       insideAnOption("tlsCertificateKeyFilePassword")},
      {"mongodb://alice:S3cr3tPw@127.0.0.1:5/team%402024", std::nullopt},
      {"mongodb://u:a%3Fb%3Dcd@localhost:27017", std::nullopt},
      // Read otherwise without a secret to send elsewhere: Save keeps these, Connect names the
      // fault.
      {"mongodb://h?appName=x@word", kOptionsReadAsUserInformation},
      {"mongodb://u@h?appName=x@y",
       kAtInTheUserName +
           R"(; the options need a "/" before their "?": the driver reads them as part of the host list without it)"},
      {"mongodb://localhost:27017?directConnection=true", kOptionsNeedASlash},
      {"mongodb://alice@corp@db:27017/", kAtInTheUserName},
      // A string the driver refuses is its own secret: whatever the driver's words quote of it is
      // masked, its own words aside; where the string itself holds a quote's marks, from that
      // quote on, since where it ends cannot be told.
      {"mongodb://h/?appName=x&\"y",
       std::string(R"(Failed to parse URI: URI option ")") + kBullets},
      {"mongodb://h/?readPreference=a]b",
       std::string("Failed to parse URI: Unsupported readPreference value [") + kBullets},
      // Words the driver quotes as its own are its own only in its own sentences.
      {"mongodb://h:1/?a=1&mongodb+srv://", std::string(R"(Failed to parse URI: URI option ")") +
                                                kBullets + R"(" contains no "=" sign)"},
      {"h:1",
       "Failed to parse URI: Invalid URI Schema, expecting 'mongodb://' or 'mongodb+srv://'"},
      {"mongodb://h:1/?appName=x&go", std::string(R"(Failed to parse URI: URI option ")") +
                                          kBullets + R"(" contains no "=" sign)"},
      {"mongodb://u:pa:ss@h",
       std::string(R"(Failed to parse URI: Password ")") + kBullets +
           R"(" must not have unescaped chars. Percent-encode username and password according to RFC 3986)"},
      {"mongodb://h/?appName=x&go", std::string(R"(Failed to parse URI: URI option ")") + kBullets +
                                        R"(" contains no "=" sign)"},
      {"mongodb://h/?readPreference=bogus",
       std::string("Failed to parse URI: Unsupported readPreference value [") + kBullets + "]"},
      {"mongodb://h/?replicaSet=", std::string(R"(Failed to parse URI: Value for URI option ")") +
                                       kBullets + R"(" cannot be empty string)"},
      {"mongodb://a,b/?directConnection=true",
       "Failed to parse URI: Multiple seeds not allowed with directConnection option"},
      {"mongodb://h/?authMechanism=PLAIN", std::string("Failed to parse URI: '") + kBullets +
                                               "' authentication mechanism requires username"},
      {"mongodb://u:S3cretPw@h/?authMechanism=MONGODB-X509",
       std::string("Failed to parse URI: '") + kBullets +
           "' authentication mechanism does not accept a password"},
      {"mongodb://h/?tlsCertificateKeyFilePassword=K3yQ7&sslClientCertificateKeyPassword=Zq9aB",
       std::string("Failed to parse URI: Deprecated option '") + kBullets +
           "' conflicts with canonical name '" + kBullets + "'"},
      {"mongodb+srv://u:pw@c.example.com:27018/?tls=true",
       "Failed to parse URI: Port numbers are prohibited in an SRV URI"},
  });
}

// Each refusal of Save beside the string written as its words say, which saves; the words name
// what to change, never what is already written as they ask.
TEST(RefusalToSave, WordsLeadToAStringThatSaves) {
  const std::string aws = "mongodb://h:27017/?authMechanism=MONGODB-AWS&authMechanismProperties=";
  struct Row {
    std::string refused;
    std::string words;
    std::vector<std::string> writtenAsTheWordsSay;
  };
  const Row rows[] = {
      {"mongodb://root:1234/abcd@mongo:27017",
       kAtThatCouldEndAPassword,
       {"mongodb://root:1234%2Fabcd@mongo:27017"}},
      {"mongodb://h:27017?tlsCertificateKeyFilePassword=p0ss@word",
       kOptionsReadAsUserInformation + "; in the string so written, t" +
           kAtThatCouldEndAPassword.substr(1),
       {"mongodb://h:27017/?tlsCertificateKeyFilePassword=p0ss%40word"}},
      {"mongodb://root:Pa55?w=rd@mongo:27017/",
       kQuestionMark,
       {"mongodb://root:Pa55%3Fw=rd@mongo:27017/"}},
      {"mongodb://u:p@h:27017/db&proxyPassword=k3yZq",
       kProxyPasswordBeforeTheOptions,
       {"mongodb://u:p@h:27017/db?proxyPassword=k3yZq",
        "mongodb://u:p@h:27017/db&proxyPassword%3Dk3yZq"}},
      {"mongodb://h:27017/?appName=a?tlsCertificateKeyFilePassword=S3cret99",
       insideAnOption("tlsCertificateKeyFilePassword"),
       {"mongodb://h:27017/?appName=a&tlsCertificateKeyFilePassword=S3cret99",
        "mongodb://h:27017/?appName=a?tlsCertificateKeyFilePassword%3DS3cret99"}},
      {"mongodb://h:27017/?authMechanismProperties=SERVICE_NAME:a;AWS_SESSION_TOKEN:t0k",
       R"(The property AWS_SESSION_TOKEN is written inside another property of authMechanismProperties, where the driver does not read it: properties are separated by ",", and the value of a property that holds a ":" runs to the end, so write the token first)",
       {"mongodb://h:27017/?authMechanismProperties=AWS_SESSION_TOKEN:t0k,SERVICE_NAME:a;"}},
      {"mongodb://h:27017/?authMechanismProperties=SERVICE_NAME:a&AWS_SESSION_TOKEN:t0k",
       kTokenInsideAnOption +
           R"(; the value of authMechanismProperties holds a raw "&" before a part without "=", which the driver refuses: write & as %26 if that part belongs to authMechanismProperties, or write that option with its "=" before authMechanismProperties)",
       {"mongodb://h:27017/?authMechanismProperties=SERVICE_NAME:a,AWS_SESSION_TOKEN:t0k"}},
      // A stray character glued before the token's name is named.
      {aws + "=AWS_SESSION_TOKEN:Tk5R",
       R"(The property AWS_SESSION_TOKEN is written behind other characters in the name of its property of authMechanismProperties, where the driver does not read it: a property's name begins right after the "=" of the option or after a ","; remove the "=" before AWS_SESSION_TOKEN)",
       {aws + "AWS_SESSION_TOKEN:Tk5R"}},
      {"mongodb://h:27017/?authMechanismProperties=SERVICE_NAME:a,xy;AWS_SESSION_TOKEN:t0k",
       R"(The property AWS_SESSION_TOKEN is written behind other characters in the name of its property of authMechanismProperties, where the driver does not read it: a property's name begins right after the "=" of the option or after a ","; remove what is written between the start of that property and AWS_SESSION_TOKEN)",
       {"mongodb://h:27017/?authMechanismProperties=SERVICE_NAME:a,AWS_SESSION_TOKEN:t0k"}},
      {"mongodb://corp\\:S3cret@h:27017/",
       R"(The string holds a raw "\" before ":", which makes the driver read that ":" as part of a name: write the "\" as %5C, or, where the ":" belongs to the name, write "\:" as %3A)",
       {"mongodb://corp%5C:S3cret@h:27017/", "mongodb://corp%3AS3cret@h:27017/"}},
      {"mongodb://al@ice@h:27017/?authMechanismProperties=AWS_SESSION_TOKEN:t0k",
       kAtInTheUserName,
       {"mongodb://al%40ice@h:27017/?authMechanismProperties=AWS_SESSION_TOKEN:t0k"}},
      {"mongodb://h:27017/?proxyPassword=PrOx&Y5ecret=Zz9q",
       kProxyAmpersand,
       {"mongodb://h:27017/?proxyPassword=PrOx%26Y5ecret=Zz9q",
        "mongodb://h:27017/?Y5ecret=Zz9q&proxyPassword=PrOx"}},
      {"mongodb://h:27017/?proxyPassword=PrOx&Y5ecret",
       R"(The value of proxyPassword holds a raw "&" before a part without "=", which the driver refuses: write & as %26 if that part belongs to proxyPassword, or write that option with its "=" before proxyPassword)",
       {"mongodb://h:27017/?proxyPassword=PrOx%26Y5ecret",
        "mongodb://h:27017/?Y5ecret=1&proxyPassword=PrOx"}},
      // An empty part is told as one.
      {"mongodb://h:27017/?proxyPassword=V&&w=1",
       R"(The value of proxyPassword holds a raw "&" followed by another "&", an empty part that the driver refuses: write the first & as %26 if it belongs to proxyPassword, or remove one "&")",
       {"mongodb://h:27017/?proxyPassword=V%26&w=1", "mongodb://h:27017/?proxyPassword=V&w=1"}},
      {aws + "AWS_SESSION_TOKEN\\:Tk5R",
       std::string(kTokenTheDriverIgnores),
       {aws + "AWS_SESSION_TOKEN:Tk5R"}},
      // Under MONGODB-AWS no option the driver does not read is kept: the words name them, a few,
      // count the others, and say where each credential goes.
      {"mongodb://h:27017/?authMechanism=MONGODB-AWS&AWS_ACCESS_KEY_ID=AKIAEX&"
       "AWS_SECRET_ACCESS_KEY=Aws9SecQz",
       unreadUnderAws("the options AWS_ACCESS_KEY_ID and AWS_SECRET_ACCESS_KEY", false),
       {"mongodb://AKIAEX:Aws9SecQz@h:27017/?authMechanism=MONGODB-AWS"}},
      {"mongodb://h:27017/?authMechanism=MONGODB-AWS&a=1&b=2&AWS_ACCESS_KEY_ID=x&b=3&c=4&"
       "\xD0\xB0=5",
       unreadUnderAws("the options a, b, AWS_ACCESS_KEY_ID and 2 others", false),
       {"mongodb://h:27017/?authMechanism=MONGODB-AWS"}},
      {"mongodb://h:27017/?authMechanism=MONGODB-AWS&\xD0\xB0=5",
       unreadUnderAws("one of the options written", true),
       {"mongodb://h:27017/?authMechanism=MONGODB-AWS"}},
      {"mongodb://h:27017/?authMechanism=MONGODB-AWS&AWS_SESSION_TOKEN=Tk5R",
       unreadUnderAws("the option AWS_SESSION_TOKEN", true),
       {aws + "AWS_SESSION_TOKEN:Tk5R"}},
      // The driver keeps the last authMechanismProperties: the words ask for one.
      {aws + "AWS_SESSION_TOKEN:Tk5R&authMechanismProperties=",
       std::string(kTokenInAReplacedOption),
       {aws + "AWS_SESSION_TOKEN:Tk5R"}},
      {aws + "AWS_SESSION_TOKEN:Tk5R&AUTHMECHANISMPROPERTIES=SERVICE_NAME:x",
       std::string(kTokenInAReplacedOption),
       {aws + "AWS_SESSION_TOKEN:Tk5R"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.refused);
    EXPECT_EQ(refusalToSave(locateSecrets(row.refused)), row.words);
    for (const std::string& written : row.writtenAsTheWordsSay)
      EXPECT_EQ(refusalToSave(locateSecrets(written)), std::nullopt) << written;
  }
}

using test_support::backticked;

// The rows of the README's table that `header` begins, each split into its cells.
std::vector<std::vector<std::string>> readmesTable(std::string_view header) {
  return test_support::markdownTable(ZANFO_README, header);
}

constexpr std::string_view kSaveTable = test_support::kSaveRefusesTable;
constexpr std::string_view kConnectTable = test_support::kConnectRefusesTable;

// Every string the README's tables of what Save and Connect refuse write in backticks.
std::vector<std::string> stringsOfTheReadmesTables() {
  std::vector<std::string> strings;
  for (const std::string_view header : {kSaveTable, kConnectTable}) {
    for (const std::vector<std::string>& row : readmesTable(header)) {
      for (const std::string& cell : row) {
        for (std::string& written : backticked(cell))
          strings.push_back(std::move(written));
      }
    }
  }
  return strings;
}

// An srv string whose service name holds a "?" is refused at Connect in words that, followed,
// give a string that saves and that Connect lets through.
TEST(RefusalToConnect, WordsOfAnSrvServiceNameLeadToAStringThatConnects) {
  const std::pair<const char*, const char*> cases[] = {
      {"mongodb+srv://c.example.com?replicaSet=rs0/?tlsCertificateKeyFilePassword=K3yPass",
       "mongodb+srv://c.example.com/?replicaSet=rs0&tlsCertificateKeyFilePassword=K3yPass"},
      {"mongodb+srv://c.example.com?a=b/?authMechanismProperties=AWS_SESSION_TOKEN:t0kZq9",
       "mongodb+srv://c.example.com/?a=b&authMechanismProperties=AWS_SESSION_TOKEN:t0kZq9"},
      {"mongodb+srv://c.example.com?tlsCertificateKeyFilePassword=K3yPass",
       "mongodb+srv://c.example.com/?tlsCertificateKeyFilePassword=K3yPass"},
      {"mongodb+srv://c.example.com?appName=x", "mongodb+srv://c.example.com/?appName=x"},
  };
  for (const auto& [refused, written] : cases) {
    SCOPED_TRACE(refused);
    const std::optional<std::string> words = refusalToConnect(refused);
    ASSERT_TRUE(words.has_value());
    EXPECT_EQ(words->rfind(kOptionsInTheServiceName, 0), 0u) << *words;
    EXPECT_EQ(refusalToSave(locateSecrets(written)), std::nullopt) << written;
    EXPECT_EQ(refusalToConnect(written), std::nullopt) << written;
  }
}

// What the README says of Save holds: every example of its table is refused, and every string
// it says to write instead, each with a port, saves; under every locale.
TEST(RefusalToSave, KeepsWhatTheReadmeSays) {
  const std::vector<std::vector<std::string>> rows = readmesTable(kSaveTable);
  ASSERT_GE(rows.size(), 7u) << "the README's table of what Save refuses is missing";
  for (const char* locale : {"", testsupport::kTurkishLocale, testsupport::kTurkishUtf8Locale}) {
    SCOPED_TRACE(*locale ? locale : "C");
    std::optional<testsupport::TurkishLocale> turkish;
    if (*locale) {
      turkish.emplace(locale);
      ASSERT_TRUE(turkish->entered()) << turkish->missing();
    }
    forgetDriverVerdicts();
    for (const std::vector<std::string>& row : rows) {
      ASSERT_EQ(row.size(), 4u);
      SCOPED_TRACE(row[0]);
      const std::vector<std::string> examples = backticked(row[2]);
      const std::vector<std::string> instead = backticked(row[3]);
      EXPECT_FALSE(examples.empty());
      EXPECT_FALSE(instead.empty());
      for (const std::string& example : examples)
        EXPECT_TRUE(refusalToSave(locateSecrets(example)).has_value()) << example;
      for (const std::string& written : instead) {
        EXPECT_EQ(refusalToSave(locateSecrets(written)), std::nullopt) << written;
        const std::string port = readHostAndPort(written, {"", ""}).portText;
        EXPECT_TRUE(!port.empty() && port.find_first_not_of("0123456789") == std::string::npos)
            << written << " names a port";
      }
    }
  }
}

// What Save and Connect say of every string of the README's tables, and of a session token named
// in lower case, which the driver reads as any other spelling, is the same under every locale.
TEST(ConnectionRefusals, OfTheReadmesTablesAreTheSameUnderEveryLocale) {
  std::vector<std::string> strings = stringsOfTheReadmesTables();
  ASSERT_GE(strings.size(), 20u) << "the README's tables are missing";
  const std::string token =
      "mongodb://h:27043/?authMechanism=MONGODB-AWS&authMechanismProperties=aws_session_token:"
      "Tk5Rm2Xn";
  strings.push_back(token);
  using Verdicts = std::pair<std::optional<std::string>, std::optional<std::string>>;
  const auto verdictsOn = [](const std::string& uri) {
    forgetDriverVerdicts();  // asked again in the locale of the moment
    return Verdicts{refusalToSave(locateSecrets(uri)), refusalToConnect(uri)};
  };
  std::vector<Verdicts> inC;
  for (const std::string& uri : strings)
    inC.push_back(verdictsOn(uri));
  EXPECT_EQ(inC.back(), Verdicts()) << "the driver reads the token: the string saves and connects";
  for (const char* name : {testsupport::kTurkishLocale, testsupport::kTurkishUtf8Locale}) {
    SCOPED_TRACE(name);
    const testsupport::TurkishLocale turkish(name);
    ASSERT_TRUE(turkish.entered()) << turkish.missing();
    for (std::size_t i = 0; i < strings.size(); ++i)
      EXPECT_EQ(verdictsOn(strings[i]), inC[i]) << strings[i];
  }
}

// The driver reads a port %-decoded, leniently (blanks, a "+", whatever follows the digits), and
// refuses every one outside 1 to 65535 with words that blame the host.
TEST(PortOutOfRange, IsWhatTheDriverRefusesAsAPort) {
  const std::pair<const char*, bool> cases[] = {
      {"mongodb://h:99999", true},
      {"mongodb://h:0", true},
      {"mongodb://h:65536", true},
      {"mongodb://h:-3", true},
      {"mongodb://h:abc", true},
      {"mongodb://h:", true},
      {"mongodb://u:pw@h:1,k:99999/db?w=1", true},
      {"mongodb://[::1]:70000/", true},
      {"mongodb://[::1]:", true},
      {"mongodb://a[b:0", true},
      {"mongodb://h:65535", false},
      {"mongodb://h:1", false},
      {"mongodb://h:27017x", false},
      {"mongodb://h:%2027017", false},
      {"mongodb://h:+27017", false},
      {"mongodb://h", false},
      {"mongodb://[::1]/", false},
      // An address that no "]" closes writes no port: its colons are the address's.
      {"mongodb://user:pw@[::1/", false},
      {"mongodb://[::1", false},
      {"mongodb://[abc:0", false},
      {"mongodb://h/?proxyPort=99999", false},
      {"no scheme:99999", false},
      {"", false},
  };
  for (const auto& [uri, outOfRange] : cases)
    EXPECT_EQ(holdsAPortOutOfRange(uri), outOfRange) << uri;
}

TEST(ProxyOptions, AreFoundByTheirDecodedNamesInAnyCase) {
  using Names = std::vector<std::string_view>;
  const std::pair<const char*, Names> cases[] = {
      {"mongodb://h/?proxyHost=127.0.0.1&proxyPort=1", {"proxyHost", "proxyPort"}},
      {"mongodb://h/?PROXYPASSWORD=s3cret&proxyusername=u&proxyHost=p",
       {"proxyPassword", "proxyUsername", "proxyHost"}},
      {"mongodb://h/?proxy%48ost=p&Proxy%70ort=1&proxyHost=q", {"proxyHost", "proxyPort"}},
      // Inside another option's value, as the driver reads it, a proxy option is no option.
      {"mongodb://h/?appName=a;proxyHost=p&w=1", {}},
      {"mongodb://u:p@h/?w=1&proxyPort", {"proxyPort"}},
      {"mongodb://h/?appName=proxyHost&w=1", {}},
      {"mongodb://h/?proxyHostX=p", {}},
      {"proxyHost=p", {}},
  };
  for (const auto& [uri, names] : cases)
    EXPECT_EQ(proxyOptionsOf(uri), names) << uri;
}

// Words that name a character say what it looks like: one with a glyph of its own is quoted, a
// blank shows as a blank, a mark is drawn with the character before it, and what draws nothing
// shows nothing; each with its code point.
TEST(RefusalToSave, NamesACharacterByWhatItLooksLike) {
  const std::string aws = "mongodb://h:27017/?authMechanism=MONGODB-AWS&authMechanismProperties=";
  const std::string unread =
      " in its name, which the driver does not read, so MONGODB-AWS would sign in without the "
      "session token: write the name in plain ASCII";
  // The token's name written with the character, and the words that name it.
  const std::pair<std::string, std::string> cases[] = {
      {"AWS_SESS\xC4\xB1ON_TOKEN", "\"\xC4\xB1\" (U+0131)"},                 // a dotless i
      {"AWS_SESSIO\xEF\xBC\xAE_TOKEN", "\"\xEF\xBC\xAE\" (U+FF2E)"},         // a full-width N
      {"AWS_SESSION\xE1\x9A\x80_TOKEN", "\"\xE1\x9A\x80\" (U+1680)"},        // drawn as a stroke
      {"AWS_SESSION\xC2\xA0_TOKEN", "U+00A0, which shows as a blank,"},      // a no-break space
      {"AWS_SESSION\xE3\x80\x80_TOKEN", "U+3000, which shows as a blank,"},  // ideographic
      {"AWS_SESSION\xE2\x80\xAF_TOKEN", "U+202F, which shows as a blank,"},  // narrow no-break
      {"AWS_SESSIO\xCC\x81N_TOKEN", "U+0301, which is drawn with the character before it,"},
      {"AWS_SESSIO\xE2\x83\x9DN_TOKEN", "U+20DD, which is drawn with the character before it,"},
      {"AWS_SESSION\xE2\x80\x8B_TOKEN", "U+200B, which shows nothing,"},  // a zero-width space
      {"AWS_SESSION\xC2\xAD_TOKEN", "U+00AD, which shows nothing,"},      // a soft hyphen
      {"AWS_SESSION\xEF\xB8\x8F_TOKEN", "U+FE0F, which shows nothing,"},  // a variation selector
      {"AWS_SESSION\x01_TOKEN", "U+0001, which shows nothing,"},
  };
  for (const auto& [name, words] : cases) {
    const std::string uri = aws + name + ":Tk5Rz";
    SCOPED_TRACE(uri);
    EXPECT_EQ(refusalToSave(locateSecrets(uri)),
              "The property AWS_SESSION_TOKEN is written with " + words + unread);
  }
  // The sign after the name, in the same words.
  EXPECT_EQ(refusalToSave(locateSecrets(aws + "AWS_SESSION_TOKEN\xEF\xBC\x9ATk5Rz")),
            "The property AWS_SESSION_TOKEN is followed by \"\xEF\xBC\x9A\" (U+FF1A), which the "
            "driver does not read as \":\", so MONGODB-AWS would sign in without the session "
            "token: write \":\" in plain ASCII");
}

// libmongoc lower-cases option names by the C library's locale; the program reads them by the
// "C" locale's rules, as a client does, whatever the user's locale says.
TEST(ConnectionRefusals, AreTheSameUnderEveryLocale) {
  for (const char* name : {testsupport::kTurkishLocale, testsupport::kTurkishUtf8Locale}) {
    SCOPED_TRACE(name);
    const testsupport::TurkishLocale turkish(name);
    ASSERT_TRUE(turkish.entered()) << turkish.missing();
    expectRefusalsToConnect({
        {"mongodb://h/?tlsInsecure=true&tlsAllowInvalidCertificates=true",
         "Failed to parse URI: tlsinsecure may not be specified with tlsallowinvalidcertificates, "
         "tlsallowinvalidhostnames, tlsdisableocspendpointcheck, or "
         "tlsdisablecertificaterevocationcheck"},
        {"mongodb://h/?directConnection=true&replicaSet=rs0", std::nullopt},
        {"mongodb://h/?PROXYHOST=p",
         "This build's MongoDB driver cannot connect through a proxy (proxyHost); remove the "
         "proxy options to connect directly"},
    });
    // A session token named in lower case makes the value a secret all the same.
    EXPECT_EQ(
        refusalToSave(locateSecrets(
            "mongodb://h/?authMechanismProperties=SERVICE_NAME:a&aws_session_token:t0k")),
        kTokenInsideAnOption +
            R"(; the value of authMechanismProperties holds a raw "&" before a part without "=", which the driver refuses: write & as %26 if that part belongs to authMechanismProperties, or write that option with its "=" before authMechanismProperties)");
  }
}

}  // namespace
}  // namespace zanfo::connections
