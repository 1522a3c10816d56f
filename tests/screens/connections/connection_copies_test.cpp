// The copies of a connection string kept and shown outside the keychain: all but the secrets
// where the program knows where they stand, nothing (bullets on a card) where the whole string
// is the secret.
#include "screens/connections/connection_copies.h"

#include <gtest/gtest.h>

#include <string>

#include "screens/connections/secret_location.h"

namespace zanfo::connections {
namespace {

#define COPY_BULLETS "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2"

struct CopyCase {
  std::string uri;
  bool wholeSecret;
  std::string stored;  // the copy outside the keychain
  std::string shown;   // the card's
};

// A string is its own secret where the program cannot be sure where its secrets stand: a text
// without a scheme holding "@" or "=", a string the driver refuses holding either after its
// "://", and one the driver reads otherwise than it is written.
TEST(ConnectionCopies, KeepAndShowNoPartThatCouldBeASecret) {
  const CopyCase cases[] = {
      // The driver reads these: the secrets go, the rest stays.
      {"mongodb://alice:s3cret@h:1/", false, "mongodb://alice@h:1/",
       "mongodb://alice:" COPY_BULLETS "@h:1/"},
      {"mongodb://h/?proxyHost=p&proxyPassword=s3cret", false, "mongodb://h/?proxyHost=p",
       "mongodb://h/?proxyHost=p&proxyPassword=" COPY_BULLETS},
      {"mongodb://alice@corp@db:27017/", false, "mongodb://alice@corp@db:27017/",
       "mongodb://alice@corp@db:27017/"},
      // The driver refuses these, and nothing in them holds "@" or "=".
      {"mongodb://h:99999", false, "mongodb://h:99999", "mongodb://h:99999"},
      {"mongodb://h/db.x", false, "mongodb://h/db.x", "mongodb://h/db.x"},
      {"no scheme here", false, "no scheme here", "no scheme here"},
      {"localhost:27017/admin", false, "localhost:27017/admin", "localhost:27017/admin"},
      {"my db://h", false, "my db://h", "my db://h"},
      {"", false, "", ""},
      // The driver refuses these, and the program cannot be sure where their secrets stand: a
      // domain user's password in what reads as a database name, one cut by a raw "/".
      {"mongodb://CORP/jdoe:S3cretQz@db.example.com:27017/", true, "", COPY_BULLETS},
      {"mongodb://alice:7Hunter2/x@db/admin", true, "", COPY_BULLETS},
      {"mongodb://alice:s3cret@h:0/", true, "", COPY_BULLETS},
      {"x-y.z+w://alice:s3cret@h/?proxyPassword=k3y", true, "", COPY_BULLETS},
      {"mongodb://u:pw@h/?authMechanism=GSSAPI&authMechanismProperties=SERVICE_NAME:mon&go", true,
       "", COPY_BULLETS},
      {"mongodb://h/?appName=x&go", true, "", COPY_BULLETS},
      {"mongodb://localhost:27017?directConnection=true", true, "", COPY_BULLETS},
      // The driver reads these otherwise than they are written: an "@" outside the user
      // information it reads, options it reads as user information.
      {"mongodb://root:1234/abcd@mongo:27017", true, "", COPY_BULLETS},
      {"mongodb://admin:9Lives/Cat@localhost", true, "", COPY_BULLETS},
      {"mongodb://h?tlsCertificateKeyFilePassword=p0ss@word", true, "", COPY_BULLETS},
      {"mongodb://localhost:27017?tlsCertificateKeyFilePassword=p0ss@word", true, "", COPY_BULLETS},
      {"mongodb://h?appName=x@word", true, "", COPY_BULLETS},
      {"mongodb://u@h?appName=x@y", true, "", COPY_BULLETS},
      // The driver reads the user information, and the "@" of a database name after it.
      {"mongodb://alice:S3cr3tPw@127.0.0.1:5/team@2024", false,
       "mongodb://alice@127.0.0.1:5/team@2024",
       "mongodb://alice:" COPY_BULLETS "@127.0.0.1:5/team@2024"},
      // Without a scheme a secret could stand anywhere.
      {"alice:S3cret@db.example", true, "", COPY_BULLETS},
      {"mongodb:/alice:S3cret@h", true, "", COPY_BULLETS},
      {"mongodb//alice:S3cret@h", true, "", COPY_BULLETS},
      {"h/?tlsCertificateKeyFilePassword=k3y", true, "", COPY_BULLETS},
      {"alice:S3cret@h/?appName=mongodb://x", true, "", COPY_BULLETS},
      {"1x://alice:S3cret@h", true, "", COPY_BULLETS},
      {"://alice:S3cret@h", true, "", COPY_BULLETS},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.uri);
    EXPECT_EQ(wholeStringIsSecret(c.uri), c.wholeSecret);
    EXPECT_EQ(storedConnectionString(c.uri), c.stored);
    EXPECT_EQ(shownSavedConnectionString(c.uri), c.shown);
  }
}

}  // namespace
}  // namespace zanfo::connections
