#include "screens/workspace/connection_mask.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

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
};

TEST(MaskConnectionString, MasksThePasswordByTheTable) {
  for (const MaskCase& c : kMaskCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(maskConnectionString(c.input), c.expected);
    EXPECT_EQ(maskConnectionString(c.expected), c.expected) << "masking twice changes the text";
  }
}

TEST(MaskSecrets, HidesTheConnectionsSecretsWhereverAMessageQuotesThem) {
  struct Case {
    std::string_view name;
    std::string_view message;
    std::string_view uri;
    std::string_view expected;
  };
  const Case cases[] = {
      {"driver error quoting a password with a raw colon",
       R"(Failed to parse URI: Password "pa:ss" must not have unescaped chars.)",
       "mongodb://dave:pa:ss@db",
       R"(Failed to parse URI: Password ")" BULLETS R"(" must not have unescaped chars.)"},
      {"decoded password", "auth failed for p@ss!", "mongodb://u:p%40ss%21@db",
       "auth failed for " BULLETS},
      {"secret option value, written and decoded", "cannot open key with k&y or k%26y",
       "mongodb://db/?tlsCertificateKeyFilePassword=k%26y",
       "cannot open key with " BULLETS " or " BULLETS},
      {"connection string in a message", "bad string mongodb://u:pw@db/x", "mongodb://other",
       "bad string mongodb://u" MASK "@db/x"},
      {"proxy password and a secret after ;", "proxy refused s3cret, key k3y!",
       "mongodb://db/?proxyPassword=s3cret&tls=true;tlsCertificateKeyFilePassword=k3y!",
       "proxy refused " BULLETS ", key " BULLETS},
      {"the parts of a password that the driver cuts at a raw @",
       "Failed to resolve 'raw@127.0.0.1' for SECRET2", "mongodb://user:SECRET2@raw@127.0.0.1",
       "Failed to resolve '" BULLETS "127.0.0.1' for " BULLETS},
      {"a short part is hidden where the driver would quote it, not in every word",
       "Failed to resolve 'x@h' (max wait)", "mongodb://u:pw@x@h",
       "Failed to resolve '" BULLETS "h' (max wait)"},
      {"the parts of a password that the driver lower-cases as a host name",
       "Failed to resolve 'ssw0rdxq@127.0.0.1'", "mongodb://bob:p@ssW0rdXq@127.0.0.1:1/",
       "Failed to resolve '" BULLETS "127.0.0.1'"},
      {"a password quoted in another case", "auth failed for HUNTER2 and Hunter2",
       "mongodb://u:hunter2@db", "auth failed for " BULLETS " and " BULLETS},
      {"a secret option's value in another case", "cannot open key with K3YPASS",
       "mongodb://db/?tlsCertificateKeyFilePassword=k3yPass", "cannot open key with " BULLETS},
      {"a proxy password with a raw &", "proxy refused PROXY&PW30",
       "mongodb://db/?proxyPassword=PROXY&PW30", "proxy refused " BULLETS},
      {"a host that the driver reads out of a password with a raw @ and /",
       "No suitable servers found: [Failed to resolve 'yx8c'] [calling hello on 'YX8C:27017']",
       "mongodb://alice:Zq9aB@Yx8c/Wv7d?x@localhost/?w=1",
       "No suitable servers found: [Failed to resolve '" BULLETS "'] [calling hello on '" BULLETS
       ":27017']"},
      {"the pieces of a password with a raw @ and ?", "Failed to resolve 'mn3pk?lo2jh@127.0.0.1'",
       "mongodb://alice:Qr5tU@Mn3pK?Lo2jH@127.0.0.1:1/",
       "Failed to resolve '" BULLETS "?" BULLETS "127.0.0.1'"},
      {"a short piece is hidden where it stands as a word, not in every word",
       "Failed to resolve 'x' (max wait)", "mongodb://u:pw@x/y?z@h/?w=1",
       "Failed to resolve '" BULLETS "' (max wait)"},
      {"an option name that the driver reads out of a secret's value with a raw &",
       R"(Failed to parse URI: URI option "Yx8b" contains no "=" sign)",
       "mongodb://db/?proxyPassword=Zq9a&Yx8b",
       R"(Failed to parse URI: URI option ")" BULLETS R"(" contains no "=" sign)"},
      {"the same in another case", R"(URI option "yx8b" contains no "=" sign)",
       "MONGODB://DB/?PROXYPASSWORD=ZQ9A&YX8B&w=1",
       R"(URI option ")" BULLETS R"(" contains no "=" sign)"},
      {"a piece that is one byte of the mask's own character, many times over",
       "Failed for " BULLETS, "mongodb://u:pw@\xE2/\xE2/\xE2/\xE2/\xE2/\xE2/x@h",
       "Failed for " BULLETS},
      {"the driver's words for two secret options that conflict, each quoted with its name",
       "Failed to parse URI: Deprecated option 'sslclientcertificatekeypassword=Zq9aB' conflicts "
       "with canonical name 'tlscertificatekeyfilepassword=K3yQ7'",
       "mongodb://db/?tlsCertificateKeyFilePassword=K3yQ7&sslClientCertificateKeyPassword=Zq9aB",
       "Failed to parse URI: Deprecated option 'sslclientcertificatekeypassword=" BULLETS
       "' conflicts with canonical name 'tlscertificatekeyfilepassword=" BULLETS "'"},
      {"no secrets", "Connection refused", "mongodb://db", "Connection refused"},
      {"empty password hides nothing else", "Connection refused", "mongodb://u:@db",
       "Connection refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(maskSecrets(c.message, c.uri), c.expected);
  }
  // Where the caller's rule says the whole string is its secret, it is hidden wherever it
  // stands, and so are the secrets its layout shows.
  EXPECT_EQ(maskSecrets("cannot read alice:S3cret@db.example or S3cret", "alice:S3cret@db.example",
                        SecretsStand::kAnywhereInTheString),
            "cannot read " BULLETS " or S3cret");
  EXPECT_EQ(maskSecrets("cannot read alice:S3cret@db.example", "alice:S3cret@db.example"),
            "cannot read alice:S3cret@db.example")
      << "a text without a scheme shows no layout";
}

TEST(MaskConnectionString, MaskHidesThePasswordLength) {
  EXPECT_EQ(kPasswordMask, MASK);
  EXPECT_EQ(kPasswordMask.size(), 19u);
  EXPECT_EQ(maskConnectionString("mongodb://u:x@h").size(),
            maskConnectionString("mongodb://u:a-much-longer-password@h").size());
}

}  // namespace
}  // namespace zanfo::workspace
