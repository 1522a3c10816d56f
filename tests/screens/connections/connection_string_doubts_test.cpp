// The text rule over connection strings: what the text could mean otherwise than the driver
// reads it, judged on the text as written, and which of it Save refuses.
#include "screens/connections/connection_string_doubts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "screens/connections/connection_string.h"

namespace zanfo::connections {

void PrintTo(const Doubt& doubt, std::ostream* out) {
  *out << (doubt.refusedAtSave ? "[Save refuses] " : "[Connect refuses] ")
       << (doubt.ofTheStringSoWritten ? "[so written] " : "") << doubt.words;
}

namespace {

const std::string kAt(kAtThatCouldEndAPassword);
const std::string kSlash(kOptionsNeedASlash);
const std::string kServiceNameSlash(kOptionsInTheServiceName);
const std::string kUserInfoSlash(kOptionsReadAsUserInformation);
const std::string kQuestion(kQuestionMarkInThePassword);
const std::string kUserAt(kAtInTheUserName);

std::string misplaced(const std::string& name) {
  return "The option " + name +
         R"( is written where the driver reads no option: options go after a "?" behind the "/", separated by "&"; where it belongs to a name, write its "=" as %3D)";
}

std::string insideAnOption(const std::string& name) {
  return "The option " + name +
         R"( is written inside another option, where the driver does not read it: options are separated by "&"; where it belongs to a value, write its "=" as %3D)";
}

const std::string kTokenBeforeTheOptions =
    R"(The property AWS_SESSION_TOKEN is written where the driver reads no option: it goes in the value of authMechanismProperties, after a "?" behind the "/"; where it belongs to a name, write its ":" as %3A)";
const std::string kTokenInsideAnOption =
    R"(The property AWS_SESSION_TOKEN is written outside the value of authMechanismProperties, where the driver does not read it: options are separated by "&", and the properties of authMechanismProperties by ","; where it belongs to another value, write its ":" as %3A)";
const std::string kTokenInsideAProperty =
    R"(The property AWS_SESSION_TOKEN is written inside another property of authMechanismProperties, where the driver does not read it: properties are separated by ",", and the value of a property that holds a ":" runs to the end, so write the token first)";

std::string backslashBefore(const std::string& c, const std::string& encoded) {
  return R"(The string holds a raw "\" before ")" + c + R"(", which makes the driver read that ")" +
         c + R"(" as part of a name: write the "\" as %5C, or, where the ")" + c +
         R"(" belongs to the name, write "\)" + c + R"(" as )" + encoded;
}

std::string ampersandBeforeAnOption(const std::string& name) {
  return "The value of " + name +
         R"( holds a raw "&" before a part that the driver would read as an option: write & as %26 if that part belongs to )" +
         name + ", or put that option before " + name;
}

std::string ampersandBeforeNoEquals(const std::string& name) {
  return "The value of " + name +
         R"( holds a raw "&" before a part without "=", which the driver refuses: write & as %26 if that part belongs to )" +
         name + R"(, or write that option with its "=" before )" + name;
}

struct Case {
  std::string uri;
  std::vector<Doubt> doubts;
  bool located = true;
};

