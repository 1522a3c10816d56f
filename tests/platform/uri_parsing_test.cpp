#include "platform/mongo/uri_parsing.h"

#include <gtest/gtest.h>

#include <string>

#include "support/turkish_locale.h"

namespace zanfo::platform {
namespace {

// What the driver is asked compares names by the "C" locale's case rules, whatever the user's
// locale: under tr_TR "I" does not lower to "i", so "aws_session_token" would name no
// AWS_SESSION_TOKEN.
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
  }
}

}  // namespace
}  // namespace zanfo::platform
