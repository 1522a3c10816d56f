#include "screens/connections/connection_string.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/turkish_locale.h"

namespace zanfo::connections {
namespace {

TEST(PercentEncode, KeepsUnreservedAndEncodesEveryOtherByteInUpperCaseHex) {
  struct Case {
    std::string input;
    std::string expected;
  };
  const Case cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {"p@ss:word", "p%40ss%3Aword"},
      {"a/b?c#d[e]f", "a%2Fb%3Fc%23d%5Be%5Df"},
      {"50%", "50%25"},
      {"sp ace+plus", "sp%20ace%2Bplus"},
      {"\xC3\xA9", "%C3%A9"},  // é: each UTF-8 byte on its own
      {std::string("\0\x7F", 2), "%00%7F"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(percentEncode(c.input), c.expected) << c.input;
  }
}

// The unreserved letters are ASCII's: a byte that the locale counts as a letter (0xC4 is "Ä" in
// ISO-8859-9) is encoded all the same.
TEST(PercentEncode, EncodesTheSameUnderEveryLocale) {
  const std::pair<std::string, std::string> cases[] = {
      {"\xC4\xB1", "%C4%B1"},  // ı
      {"\xC3\x87", "%C3%87"},  // Ç
      {"Iu\xDD", "Iu%DD"},
  };
  for (const auto& [input, expected] : cases) {
    const testsupport::TurkishLocale turkish;
    ASSERT_TRUE(turkish.entered()) << turkish.missing();
    EXPECT_EQ(percentEncode(input), expected) << input;
  }
}

TEST(ComposeConnectionString, BuildsFromFieldsUnlessAStringIsGiven) {
  struct Case {
    const char* given;
    const char* host;
    const char* port;
    const char* user;
    const char* password;
    const char* expected;
  };
  const Case cases[] = {
      {"", "localhost", "27017", "", "", "mongodb://localhost:27017"},
      {"", "db.example", "28000", "alice", "", "mongodb://db.example:28000"},
      {"", "db.example", "28000", "", "secret", "mongodb://db.example:28000"},
      {"", "db.example", "28000", "al ice", "p@ss:w/rd",
       "mongodb://al%20ice:p%40ss%3Aw%2Frd@db.example:28000"},
      // The port text goes in unchanged, whatever the saved port becomes.
      {"", "h", "abc", "", "", "mongodb://h:abc"},
      {"", "h", "-5", "", "", "mongodb://h:-5"},
      // A given string wins, unchanged and unchecked.
      {"mongodb+srv://u:p@c.example/db", "other", "1", "x", "y", "mongodb+srv://u:p@c.example/db"},
      {"not a uri", "h", "1", "", "", "not a uri"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(composeConnectionString(c.given, c.host, c.port, c.user, c.password), c.expected)
        << c.given << " " << c.host;
  }
}

// The record's host is the host list up to where its last host writes its port, as the driver
// reads a host's port: a bracketed address writes it only right after its "]".
TEST(ReadHostAndPort, FollowsTheConnectionStringsShape) {
  const HostAndPort fallback{"field-host", "12345"};
  struct Case {
    const char* uri;
    HostAndPort expected;
  };
  const Case cases[] = {
      {"mongodb://localhost:27017", {"localhost", "27017"}},
      {"mongodb://localhost/", {"localhost", "12345"}},
      {"mongodb://u:p%40x@db.example:28000", {"db.example", "28000"}},
      {"mongodb+srv://u:p@cluster.example/db?retryWrites=true", {"cluster.example", "12345"}},
      // Several hosts: the earlier ones stay with their ports, the last one's port is the port.
      {"mongodb://a:1,b:2,c:3/db", {"a:1,b:2,c", "3"}},
      {"mongodb://a,b:2/db", {"a,b", "2"}},
      {"mongodb://a:1,b/db", {"a:1,b", "12345"}},
      // An address in brackets, with and without a port, alone and among others.
      {"mongodb://[::1]:27018/admin", {"[::1]", "27018"}},
      {"mongodb://[::1]/", {"[::1]", "12345"}},
      {"mongodb://[::1]", {"[::1]", "12345"}},
      {"mongodb://u:p@[fe80::1]/", {"[fe80::1]", "12345"}},
      {"mongodb://u:p@[fe80::1%25eth0]:27019/", {"[fe80::1%25eth0]", "27019"}},
      {"mongodb://[::1]:", {"[::1]", ""}},
      {"mongodb://a:1,[::2]/", {"a:1,[::2]", "12345"}},
      {"mongodb://[::1]:1,[::2]:2/", {"[::1]:1,[::2]", "2"}},
      {"mongodb://[::1],b:2/", {"[::1],b", "2"}},
      // Brackets that do not close, or close elsewhere: their colons are the address's.
      {"mongodb://[::1/", {"[::1", "12345"}},
      {"mongodb://[fe80::1,b/", {"[fe80::1,b", "12345"}},
      {"mongodb://a:1,[::2/", {"a:1,[::2", "12345"}},
      {"mongodb://[::1]x:5/", {"[::1]x:5", "12345"}},
      {"mongodb://a[b:7/", {"a[b", "7"}},
      // A name writes its port after its first ":".
      {"mongodb://h:1:2/", {"h", "1:2"}},
      // A raw "@" in the password: the host list follows the last "@" before it.
      {"mongodb://u:p@ss@host:1", {"host", "1"}},
      // An "@" after the host list belongs to the options.
      {"mongodb://host:1/db?appName=a@b", {"host", "1"}},
      {"mongodb://host:27017/?tlsCertificateKeyFile=/keys/me@corp.pem", {"host", "27017"}},
      {"mongodb://host:", {"host", ""}},
      {"mongodb://", {"", "12345"}},
      {"localhost:27017", {"field-host", "12345"}},  // no "://"
      {"", {"field-host", "12345"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readHostAndPort(c.uri, fallback), c.expected) << c.uri;
  }
}

// A saved connection's port is its port text read as a whole number, white space around it
// ignored; where that is no number greater than 0, 27017. A port the driver cannot use is kept
// as written: Connect refuses it.
TEST(PortFromText, IsTheWrittenWholeNumberElseTheDefault) {
  struct Case {
    const char* text;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"28000", 28000},
      {" 28000 ", 28000},
      {"\t\n28000\r\v\f", 28000},
      {"+5", 5},
      {"007", 7},
      {"1", 1},
      {"65535", 65535},
      {"65536", 65536},
      {"99999", 99999},
      {"9007199254740992", 9007199254740992},
      {"", 27017},
      {"   ", 27017},
      {"0", 27017},
      {"-3", 27017},
      {"-0", 27017},
      {"+", 27017},
      {"-", 27017},
      {"abc", 27017},
      {"12ab", 27017},
      {"1]", 27017},
      {"1 2", 27017},
      {"1e3", 27017},
      {"27017.5", 27017},
      {"0x10", 27017},
      {"%35", 27017},
      {"++5", 27017},
      {"9007199254740993", 27017},
      {"99999999999999999999999", 27017},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(portFromText(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(PortFromText, ReadsTheSameUnderEveryLocale) {
  for (const char* name : {testsupport::kTurkishLocale, testsupport::kTurkishUtf8Locale}) {
    const testsupport::TurkishLocale turkish(name);
    ASSERT_TRUE(turkish.entered()) << turkish.missing();
    EXPECT_EQ(portFromText("\xA0"
                           "5"),
              27017)
        << name << ": a no-break space is no blank";
    EXPECT_EQ(portFromText(" 27017.5"), 27017) << name;
  }
}

TEST(StripPassword, RemovesThePasswordAndNothingElse) {
  struct Case {
    const char* uri;
    const char* expected;
  };
  const Case cases[] = {
      {"mongodb://alice:s3cret@db.example:27017", "mongodb://alice@db.example:27017"},
      {"mongodb+srv://u:p%40x@c.example/db?w=1", "mongodb+srv://u@c.example/db?w=1"},
      // An empty password is no secret: the driver reads it apart from none.
      {"mongodb://alice:@h:1", "mongodb://alice:@h:1"},
      {"mongodb://alice@h:1", "mongodb://alice@h:1"},
      {"mongodb://h:1/db", "mongodb://h:1/db"},
      {"mongodb://localhost:27017", "mongodb://localhost:27017"},
      // A raw "@" in the password: everything up to the host's "@" goes.
      {"mongodb://u:p@ss@host:1/db", "mongodb://u@host:1/db"},
      // A raw "/" in the password: the last later "@" that a host list follows ends them.
      {"mongodb://u:pa/ss@host:1", "mongodb://u@host:1"},
      {"mongodb://u:pa/s@t/x@host:1/?w=1", "mongodb://u@host:1/?w=1"},
      // A raw "@" followed by a raw "/" or "?": nothing of the password stays, in any case.
      {"mongodb://alice:Zq9aB@Yx8c/Wv7d@127.0.0.1:1/", "mongodb://alice@127.0.0.1:1/"},
      {"mongodb://alice:Qr5tU@Mn3pK?Lo2jH@127.0.0.1:1/", "mongodb://alice@127.0.0.1:1/"},
      {"MONGODB://ALICE:ZQ9AB@YX8C/WV7D@127.0.0.1:1/?W=1", "MONGODB://ALICE@127.0.0.1:1/?W=1"},
      // An "@" behind a ":" anywhere, in the options too, could end the password: such a string is
      // never stored (it reads two ways), and what shows it hides the most.
      {"mongodb://alice:Zq9aB@Yx8c/Wv7d?x@h/?appName=me@corp", "mongodb://alice@corp"},
      {"mongodb://u:p@h/d@b", "mongodb://u@b"},
      {"mongodb://alice:secret@db.example.com:27017/team@2024", "mongodb://alice@2024"},
      {"mongodb://h/?tls=true&tlsCertificateKeyFilePassword=k3y&w=1", "mongodb://h/?tls=true&w=1"},
      {"mongodb://h/?tlsCAFile=ca.pem&TLSCERTIFICATEKEYFILEPASSWORD=k3y",
       "mongodb://h/?tlsCAFile=ca.pem"},
      // A TLS option alone turns TLS on; the stored copy says so where stripping leaves it off
      // (connection_copies.h), stripping alone takes the secret option away.
      {"mongodb://h/?TLSCERTIFICATEKEYFILEPASSWORD=k3y", "mongodb://h/"},
      {"mongodb://h/?tlsCertificateKeyFilePassword=k3y&w=1", "mongodb://h/?w=1"},
      // Behind a port's ":" too, since a raw "/" or "?" in a password makes the driver read its
      // start as a host and port. Where no ":" stands before it, an "@" ends no password.
      {"mongodb://host:27017/?appName=me@corp", "mongodb://host@corp"},
      {"mongodb://u:p@host/?tlsCertificateKeyFile=/k/me@corp.pem", "mongodb://u@corp.pem"},
      {"mongodb://host:1/db@x", "mongodb://host@x"},
      {"mongodb://u:p@h?appName=me@corp", "mongodb://u@corp"},
      {"mongodb://host/?appName=me@corp", "mongodb://host/?appName=me@corp"},
      {"mongodb://u:90J/a@sb", "mongodb://u@sb"},
      {"mongodb://u:9 0,[::1]:5J/a@sb", "mongodb://u@sb"},
      // A secret option goes whole, as the driver reads its value: up to the next "&".
      {"mongodb://h/?tls=false&tlsCertificateKeyFilePassword=a;b&w=1",
       "mongodb://h/?tls=false&w=1"},
      // The options are split at "&" alone, as the driver splits them: a ";" is part of a
      // value (a secret option written after one is no option, and such a string is never
      // stored outside the keychain).
      {"mongodb://h/?proxyPassword=s3cret;appName=x&w=1", "mongodb://h/?w=1"},
      // An option the driver does not read goes whole too: its value is never known to be safe.
      {"mongodb://h/?a=1;b=2&w=1", "mongodb://h/?w=1"},
      {"mongodb://db.example.com:27017/?user=alice&password=Jdbc9PwQ&w=1",
       "mongodb://db.example.com:27017/?w=1"},
      {"mongodb://h/?ssl=true&sslPEMKeyPassword=Pem9KpQz", "mongodb://h/?ssl=true"},
      {"mongodb://h/?tlsCertificateKeyFile=%2Fk.pem&tlsCertificateKeyFilePasword=Typ9K3yQ",
       "mongodb://h/?tlsCertificateKeyFile=%2Fk.pem"},
      {"mongodb://h:27017/?proxyP\xD0\xB0ssword=Vx7Lp4Qr", "mongodb://h:27017/"},
      // So does a part without "=" (only a Name keeps one: the driver refuses such a string).
      {"mongodb://h/?tlsCertificateKeyFilePassword:Col9K3yQ&w=1", "mongodb://h/?w=1"},
      // The proxy's password is a secret like the others.
      {"mongodb://h/?proxyHost=p&proxyPassword=s3cret&w=1", "mongodb://h/?proxyHost=p&w=1"},
      {"mongodb://h/?ProxyPassword=s3cret", "mongodb://h/"},
      // A raw "&" in the secret's value: what follows it holds no "=", so it is no option but
      // the rest of the value.
      {"mongodb://h/?proxyPassword=PROXY&PW30", "mongodb://h/"},
      {"mongodb://h/?proxyHost=p&proxyPassword=PROXY&PW30&&x&w=1", "mongodb://h/?proxyHost=p&w=1"},
      {"mongodb://h/?PROXYPASSWORD=Zq9a&Yx8b&w=1", "mongodb://h/?w=1"},
      // So is a part whose name the driver does not know: the driver would read it as an option.
      {"mongodb://h/?proxyPassword=PrOx&Y5ecret=Zz9q&w=1", "mongodb://h/?w=1"},
      {"mongodb://h/?tlsCertificateKeyFilePassword=K3y&Pa=SSw9", "mongodb://h/"},
      {"mongodb://h/?authMechanismProperties=AWS_SESSION_TOKEN:T0k&En=S3cX", "mongodb://h/"},
      {"mongodb://h/?appName=a&b&w=1", "mongodb://h/?appName=a&w=1"},
      {"mongodb://h/?ssl=true&tlsCertificateKeyFilePassword=a\\&b&w=1",
       "mongodb://h/?ssl=true&w=1"},
      {"mongodb://h/?sslClientCertificateKeyPassword=x&tlsCertificateKeyFilePassword=y",
       "mongodb://h/"},
      {"mongodb://h/?authSource=a&sslClientCertificateKeyPassword=x&tls=true",
       "mongodb://h/?authSource=a&tls=true"},
      {"mongodb://h/?authMechanism=MONGODB-AWS&authMechanismProperties=AWS_SESSION_TOKEN:t",
       "mongodb://h/?authMechanism=MONGODB-AWS"},
      // A secret's name %-encoded is still a secret's name. The driver does not know such a key,
      // so it turns no TLS on; an unknown "tls" key left behind does not either.
      {"mongodb://h/?proxy%50assword=s3cret&w=1", "mongodb://h/?w=1"},
      {"mongodb://h/?w=1&PROXY%70ASSWORD=s3cret", "mongodb://h/?w=1"},
      {"mongodb://h/?tls%43ertificateKeyFilePassword=k3y&w=1", "mongodb://h/?w=1"},
      {"mongodb://h/?%73slClientCertificateKeyPassword=k3y", "mongodb://h/"},
      {"mongodb://h/?authMechanism%50roperties=AWS_SESSION_TOKEN:t", "mongodb://h/"},
      {"mongodb://h/?tlsFoo=1&tlsCertificateKeyFilePassword=k3y", "mongodb://h/"},
      {"mongodb://h/?tls%43AFile=c&tlsCertificateKeyFilePassword=k3y", "mongodb://h/"},
      {"mongodb://h/?authMechanismProperties=SERVICE_NAME:m&authMechanism=GSSAPI",
       "mongodb://h/?authMechanismProperties=SERVICE_NAME:m&authMechanism=GSSAPI"},
      // An escaped separator separates nothing.
      {"mongodb://u:p\\@x@host", "mongodb://u@host"},
      {"mongodb://u\\:v:p@host", "mongodb://u\\:v@host"},
      // A raw "?" in the password.
      {"mongodb://u:1?x@host/db", "mongodb://u@host/db"},
      // With a "?" in the user name and no host list after any "@", the driver still reads the
      // password up to the first "@" (and a host "h@").
      {"mongodb://u?x:s3cret@h@:1,k", "mongodb://u?x@:1,k"},
      // The driver takes a host that opens a bracket and never closes it for a name, and reads a
      // port %-decoded.
      {"mongodb://u:p?x@[2s,h08", "mongodb://u@[2s,h08"},
      {"mongodb://u?x:p@h:%2027017,k", "mongodb://u?x@h:%2027017,k"},
      // A password that looks like a second connection string goes whole at once, so a second
      // stripping finds nothing more to take.
      {"mo://user:p%40://user:p%40ss@host1:270ss@host1:270", "mo://user@host1:270"},
      // An empty part after a raw "&" goes with the value before it.
      {"mongodb://h/?proxyPassword=k3y&&w=1", "mongodb://h/?w=1"},
      // The session token goes; the other properties stay, as the driver reads them.
      {"mongodb://h/?authMechanismProperties=SERVICE_NAME:s,AWS_SESSION_TOKEN:t0k&w=1",
       "mongodb://h/?authMechanismProperties=SERVICE_NAME:s&w=1"},
      {"mongodb://h/?authMechanismProperties=AWS_SESSION_TOKEN%3At0k%2CSERVICE_NAME%3As%26x",
       "mongodb://h/?authMechanismProperties=SERVICE_NAME:s%26x"},
      {"mongodb://h/?authMechanismProperties=SERVICE_NAME:s,AWS_SESSION_TOKEN\\:t0k",
       "mongodb://h/?authMechanismProperties=SERVICE_NAME:s"},
      // Whether authMechanismProperties carries a secret is decided over all of its value.
      {"mongodb://h/?authMechanismProperties=SERVICE_NAME:a&AWS_SESSION_TOKEN:t0k&w=1",
       "mongodb://h/?w=1"},
      // A part that a value without a secret takes in is, to the driver, an option it does not
      // read, or one without "=": it goes.
      {"mongodb://h/?authMechanismProperties=SERVICE_NAME:mon&go&w=1",
       "mongodb://h/?authMechanismProperties=SERVICE_NAME:mon&w=1"},
      {"mongodb://h/?authMechanismProperties=SERVICE_NAME:a&b=1&w=1",
       "mongodb://h/?authMechanismProperties=SERVICE_NAME:a&w=1"},
      // Secrets' names read as a person reads them, in any script: a Turkish keyboard's
      // capitals, full-width letters, a zero-width space, a control byte, a dotless "ı", and a
      // full-width sign after a name.
      {"mongodb://h/?TLSCERT\xC4\xB0"
       "F\xC4\xB0"
       "CATEKEYF\xC4\xB0"
       "LEPASSWORD=TrK3y9",
       "mongodb://h/"},
      {"mongodb://h/?\xEF\xBD\x90roxyHost=p&\xEF\xBD\x90roxyPassword=FwPr0x", "mongodb://h/"},
      {"mongodb://h/?tlsCertificateKeyFile\xE2\x80\x8BPassword=ZwK3y9&w=1", "mongodb://h/?w=1"},
      {"mongodb://h/?tlsCertificateKeyFilePassword\x01=k3y", "mongodb://h/"},
      {"mongodb://h/?pr\xC3\xB3xyPassword=k3y&w=1", "mongodb://h/?w=1"},
      {"mongodb://h/?authMechanismProperties=AWS_SESS\xC4\xB1ON_TOKEN:Dl9Tok", "mongodb://h/"},
      {"mongodb://h/?authMechanismProperties=SERVICE_NAME:s,AWS_SESS\xC4\xB1ON_TOKEN:Dl9Tok",
       "mongodb://h/?authMechanismProperties=SERVICE_NAME:s"},
      {"mongodb://h/?appName=x&tlsCertificateKeyFilePassword\xEF\xBC\x9Dk=3y",
       "mongodb://h/?appName=x"},
      {"mongodb://h/?authMechanismProperties=AWS_SESSION_TOKEN\xEF\xBC\x9A"
       "Dl9Tok,SERVICE_NAME:s",
       "mongodb://h/"},
      {"mongodb://h/?proxyPassword\\=k3y&w=1", "mongodb://h/?w=1"},
      // Text in the values of options the driver reads stays; a name it does not read (a
      // full-width letter in it) goes, whatever it reads as.
      {"mongodb://h:27041/?appName=\xC4\xB0stanbul", "mongodb://h:27041/?appName=\xC4\xB0stanbul"},
      {"mongodb://h/?\xEF\xBD\x81ppName=x", "mongodb://h/"},
      // The properties read with the driver's scan: the token's value is what the driver reads,
      // with each piece after it that the driver drops (no ":") or whose name it does not know;
      // the properties the driver reads stay.
      {"mongodb://h/?authMechanismProperties=AWS_SESSION_TOKEN:t0kQ%2Cm0re", "mongodb://h/"},
      {"mongodb://h/"
       "?authMechanism=MONGODB-AWS&authMechanismProperties=AWS_SESSION_TOKEN:Ab9k,Xy=Q7zT",
       "mongodb://h/?authMechanism=MONGODB-AWS"},
      {"mongodb://h/?authMechanismProperties=AWS_SESSION_TOKEN:x9:,Tk5Rz", "mongodb://h/"},
      {"mongodb://h/?authMechanismProperties=AWS_SESSION_TOKEN:Tk5Rz:a,SERVICE_NAME:m2Xn",
       "mongodb://h/"},
      {"mongodb://h/?authMechanismProperties=SERVICE_NAME:s,AWS_SESSION_TOKEN:t,X:y,"
       "CANONICALIZE_HOST_NAME:true",
       "mongodb://h/?authMechanismProperties=SERVICE_NAME:s,CANONICALIZE_HOST_NAME:true"},
      {"mongodb://h/?authMechanismProperties=AWS_SESSION_TOKEN:t,B,SERVICE_NAME:s", "mongodb://h/"},
      {"mongodb://h/?authMechanismProperties=AWS_SESSION_TOKEN:t,SERVICE_NAME:s,junk",
       "mongodb://h/?authMechanismProperties=SERVICE_NAME:s"},
      {"mongodb://h/?authMechanismProperties=A:1,B,C:2",
       "mongodb://h/?authMechanismProperties=A:1,B,C:2"},
      {"Production", "Production"},
      {"", ""},
  };
  for (const Case& c : cases) {
    const std::string stripped = stripPassword(c.uri);
    EXPECT_EQ(stripped, c.expected) << c.uri;
    EXPECT_EQ(stripPassword(stripped), stripped) << "stripping twice changes nothing: " << c.uri;
  }
}

TEST(StripPassword, LeavesNoPasswordOfAComposedString) {
  const std::string passwords[] = {"s3cret", "p@ss", "a:b", "sl/ash", "%41", "\xC3\xA9t\xC3\xA9"};
  for (const std::string& password : passwords) {
    const std::string uri = composeConnectionString("", "h", "1", "user", password);
    const std::string stripped = stripPassword(uri);
    EXPECT_EQ(stripped, "mongodb://user@h:1") << password;
    EXPECT_EQ(readHostAndPort(stripped, {"x", "y"}), (HostAndPort{"h", "1"}));
  }
}

}  // namespace
}  // namespace zanfo::connections
