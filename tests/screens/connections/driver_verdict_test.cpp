#include "screens/connections/driver_verdict.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "driver_uri_reading.h"
#include "meant_string_faults.h"
#include "support/turkish_locale.h"

namespace zanfo::platform {

void PrintTo(const DriverReading& reading, std::ostream* out) {
  *out << "{failure: " << reading.failure.value_or("none")
       << ", signsInWithAws: " << reading.signsInWithAws
       << ", fetchesAwsCredentials: " << reading.fetchesAwsCredentials << "}";
}

}  // namespace zanfo::platform

namespace zanfo::connections {
namespace {

std::string joined(const std::vector<std::string>& parts, char separator) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

// `count` parts made by `part` from their number.
template <typename Part>
std::vector<std::string> numbered(int count, Part part) {
  std::vector<std::string> parts;
  for (int i = 0; i < count; ++i)
    parts.push_back(part(i));
  return parts;
}

// No fault that `faultsOf` finds in `uri`, whose beginning a failure shows.
void expectNoFault(const std::string& uri, std::vector<std::string> (*faultsOf)(std::string_view)) {
  SCOPED_TRACE(uri.size() > 400 ? uri.substr(0, 400) + "..." : uri);
  EXPECT_THAT(faultsOf(uri), ::testing::IsEmpty());
}

// The driver's verdict on the whole string: its words from libmongoc's own reading (the oracle),
// and what it reads from the whole string asked as it is.
void expectTheWholeStringsVerdict(const std::string& uri) {
  expectNoFault(uri, testsupport::driverVerdictFaults);
}

// Options that decide a verdict or not, alone or together.
const std::vector<std::string> kDecidingOptions = {
    "",
    "noEquals",
    "a=%zz",
    "a=%00",
    "a=%C3",
    "a=%C3%A9",
    "a=%",
    "k\\=v",
    "k\\\\=v",
    "=v",
    "w=1",
    "w=majority&w=1",
    "w=1&w=majority&w=2",
    "w=-5",
    "w=",
    "replicaSet=",
    "replicaSet=rs0",
    "readPreferenceTags=dc:ny",
    "readPreference=nearest&readPreferenceTags=dc:ny",
    "readPreference=nearest&readPreferenceTags=a,b",
    "readPreference=nearest&readPreferenceTags=",
    "readPreference=nearest&readPreferenceTags=a:b,",
    "readPreference=nearest&readPreferenceTags=a\\:b",
    "readPreference=nearest&readPreferenceTags=a:b\\,c",
    "readPreference=nearest&readPreferenceTags=%zz",
    "readPreference=nearest&readPreferenceTags=a%3Ab",
    "readPreference=nearest&ReadPreferenceTAGS=x",
    "ssl=true&tls=false",
    "SSL=true&TLS=true",
    "tlsInsecure=true&tlsAllowInvalidCertificates=true",
    "heartbeatFrequencyMS=100",
    "connectTimeoutMS=abc",
    "zlibCompressionLevel=12",
    "appName=" + std::string(200, 'z'),
    "authMechanism=MONGODB-AWS",
    "authMechanism=MONGODB-AWS&authMechanismProperties=AWS_SESSION_TOKEN:t0k",
    "authMechanism=MONGODB-AWS&authMechanismProperties=aws_session_token:t0k",
    "authMechanism=PLAIN",
    "directConnection=true",
    "loadBalanced=true&replicaSet=rs0",
    "srvMaxHosts=1",
    "srvServiceName=-x",
    "ssl=yes",
    "tls=maybe",
    "proxyHost=p&proxyPassword=k3y",
    "AppName=a&appname=b",
    "app\\Name=x",
    "\xEF\xBD\x81ppName=x",
    "compressors=zlib,nothing",
    "readConcernLevel=local&readConcernLevel=majority",
};

// Every deciding option among many the driver does not know, first, in the middle and last.
TEST(DriverVerdict, IsTheWholeStringsAmongManyUnknownOptions) {
  const std::vector<std::string> unknown =
      numbered(40, [](int i) { return "unknown" + std::to_string(i) + "=1"; });
  for (const char* head : {"mongodb://u:Pw9Many@h/?", "mongodb://h/db?", "mongodb://h1,h2/?",
                           "mongodb+srv://c.example.com/?", "mongodb://u@h/?"}) {
    for (const std::string& deciding : kDecidingOptions) {
      for (std::size_t at : {std::size_t{0}, unknown.size() / 2, unknown.size()}) {
        std::vector<std::string> options = unknown;
        options.insert(options.begin() + static_cast<std::ptrdiff_t>(at), deciding);
        expectTheWholeStringsVerdict(head + joined(options, '&'));
      }
    }
  }
}

// Options repeated, known and unknown, and many readPreferenceTags, one of them refused.
TEST(DriverVerdict, IsTheWholeStringsWithRepeatedOptionsAndTags) {
  const std::string head = "mongodb://u:Pw9Many@h/?";
  const std::vector<std::vector<std::string>> shapes = {
      numbered(60, [](int) { return std::string("w=1"); }),
      numbered(60, [](int i) { return i == 30 ? "w=majority" : "w=" + std::to_string(i); }),
      numbered(60, [](int) { return std::string("appName=zanfo"); }),
      numbered(60,
               [](int i) { return i == 30 ? "replicaSet=" : "replicaSet=rs" + std::to_string(i); }),
      numbered(60, [](int) { return std::string("a=1"); }),
      numbered(
          60, [](int i) { return i == 0 ? "readPreference=nearest" : "readPreferenceTags=dc:ny"; }),
      numbered(60, [](int) { return std::string("readPreferenceTags=dc:ny"); }),
      numbered(60,
               [](int i) {
                 return i == 0    ? "readPreference=secondary"
                        : i == 40 ? "readPreferenceTags=dc,ny"
                                  : "readPreferenceTags=dc:ny";
               }),
      numbered(60, [](int i) { return i % 2 ? "ssl=true" : "tls=true"; }),
      numbered(60, [](int i) { return i == 59 ? "tls=false" : "ssl=true"; }),
  };
  for (const std::vector<std::string>& options : shapes)
    expectTheWholeStringsVerdict(head + joined(options, '&'));
}

// Host lists longer than a batch, of one host or many, with a host the driver refuses.
TEST(DriverVerdict, IsTheWholeStringsOverManyHosts) {
  const std::vector<std::string> wrong = {"h:0", "h:abc",  "",   "[::1",
                                          "a]b", "[::1]x", ":1", std::string(300, 'n')};
  std::vector<std::vector<std::string>> lists;
  for (const int count : {1, 2, 32, 33, 34, 65, 100}) {
    lists.push_back(numbered(count, [](int i) { return "h" + std::to_string(i) + ":27017"; }));
    lists.push_back(numbered(count, [](int i) { return i % 2 ? "H0" : "h0:27017"; }));
    lists.push_back(numbered(count, [](int i) { return i % 2 ? "[::1]" : "[::1]:27017"; }));
    // One other host, last.
    lists.push_back(numbered(count, [count](int i) { return i + 1 == count ? "h1" : "h0"; }));
    for (const std::string& bad : wrong) {
      lists.push_back(numbered(count, [&](int i) { return i == count / 2 ? bad : "h0"; }));
      lists.push_back(numbered(count, [&](int i) { return i + 1 == count ? bad : "h0"; }));
    }
  }
  for (const std::vector<std::string>& hosts : lists) {
    const std::string list = joined(hosts, ',');
    for (const char* head : {"mongodb://", "mongodb://u:Pw9Many@", "mongodb://u@@"}) {
      for (const char* tail : {"/", "/?directConnection=true", "/?loadBalanced=true",
                               "/db?authMechanism=PLAIN", "?w=1", ",/", "/?w=1&a=%zz"}) {
        expectTheWholeStringsVerdict(head + list + tail);
      }
    }
  }
  // A "?", "@" and "\" in the hosts.
  const std::vector<std::string> many = numbered(50, [](int i) { return "h" + std::to_string(i); });
  for (const std::string& odd :
       {std::string("h?x"), std::string("h\\?x"), std::string("h@x"), std::string("h\\,x"),
        std::string("h%2Fx.sock"), std::string("%zz"), std::string("h\\/x")}) {
    std::vector<std::string> hosts = many;
    hosts[25] = odd;
    expectTheWholeStringsVerdict("mongodb://u@" + joined(hosts, ',') + "/?directConnection=true");
    hosts.front() = odd;
    expectTheWholeStringsVerdict("mongodb://u@" + joined(hosts, ',') + "/");
  }
}

// Strings the driver refuses before reading a part are asked as written.
TEST(DriverVerdict, IsTheWholeStringsForStringsRefusedAtOnce) {
  const std::vector<std::string> unknown =
      numbered(40, [](int i) { return "unknown" + std::to_string(i) + "=1"; });
  for (const std::string& head :
       {std::string("mongodb://h/?x=\xFF&"), std::string("mongo://h/?"),
        std::string("MONGODB://h/?"), std::string("mongodb:/h/?"), std::string("mongodb://h?"),
        std::string("mongodb://u:p/w@h/?")}) {
    expectTheWholeStringsVerdict(head + joined(unknown, '&'));
  }
}

// What makes the asking linear: the string asked keeps only what decides the verdict.
TEST(DriverVerdict, AsksAStringOfWhatDecidesIt) {
  const std::string unknown =
      joined(numbered(2000, [](int i) { return "a" + std::to_string(i) + "=1"; }), '&');
  EXPECT_EQ(askedOfTheDriver("mongodb://u:Pw9Many@h/?" + unknown), "mongodb://u:Pw9Many@h/?");
  EXPECT_EQ(askedOfTheDriver("mongodb://h/db?w=1&" + unknown + "&go&appName=z"),
            "mongodb://h/db?w=1&go&appName=z");
  EXPECT_EQ(askedOfTheDriver("mongodb://h/db?" + unknown + "&&" + unknown), "mongodb://h/db?&");
  EXPECT_EQ(
      askedOfTheDriver(
          "mongodb://h/?readPreference=nearest&" +
          joined(numbered(100, [](int) { return std::string("readPreferenceTags=a:b"); }), '&')),
      "mongodb://h/?readPreference=nearest&readPreferenceTags=a:b&");
  const std::string hosts = joined(numbered(1000, [](int) { return std::string("h0"); }), ',');
  EXPECT_EQ(askedOfTheDriver("mongodb://u@" + hosts + "/?directConnection=true"),
            "mongodb://u@h0/?directConnection=true");
  // The batch that holds the other host, after the first host.
  const std::string other = hosts + ",h1," + hosts;
  const std::string batch = joined(
      numbered(static_cast<int>(kHostsAskedAtOnce), [](int i) { return i == 7 ? "h1" : "h0"; }),
      ',');
  EXPECT_EQ(askedOfTheDriver("mongodb://" + other + "/"), "mongodb://h0," + batch + "/");
}

// libbson's look-ups without regard to case follow the thread's locale, as the driver's parse
// does: the verdict, asked under a Turkish locale, is the one under the "C" locale.
TEST(DriverVerdict, IsTheSameUnderEveryLocale) {
  const std::vector<std::string> uris = {
      "mongodb://h:27043/"
      "?authMechanism=MONGODB-AWS&authMechanismProperties=aws_session_token:Tk5Rm2Xn",
      "mongodb://h/?TLSINSECURE=true&tlsAllowInvalidCertificates=true",
      "mongodb://h/?authMechanism=MONGODB-AWS&AUTHMECHANISMPROPERTIES=AWS_SESSION_TOKEN:t",
      "mongodb://h/?readPreference=nearest&READPREFERENCETAGS=dc:ny&READPREFERENCETAGS=d",
      "mongodb://h/?DIRECTCONNECTION=true&w=1&w=1&w=1&x=%C4%B0"};
  forgetDriverVerdicts();
  std::vector<platform::DriverReading> inC;
  for (const std::string& uri : uris)
    inC.push_back(driverVerdictOn(uri));
  EXPECT_TRUE(inC.front().signsInWithAws);
  EXPECT_FALSE(inC.front().fetchesAwsCredentials) << "the driver reads the token";
  for (const char* name : {testsupport::kTurkishLocale, testsupport::kTurkishUtf8Locale}) {
    SCOPED_TRACE(name);
    const testsupport::TurkishLocale turkish(name);
    ASSERT_TRUE(turkish.entered()) << turkish.missing();
    for (std::size_t i = 0; i < uris.size(); ++i) {
      forgetDriverVerdicts();
      EXPECT_EQ(driverVerdictOn(uris[i]), inC[i]) << uris[i];
      expectTheWholeStringsVerdict(uris[i]);
    }
  }
}

// libmongoc reads the string a client is handed as it reads the whole string.
void expectReadAsTheWholeString(const std::string& uri) {
  expectNoFault(uri, testsupport::driverStringFaults);
}

// Options the driver reads beside those that decide a verdict, and some it ignores: escaped,
// %-encoded, empty, repeated.
const std::vector<std::string> kReadOptions = {
    "appName=",
    "appName=a\\&b=c",
    "appName=%7A%61nfo",
    "%61ppName=notRead",
    "app%4Eame=notRead",
    "unknown=",
    "unknown=%41%42",
    "unknown=a=b",
    "unknown\\=x=y",
    "tlsCertificateKeyFilePassword=K3yPass&tlsCertificateKeyFile=%2Fk.pem",
    "authSource=admin&authMechanism=SCRAM-SHA-256",
    "authMechanism=GSSAPI&gssapiServiceName=mongo&authMechanismProperties=CANONICALIZE_HOST_NAME:"
    "true",
    "authMechanism=GSSAPI&authMechanismProperties=SERVICE_NAME:a&authMechanismProperties="
    "SERVICE_NAME:b",
    "readPreference=secondary&maxStalenessSeconds=120&readPreferenceTags=dc:ny,rack:1&"
    "readPreferenceTags=dc:sf&readPreferenceTags=",
    "w=2&w=majority&wtimeoutMS=50&journal=true&w=3",
    "w=tagged&w=majority",
    "readConcernLevel=majority",
    "compressors=zlib,snappy&zlibCompressionLevel=5",
    "replicaSet=rs0&replicaSet=rs1",
    "retryWrites=false&retryReads=false&maxPoolSize=5&minPoolSize=1&maxIdleTimeMS=9",
    "tls=true&tlsCAFile=%2Fca.pem&tlsAllowInvalidHostnames=true",
    "ssl=true&sslAllowInvalidCertificates=true",
    "socketTimeoutMS=1&connectTimeoutMS=2&serverSelectionTimeoutMS=3&heartbeatFrequencyMS=600",
    "localThresholdMS=5&serverSelectionTryOnce=false&socketCheckIntervalMS=7",
    "waitQueueTimeoutMS=1&waitQueueMultiple=2&safe=true",
};

// Every option the driver reads, alone, repeated or with one that decides a verdict, among
// options it ignores before, between and after them, and at the end with or without a "&".
TEST(StringForTheDriver, IsReadAsTheWholeStringAmongOptionsTheDriverIgnores) {
  const std::vector<std::string> ignored =
      numbered(6, [](int i) { return "ignored" + std::to_string(i) + "=" + std::to_string(i); });
  std::vector<std::string> options = kDecidingOptions;
  options.insert(options.end(), kReadOptions.begin(), kReadOptions.end());
  for (const char* head : {"mongodb://u:Pw9Many@h/?", "mongodb://h/db?",
                           "mongodb://u%40corp:p%3Aw@h1:1,[::1]:2/d%2Db?",
                           "mongodb+srv://c.example.com/?", "mongodb://u@h\\,x/?"}) {
    for (const std::string& read : options) {
      for (std::size_t at : {std::size_t{0}, std::size_t{3}, ignored.size()}) {
        std::vector<std::string> written = ignored;
        written.insert(written.begin() + static_cast<std::ptrdiff_t>(at), read);
        expectReadAsTheWholeString(head + joined(written, '&'));
        expectReadAsTheWholeString(head + joined(written, '&') + "&");
      }
      expectReadAsTheWholeString(head + read);
      expectReadAsTheWholeString(head + read + "&" + read);
    }
  }
  for (const char* uri : {"mongodb://h", "mongodb://h/", "mongodb://h/db", "mongodb://h/?",
                          "mongodb://h/?&", "mongodb+srv://c.example.com", "mongodb://h?x=1"}) {
    expectReadAsTheWholeString(uri);
  }
}

// Byte for byte, but for each option the driver ignores and the "&" after it; every host stays.
TEST(StringForTheDriver, LeavesOutOnlyTheOptionsTheDriverIgnores) {
  EXPECT_EQ(connectionStringForTheDriver("mongodb://u:Pw9Many@h/?a0=1&w=1&a1=1&w=majority&"
                                         "readPreferenceTags=a:b&a2=%41&readPreferenceTags=c:d"),
            "mongodb://u:Pw9Many@h/?w=1&w=majority&readPreferenceTags=a:b&readPreferenceTags=c:d");
  EXPECT_EQ(connectionStringForTheDriver("mongodb+srv://c.example.com/db?x=1&tls=false&y=2"),
            "mongodb+srv://c.example.com/db?tls=false&");
  EXPECT_EQ(connectionStringForTheDriver("mongodb://h/?x=1&y=2"), "mongodb://h/?");
  // What the driver refuses stays, so that it refuses the string in the same words.
  EXPECT_EQ(connectionStringForTheDriver("mongodb://h/?x=1&go&y=%zz&z=%41"),
            "mongodb://h/?go&y=%zz&");
  const std::string hosts = joined(numbered(2000, [](int) { return std::string("h0"); }), ',');
  const std::string unknown =
      joined(numbered(2000, [](int i) { return "a" + std::to_string(i) + "=1"; }), '&');
  EXPECT_EQ(connectionStringForTheDriver("mongodb://u@" + hosts + "/?" + unknown + "&w=1"),
            "mongodb://u@" + hosts + "/?w=1");
  for (const std::string& asWritten :
       {std::string("mongodb://h/?x=\xFF"), std::string("mongo://h/?x=1"),
        std::string("mongodb:/h/?x=1"), std::string("h:27017"), std::string("mongodb://h")}) {
    EXPECT_EQ(connectionStringForTheDriver(asWritten), asWritten);
  }
}

}  // namespace
}  // namespace zanfo::connections
