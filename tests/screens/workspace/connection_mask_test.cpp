#include "screens/workspace/connection_mask.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zanfo::workspace {
namespace {

#define BULLETS "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2"
#define MASK ":" BULLETS

struct MaskCase {
  std::string_view name;
  std::string_view input;
  std::string_view expected;
};

constexpr MaskCase kMaskCases[] = {
    {"empty text", "", ""},
    {"plain connection name", "Production: main", "Production: main"},
    {"no credentials", "mongodb://localhost:27017/app", "mongodb://localhost:27017/app"},
    {"user name alone", "mongodb://alice@db.local/app", "mongodb://alice@db.local/app"},
    {"user and password", "mongodb://alice:s3cret@db.local:27017/app?tls=true",
     "mongodb://alice" MASK "@db.local:27017/app?tls=true"},
    {"srv scheme", "mongodb+srv://bob:pw@cluster0.example.net",
     "mongodb+srv://bob" MASK "@cluster0.example.net"},
    {"empty password", "mongodb://alice:@db", "mongodb://alice" MASK "@db"},
    {"empty user name", "mongodb://:pw@db", "mongodb://" MASK "@db"},
    {"password with colons is masked whole", "mongodb://u:a:b:c@db", "mongodb://u" MASK "@db"},
    {"password with a raw @ is masked up to the last @ before the hosts",
     "mongodb://dave:Secret@At@host/db", "mongodb://dave" MASK "@host/db"},
    // An "@" behind the host with a ":" before it: the text from that ":" up to it is masked all
    // the same, since a password could stand there.
    {"an @ in the options after a port", "mongodb://db:27017/app?authSource=x@y",
     "mongodb://db" MASK "@y"},
    {"an @ in the database name after a port", "mongodb://db:27017/team@2024",
     "mongodb://db" MASK "@2024"},
    {"an @ in the options after a host without a port", "mongodb://db/app?authSource=x@y",
     "mongodb://db/app?authSource=x@y"},
    {"password with a raw /", "mongodb://u:pa/ss@db:1/app", "mongodb://u" MASK "@db:1/app"},
    {"a database name with an @ after a password",
     "mongodb://alice:secret@db.example.com:27017/team@2024", "mongodb://alice" MASK "@2024"},
    {"password with a raw @ and then a raw /", "mongodb://alice:Zq9aB@Yx8c/Wv7d@127.0.0.1:1/",
     "mongodb://alice" MASK "@127.0.0.1:1/"},
    {"password with a raw @ and then a raw ?", "mongodb://alice:Qr5tU@Mn3pK?Lo2jH@127.0.0.1:1/",
     "mongodb://alice" MASK "@127.0.0.1:1/"},
    // An "@" behind a ":" could end a password wherever it stands, an option's value too: the
    // mask runs to the last.
    {"password with a raw @, / and ? before options",
     "MONGODB://ALICE:ZQ9AB@YX8C/WV7D?X@H/?APPNAME=ME@CORP", "MONGODB://ALICE" MASK "@CORP"},
    {"password that looks like a second connection string",
     "mo://user:p%40://user:p%40ss@host1:270ss@host1:270", "mo://user" MASK "@host1:270"},
    {"password with a raw ? and an @ in the options", "mongodb://u:p?w@db/?appName=me@corp",
     "mongodb://u" MASK "@corp"},
    {"secret option", "mongodb://db/?tls=true&tlsCertificateKeyFilePassword=k3y;x&w=1",
     "mongodb://db/?tls=true&tlsCertificateKeyFilePassword=" BULLETS "&w=1"},
    {"secret option under its older name and any case",
     "mongodb://db/?SSLCLIENTCERTIFICATEKEYPASSWORD=k",
     "mongodb://db/?SSLCLIENTCERTIFICATEKEYPASSWORD=" BULLETS},
    {"AWS session token", "mongodb://id:key@db/?authMechanismProperties=AWS_SESSION_TOKEN:t0k",
     "mongodb://id" MASK "@db/?authMechanismProperties=" BULLETS},
    {"proxy password", "mongodb://db/?proxyHost=p&proxyPassword=s3cret&w=1",
     "mongodb://db/?proxyHost=p&proxyPassword=" BULLETS "&w=1"},
    {"proxy password with a raw &", "mongodb://db/?proxyPassword=PROXY&PW30&w=1",
     "mongodb://db/?proxyPassword=" BULLETS "&w=1"},
    {"secret option values with a raw & before a name the driver does not know",
     "mongodb://db/?proxyPassword=PrOx&Y5ecret=Zz9q&tlsCertificateKeyFilePassword=K3y&Pa=SSw9",
     "mongodb://db/?proxyPassword=" BULLETS "&tlsCertificateKeyFilePassword=" BULLETS},
    {"AWS session token with a raw & before a name the driver does not know",
     "mongodb://db/?authMechanismProperties=AWS_SESSION_TOKEN:T0k&En=S3cX&w=1",
     "mongodb://db/?authMechanismProperties=" BULLETS "&w=1"},
    {"proxy password in any case", "mongodb://db/?PROXYPASSWORD=s3cret",
     "mongodb://db/?PROXYPASSWORD=" BULLETS},
    {"proxy password with a raw & in any case", "mongodb://db/?PROXYPASSWORD=ZQ9A&YX8B",
     "mongodb://db/?PROXYPASSWORD=" BULLETS},
    {"secret option names written %-encoded",
     "mongodb://db/?proxy%50assword=s3cret&%74ls%43ertificateKeyFilePassword=k3y&w=1",
     "mongodb://db/?proxy%50assword=" BULLETS "&%74ls%43ertificateKeyFilePassword=" BULLETS "&w=1"},
    {"a %-encoded secret name in another case and after ;",
     "mongodb://db/?appName=a;PROXY%70ASSWORD=s3cret&ssl%43lientCertificateKeyPassword=k",
     "mongodb://db/?appName=a;PROXY%70ASSWORD=" BULLETS
     "&ssl%43lientCertificateKeyPassword=" BULLETS},
    {"AWS session token under a %-encoded name",
     "mongodb://db/?authMechanism%50roperties=AWS_SESSION_TOKEN:t0k",
     "mongodb://db/?authMechanism%50roperties=" BULLETS},
    {"secret option after ;", "mongodb://db/?tls=true;tlsCertificateKeyFilePassword=k3y",
     "mongodb://db/?tls=true;tlsCertificateKeyFilePassword=" BULLETS},
    {"secret option after ; inside another option, before more options",
     "mongodb://u:p@db/?appName=a;proxyPassword=s3cret&w=1",
     "mongodb://u" MASK "@db/?appName=a;proxyPassword=" BULLETS "&w=1"},
    {"a host that opens a bracket and never closes it", "mongodb://u:p?x@[2s,h08",
     "mongodb://u" MASK "@[2s,h08"},
    {"only the first :// counts", "a://b c://u:p@h", "a://b c" MASK "@h"},
    // A secret option that begins inside the password as hidden is part of it: the host shows.
    {"a secret option inside a raw password", "mongodb://user:/?@&proxyPassword=@127.0.0.1:1/",
     "mongodb://user" MASK "@127.0.0.1:1/"},
    {"multi-byte user and password", "mongodb://j\xC3\xBCrgen:p\xC3\xA4ss\xE2\x82\xAC@db",
     "mongodb://j\xC3\xBCrgen" MASK "@db"},
    {"already masked", "mongodb://alice" MASK "@db", "mongodb://alice" MASK "@db"},
    // What the driver does not read is never known to be safe: every such option shows its name
    // and bullets, and a part that holds no sign shows bullets alone.
    {"options the driver does not read",
     "mongodb://db.example.com:27017/?user=alice&password=x&w=1",
     "mongodb://db.example.com:27017/?user=" BULLETS "&password=" BULLETS "&w=1"},
    {"a misspelt secret option",
     "mongodb://h/?tlsCertificateKeyFile=%2Fk.pem&tlsCertificateKeyFilePasword=Typ9K3yQ",
     "mongodb://h/?tlsCertificateKeyFile=%2Fk.pem&tlsCertificateKeyFilePasword=" BULLETS},
    {"a name with a letter of another alphabet", "mongodb://h/?proxyP\xD0\xB0ssword=Vx7Lp4Qr",
     "mongodb://h/?proxyP\xD0\xB0ssword=" BULLETS},
    {"an option without a sign", "mongodb://h/?tlsCertificateKeyFilePassword:Col9K3yQ&w=1",
     "mongodb://h/?" BULLETS "&w=1"},
    {"a known option without a sign", "mongodb://h/?w&appName=x", "mongodb://h/?w&appName=x"},
    {"an option that properties without a secret take in",
     "mongodb://h/?authMechanismProperties=SERVICE_NAME:a&b=1&w=1",
     "mongodb://h/?authMechanismProperties=SERVICE_NAME:a&b=" BULLETS "&w=1"},
};

TEST(MaskConnectionString, MasksThePasswordByTheTable) {
  for (const MaskCase& c : kMaskCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(maskConnectionString(c.input), c.expected);
    EXPECT_EQ(maskConnectionString(c.expected), c.expected) << "masking twice changes the text";
  }
}

// A message shows every word the program, the driver or a server wrote: only a quote of the whole
// connection string is masked, as its card shows it. Short and common-word passwords mask
// nothing else.
TEST(ConnectionStringShownAs, MasksTheWholeStringAndNoWord) {
  struct Case {
    std::string_view name;
    std::string_view message;
    std::string_view uri;
    std::string_view expected;
  };
  const Case cases[] = {
      {"a password that is a word of the message", "List databases failed: Authentication failed.",
       "mongodb://u:database@db", "List databases failed: Authentication failed."},
      {"a password that is the message's verb", "List databases failed: Authentication failed.",
       "mongodb://u:Failed@db", "List databases failed: Authentication failed."},
      {"a one-letter password", "Connection failed: Authentication failed.", "mongodb://u:e@db",
       "Connection failed: Authentication failed."},
      {"a password of an encoded blank", "Authentication failed for the user u",
       "mongodb://u:%20@db", "Authentication failed for the user u"},
      {"the whole string quoted", "Error parsing URI: 'mongodb://u:pw@db/?w=1'",
       "mongodb://u:pw@db/?w=1", "Error parsing URI: 'mongodb://u" MASK "@db/?w=1'"},
      {"the whole string quoted twice, in another case",
       "cannot use MONGODB://U:PW@DB then mongodb://u:pw@db", "mongodb://u:pw@db",
       "cannot use mongodb://u" MASK "@db then mongodb://u" MASK "@db"},
      {"options the driver does not read, quoted with the string",
       "cannot use mongodb://h/?user=alice&password=Jdbc9PwQ",
       "mongodb://h/?user=alice&password=Jdbc9PwQ",
       "cannot use mongodb://h/?user=" BULLETS "&password=" BULLETS},
      {"another connection string is not this one's", "bad string mongodb://u:pw@db/x",
       "mongodb://other", "bad string mongodb://u:pw@db/x"},
      {"no string", "Connection refused", "", "Connection refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(withConnectionStringShownAs(c.message, c.uri, maskConnectionString(c.uri)),
              c.expected);
  }
  const std::string_view lines[] = {"x mongodb://u:pw@db", "mongodb://u:pw@dbmongodb://u:pw@db"};
  EXPECT_EQ(withConnectionStringShownAs(lines, "mongodb://u:pw@db",
                                        maskConnectionString("mongodb://u:pw@db")),
            (std::vector<std::string>{"x mongodb://u" MASK "@db", "mongodb://u" MASK "@db"}))
      << "many lines at once; quotes that touch show the string once";
}

TEST(MaskConnectionString, MaskHidesThePasswordLength) {
  EXPECT_EQ(kPasswordMask, MASK);
  EXPECT_EQ(kPasswordMask.size(), 19u);
  EXPECT_EQ(maskConnectionString("mongodb://u:x@h").size(),
            maskConnectionString("mongodb://u:a-much-longer-password@h").size());
}

}  // namespace
}  // namespace zanfo::workspace
