#include "platform/mongo/uri_parsing.h"

#include <gtest/gtest.h>

#include <string>

#include "support/turkish_locale.h"

namespace zanfo::platform {
namespace {

// What the driver is asked compares names by the "C" locale's case rules, whatever the user's
// locale: under tr_TR "I" does not lower to "i", so "aws_session_token" would name no
// AWS_SESSION_TOKEN and "HI" would be another host than "hi".
TEST(DriverQuestions, AreAnsweredTheSameUnderEveryLocale) {
  const std::string token =
      "mongodb://h:27043/?authMechanism=MONGODB-AWS&authMechanismProperties=aws_session_token:"
      "Tk5Rm2Xn";
  const DriverReading inC = askDriverToRead(token);
  EXPECT_TRUE(inC.signsInWithAws);
  EXPECT_FALSE(inC.fetchesAwsCredentials) << "the driver reads the token";
  for (const char* name : {testsupport::kTurkishLocale, testsupport::kTurkishUtf8Locale}) {
    SCOPED_TRACE(name);
    const testsupport::TurkishLocale turkish(name);
    ASSERT_TRUE(turkish.entered()) << turkish.missing();
    EXPECT_EQ(askDriverToRead(token), inC);
    EXPECT_EQ(askDriverToRead("mongodb://h/?TLSINSECURE=true&tlsAllowInvalidCertificates=true")
                  .failure.value_or(""),
              "Failed to parse URI: tlsinsecure may not be specified with "
              "tlsallowinvalidcertificates, tlsallowinvalidhostnames, "
              "tlsdisableocspendpointcheck, or tlsdisablecertificaterevocationcheck");
    const HostListReading oneHost = askDriverToReadHosts("HI,hi:27017,Hi");
    EXPECT_FALSE(oneHost.refused);
    EXPECT_FALSE(oneHost.severalHosts);
    EXPECT_EQ(driverDecoded("%C4%B0stanbul%2C%20"), "\xC4\xB0stanbul, ");
  }
}

// The driver's answers on parts of a string, as it reads them in a string.
TEST(DriverQuestions, AnswerAsTheDriverReadsAString) {
  EXPECT_TRUE(driverTakesForUtf8("mongodb://h/?appName=\xC4\xB0"));
  EXPECT_FALSE(driverTakesForUtf8("mongodb://h/?appName=\xC4"));
  EXPECT_FALSE(driverTakesForUtf8(std::string("mongodb://h/\0", 13)));

  EXPECT_EQ(driverDecoded("a%2Fb"), "a/b");
  EXPECT_EQ(driverDecoded("plain"), "plain");
  for (const char* refused : {"%zz", "%0", "%", "%00", "%C3", "a%FFb"})
    EXPECT_EQ(driverDecoded(refused), std::nullopt) << refused;

  const auto reads = [](const char* hosts) {
    const HostListReading reading = askDriverToReadHosts(hosts);
    return std::pair(reading.refused, reading.severalHosts);
  };
  EXPECT_EQ(reads("h0"), std::pair(false, false));
  EXPECT_EQ(reads("h0,h0:27017,H0"), std::pair(false, false));
  EXPECT_EQ(reads("h0,h1"), std::pair(false, true));
  EXPECT_EQ(reads("[::1],[::1]:27017"), std::pair(false, false));
  EXPECT_EQ(reads("h@x,h@x"), std::pair(false, false)) << "an \"@\" in a host stays in it";
  for (const char* refused : {"h0,", "h:0", "h:abc", "[::1", ",h", "h?x"})
    EXPECT_TRUE(askDriverToReadHosts(refused).refused) << refused;
}

}  // namespace
}  // namespace zanfo::platform
