// The text rule over connection strings: what the text could mean otherwise than the driver
// reads it, judged on the text as written, and which of it Save refuses.
#include "screens/connections/connection_string_doubts.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "screens/connections/connection_string.h"

namespace zanfo::connections {

void PrintTo(const Doubt& doubt, std::ostream* out) {
  *out << (doubt.refusedAtSave ? "[Save refuses] " : "[Connect refuses] ") << doubt.words;
}

namespace {

const std::string kAt(kAtThatCouldEndAPassword);
const std::string kSlash(kOptionsNeedASlash);
const std::string kQuestion(kQuestionMarkInThePassword);
const std::string kUserAt(kAtInTheUserName);

std::string misplaced(const std::string& name) {
  return "The option " + name +
         R"( is written where the driver reads no option: options go after a "?")";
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
      {"mongodb+srv://dave:@a?b=S3cretZq@c0.cluster.example/",
       {{kAt, true}, {kSlash, false}},
       false},
      {"mongodb+srv://u:pw@c.example.com?appName=x@y", {{kAt, true}, {kSlash, false}}, false},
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
      {"mongodb://h?tlsCertificateKeyFilePassword=p0ss@word", {{kSlash, true}}, false},
      {"mongodb://h?appName=a:b@c", {{kSlash, true}}, false},
      {"mongodb://h?appName=x@word", {{kSlash, false}}, false},
      // Percent-encoded, a character is never a raw one: the form's own strings always save.
      {"mongodb://u:a%3Fb%3Dcd@localhost:27017", {}},
      {composeConnectionString("", "h", "1", "a@b/c:d?e=f", "Zq9aB@Yx8c/Wv7d:?x=y&"), {}},
      {"mongodb://u:a?b@h/", {}},  // a "?" without an "=" after it
      // A secret option where the driver reads no option.
      {"mongodb://u:p@h/db&proxyPassword=k3yZq", {{misplaced("proxyPassword"), true}}, false},
      {"mongodb://h/db&PROXY%50ASSWORD=k3yZq", {{misplaced("proxyPassword"), true}}, false},
      {"mongodb://h/db&authMechanismProperties=SERVICE_NAME:a,AWS_SESSION_TOKEN:t",
       {{misplaced("authMechanismProperties"), true}},
       false},
      {"mongodb://h/db&authMechanismProperties=SERVICE_NAME:a&AWS_SESSION_TOKEN:t",
       {{misplaced("authMechanismProperties"), true}},
       false},
      {"mongodb://h/db&authMechanismProperties=SERVICE_NAME:a", {}},
      {"mongodb://h:1?tlsCertificateKeyFilePassword=s3cret", {{kSlash, true}}, false},
      // Options that no "/" precedes, without a secret: only Connect refuses them.
      {"mongodb+srv://u:pw@c.example.com?appName=x", {{kSlash, false}}},
      {"mongodb://localhost:27017?directConnection=true", {{kSlash, false}}},
      // A raw "&" in a value the driver ends at it.
      {"mongodb://h/?proxyPassword=PrOx&Y5ecret=Zz9q",
       {{ampersandBeforeAnOption("proxyPassword"), true}}},
      {"mongodb://h/?proxyPassword=Zq9a&Yx8b", {{ampersandBeforeNoEquals("proxyPassword"), true}}},
      {"mongodb://h/?authMechanismProperties=SERVICE_NAME:a&AWS_SESSION_TOKEN:t0k",
       {{ampersandBeforeNoEquals("authMechanismProperties"), true}}},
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