TEST(ConnectionStringDoubts, FollowTheWrittenRule) {
  const Case cases[] = {
      // An "@" where a password could end it that is not the driver's end of the user
      // information: in a password, a host, the database name, an option's value.
      {"mongodb://root:p@ss/word@mongo:27017", {{kAt, true}}, false},
      {"mongodb://admin:1234/?Secr3tPart=5678@mongo:27017", {{kAt, true}}, false},
      {"mongodb://admin:9Lives/Cat?x=y@localhost", {{kAt, true}}, false},
      {"mongodb://root:1234/abcd?appName=zz@mongo:27017", {{kAt, true}}, false},
      {"mongodb://alice:S3cr3tPw@host:27017/team@2024", {{kAt, true}}, false},
      {"mongodb://h:1/?appName=me@corp", {{kAt, true}}, false},
      {"mongodb://[::1]:27017/?appName=me@corp", {{kAt, true}}, false},
      {"mongodb://CORP/jdoe:S3cretQz@db.example.com:27017/", {{kAt, true}}, false},
      {"mongodb://u:pw@h\\@x", {{kAt, true}}, false},   // escaped or not, an "@" is one
      {"mongodb://[u:p]@h/x@y", {{kAt, true}}, false},  // brackets in a user name hold no host
      // Brackets that no "]" closes hold an address up to the next host or the host list's end.
      {"mongodb://[h/db?appName=a:b@c", {{kAt, true}}, false},
      {"mongodb://[x,h:5/?appName=a@b", {{kAt, true}}, false},
      {"mongodb://[root:1234/abcd@mongo:27017", {{kAt, true}}, false},
      {"mongodb://[::1]:1,[root:1234/abcd@mongo:27017", {{kAt, true}}, false},
      {"mongodb+srv://dave:@a?b=S3cretZq@c0.cluster.example/",
       {{kAt, true}, {kServiceNameSlash, false}},
       false},
      {"mongodb+srv://u:pw@c.example.com?appName=x@y",
       {{kAt, true}, {kServiceNameSlash, false}},
       false},
      // Where no ":" stands before it, an "@" ends no password.
      {"mongodb://h/?appName=me@corp", {}},
      {"mongodb://[::1]/?appName=me@corp", {}},
      {"mongodb://alice@h/team@2024", {}},
      {"mongodb://alice:S3cr3tPw@host:27017/team%402024", {}},
      {"mongodb://alice@corp@db:27017/", {{kUserAt, false}}},
      {"mongodb://al@ice@h/?authMechanismProperties=AWS_SESSION_TOKEN:t0k", {{kUserAt, true}}},
      {"mongodb://u@h?appName=x@y", {{kUserAt, false}, {kSlash, false}}},
      // A "?" then an "=" in the user information as written.
      {"mongodb://root:Pa55?w=rd@mongo:27017/", {{kQuestion, true}}, false},
      {"mongodb://h?tlsCertificateKeyFilePassword=p0ss@word", {{kUserInfoSlash, true}}, false},
      // With the "/" the words ask for, the "@" behind the ":" could end a password: said at once,
      // of the string so written.
      {"mongodb://h?appName=a:b@c", {{kUserInfoSlash, true}, {kAt, true, true}}, false},
      {"mongodb://h:27017?tlsCertificateKeyFilePassword=p0ss@word",
       {{kUserInfoSlash, true}, {kAt, true, true}},
       false},
      {"mongodb://h?appName=x@word", {{kUserInfoSlash, false}}, false},
      // Percent-encoded, a character is never a raw one: the form's own strings always save.
      {"mongodb://u:a%3Fb%3Dcd@localhost:27017", {}},
      {composeConnectionString("", "h", "1", "a@b/c:d?e=f", "Zq9aB@Yx8c/Wv7d:?x=y&"), {}},
      {"mongodb://u:a?b@h/", {}},  // a "?" without an "=" after it
      // A secret's name where the driver does not read that secret: before the options, stuck
      // to the text before it by any byte but "&", after ";", inside another property.
      {"mongodb://u:p@h/db&proxyPassword=k3yZq", {{misplaced("proxyPassword"), true}}, false},
      {"mongodb://h/db&PROXY%50ASSWORD=k3yZq", {{misplaced("proxyPassword"), true}}, false},
      {"mongodb://h/db#proxyPassword=S3cret99", {{misplaced("proxyPassword"), true}}, false},
      {"mongodb://proxyPassword=S3cret99@h/", {{misplaced("proxyPassword"), true}}, false},
      // authMechanismProperties is a secret option where its value names the session token,
      // %-encoded too; the token in it goes with its words.
      {"mongodb://h/db&authMechanismProperties=SERVICE_NAME:a,AWS_SESSION_TOKEN:t",
       {{misplaced("authMechanismProperties"), true}},
       false},
      {"mongodb://h/"
       "db#authMechanismProperties=AWS_SESSION_TOKEN:S3cret99?authMechanism=MONGODB-AWS",
       {{misplaced("authMechanismProperties"), true}},
       false},
      {"mongodb://h/db#authMechanismProperties=AWS_SESSION_TOKEN%3AS3cret99",
       {{misplaced("authMechanismProperties"), true}},
       false},
      {"mongodb://h/?appName=a;authMechanism%50roperties=AWS%5FSESSION_TOKEN%3AS3cret99",
       {{insideAnOption("authMechanismProperties"), true}},
       false},
      {"mongodb://h/db#AWS_SESSION_TOKEN:S3cret99", {{kTokenBeforeTheOptions, true}}, false},
      {"mongodb://h/db&authMechanismProperties=SERVICE_NAME:a", {}},
      {"mongodb://h:1?tlsCertificateKeyFilePassword=s3cret", {{kSlash, true}}, false},
      {"mongodb://h/?appName=a?tlsCertificateKeyFilePassword=S3cret99",
       {{insideAnOption("tlsCertificateKeyFilePassword"), true}},
       false},
      {"mongodb://u:Pw@h/?authSource=admin?proxyPassword=S3cret99",
       {{insideAnOption("proxyPassword"), true}},
       false},
      {"mongodb://h/?appName=a;tlsCertificateKeyFilePassword=S3cret99",
       {{insideAnOption("tlsCertificateKeyFilePassword"), true}},
       false},
      {"mongodb://h/?tls=true;TLSCERTIFICATEKEYFILEPASSWORD=S3cret99",
       {{insideAnOption("tlsCertificateKeyFilePassword"), true}},
       false},
      {"mongodb://h/?appName=x,sslClientCertificateKeyPassword=S3cret99",
       {{insideAnOption("sslClientCertificateKeyPassword"), true}},
       false},
      {"mongodb://h/?tlsCertificateKeyFile=/k.pem?tlsCertificateKeyFilePassword=S3cret99",
       {{insideAnOption("tlsCertificateKeyFilePassword"), true}},
       false},
      {"mongodb://h/?appName=a\\&proxyPassword=S3cret99",
       {{insideAnOption("proxyPassword"), true}},
       false},
      {"mongodb://h/?appName=a?proxy%50assword=S3cret99",
       {{insideAnOption("proxyPassword"), true}},
       false},
      {"mongodb://h/?appName=AWS_SESSION_TOKEN:S3cret99", {{kTokenInsideAnOption, true}}, false},
      {"mongodb://h/?authMechanismProperties=SERVICE_NAME:x?AWS_SESSION_TOKEN:T0k99",
       {{kTokenInsideAProperty, true}},
       false},
      {"mongodb://h/?authMechanismProperties=SERVICE_NAME:a:b,AWS_SESSION_TOKEN:T0k99",
       {{kTokenInsideAProperty, true}},
       false},
      {"mongodb://h/?authMechanismProperties=SERVICE_NAME:x\\,AWS_SESSION_TOKEN:T0k99",
       {{kTokenInsideAProperty, true}},
       false},
      // Where the driver reads them: an option's whole name, a property's, the driver's own
      // separators %-encoded inside authMechanismProperties (it decodes the value first), and
      // the names of other things.
      {"mongodb://h/?appName=a&TLSCERTIFICATEKEYFILEPASSWORD=S3cret99", {}},
      {"mongodb://h/?proxy%50assword=S3cret99", {}},
      {"mongodb://h/?authMechanismProperties=SERVICE_NAME:x,aws_session_token:T0k99", {}},
      {"mongodb://h/?authMechanismProperties=SERVICE_NAME:x%2CAWS_SESSION_TOKEN%3AT0k99", {}},
      {"mongodb://AWS_SESSION_TOKEN:S3cret99@h/", {}},
      // Glued to the text before it, by a letter too: an "&" was forgotten.
      {"mongodb://h/?appName=xproxyPassword=S3cret99&w=a_AWS_SESSION_TOKEN:x",
       {{insideAnOption("proxyPassword"), true}, {kTokenInsideAnOption, true}},
       false},
      // Written as meant: a name's "=" or ":" %-encoded is no separator.
      {"mongodb://h/?appName=a?tlsCertificateKeyFilePassword%3DS3cret99", {}},
      {"mongodb://h/db%23proxyPassword%3DS3cret99", {}},
      {"mongodb://h/?appName=AWS_SESSION_TOKEN%3AS3cret99", {}},
      // A raw "\" before a byte that would end a part there.
      {"mongodb://corp\\:S3cret99@h/", {{backslashBefore(":", "%3A"), true}}, false},
      {"mongodb://u:S3cret99\\@h/", {{backslashBefore("@", "%40"), true}}, false},
      {"mongodb://u:pw@h\\/x/", {{backslashBefore("/", "%2F"), true}}, false},
      {"mongodb://h/d\\?b=1", {{backslashBefore("?", "%3F"), true}}, false},
      // Once the "\" is %5C, the "@" it escaped could end a password too: said at once.
      {"mongodb://u:pw\\@x@h/", {{backslashBefore("@", "%40"), true}, {kAt, true, true}}, false},
      // A "\" that escapes nothing that ends a part, or that is escaped itself, moves nothing.
      {"mongodb://dom\\user:S3cret99@h/", {}},
      {"mongodb://u:p\\:w@h/", {}},
      {"mongodb://corp\\\\:S3cret99@h/", {}},
      {"mongodb://h/?appName=a\\?b", {}},
      // Options that no "/" precedes, without a secret: only Connect refuses them.
      {"mongodb+srv://u:pw@c.example.com?appName=x", {{kServiceNameSlash, false}}},
      {"mongodb://localhost:27017?directConnection=true", {{kSlash, false}}},
      // A raw "&" in a value the driver ends at it.
      {"mongodb://h/?proxyPassword=PrOx&Y5ecret=Zz9q",
       {{ampersandBeforeAnOption("proxyPassword"), true}}},
      {"mongodb://h/?proxyPassword=Zq9a&Yx8b", {{ampersandBeforeNoEquals("proxyPassword"), true}}},
      {"mongodb://h/?authMechanismProperties=SERVICE_NAME:a&AWS_SESSION_TOKEN:t0k",
       {{kTokenInsideAnOption, true}, {ampersandBeforeNoEquals("authMechanismProperties"), true}},
       false},
      {"mongodb://u:pw@h/?authMechanism=GSSAPI&authMechanismProperties=SERVICE_NAME:mon&go",
       {{ampersandBeforeNoEquals("authMechanismProperties"), false}}},
      // Each doubt once, in the order written, a value under each spelling of its name.
      {"mongodb://h/?proxyPassword=a&b&PROXYPASSWORD=c&d&proxyPassword=e&f",
       {{ampersandBeforeNoEquals("proxyPassword"), true},
        {ampersandBeforeNoEquals("PROXYPASSWORD"), true}}},
      // What the driver alone refuses is no doubt of the text.
      {"mongodb://u:pa:ss@h", {}},
      {"mongodb://h/db.x", {}},
      {"mongodb://h:99999", {}},
      {"alice:S3cret@db.example", {}},
      {"no scheme here", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri);
    const WrittenReading reading = readAsWritten(c.uri);
    EXPECT_EQ(reading.doubts, c.doubts);
    EXPECT_EQ(reading.secretsLocated, c.located);
  }
}

bool refusedAtSave(const std::string& uri) {
  const std::vector<Doubt> doubts = readAsWritten(uri).doubts;
  return std::any_of(doubts.begin(), doubts.end(),
                     [](const Doubt& doubt) { return doubt.refusedAtSave; });
}

// Each refused string beside the same string written as its words say: that one saves.
TEST(ConnectionStringDoubts, WordsLeadToAStringThatSaves) {
  const std::pair<const char*, const char*> cases[] = {
      // Every change named at once: the "/" before the options, then the "@" behind the port.
      {"mongodb://h:27017?tlsCertificateKeyFilePassword=p0ss@word",
       "mongodb://h:27017/?tlsCertificateKeyFilePassword=p0ss%40word"},
      {"mongodb://h?appName=a:b@c", "mongodb://h/?appName=a:b%40c"},
      {"mongodb://u:pw\\@x@h/", "mongodb://u:pw%5C%40x@h/"},
      // The "\\" as %5C, or what it escaped as the character's own escape.
      {"mongodb://corp\\:S3cret99@h/", "mongodb://corp%5C:S3cret99@h/"},
      {"mongodb://corp\\:S3cret99@h/", "mongodb://corp%3AS3cret99@h/"},
      {"mongodb://u:S3cret99\\@h/", "mongodb://u:S3cret99%5C@h/"},
      // A secret's name: options separated by "&", after a "?" behind the "/"; or its "=" as %3D.
      {"mongodb://h/?appName=a?tlsCertificateKeyFilePassword=S3cret99",
       "mongodb://h/?appName=a&tlsCertificateKeyFilePassword=S3cret99"},
      {"mongodb://h/?appName=a?tlsCertificateKeyFilePassword=S3cret99",
       "mongodb://h/?appName=a?tlsCertificateKeyFilePassword%3DS3cret99"},
      {"mongodb://h/db#proxyPassword=S3cret99", "mongodb://h/db?proxyPassword=S3cret99"},
      {"mongodb://h/?authMechanismProperties=SERVICE_NAME:x?AWS_SESSION_TOKEN:T0k99",
       "mongodb://h/?authMechanismProperties=AWS_SESSION_TOKEN:T0k99,SERVICE_NAME:x?"},
      {"mongodb://h/?authMechanismProperties=SERVICE_NAME:a&AWS_SESSION_TOKEN:t0k",
       "mongodb://h/?authMechanismProperties=SERVICE_NAME:a,AWS_SESSION_TOKEN:t0k"},
      {"mongodb://h/?appName=AWS_SESSION_TOKEN:S3cret99",
       "mongodb://h/?appName=AWS_SESSION_TOKEN%3AS3cret99"},
      {"mongodb://[root:1234/abcd@mongo:27017", "mongodb://[root:1234%2Fabcd@mongo:27017"},
  };
  for (const auto& [refused, written] : cases) {
    EXPECT_TRUE(refusedAtSave(refused)) << refused;
    EXPECT_FALSE(refusedAtSave(written))
        << written << ", written as the words of " << refused << " say";
  }
}

TEST(ConnectionStringDoubts, SayWhetherASecretIsWritten) {
  const std::pair<const char*, bool> cases[] = {
      {"mongodb://u:p@h", true},
      {"mongodb://u:@h", false},
      {"mongodb://u@h/?proxyPassword=x", true},
      {"mongodb://u@h?appName=x@y", false},
      {"mongodb://h/db&tlsCertificateKeyFilePassword=x", true},
      {"alice:S3cret@db.example", true},
      {"alice@db.example", false},
      {"mongodb://h:1/?appName=a", false},
  };
  for (const auto& [uri, holds] : cases)
    EXPECT_EQ(readAsWritten(uri).holdsASecret, holds) << uri;
}

}  // namespace
}  // namespace zanfo::connections
