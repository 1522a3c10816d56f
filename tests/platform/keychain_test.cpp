/*
 * Runs the keychain wrapper against a live Secret Service: texts written under a key must come
 * back whole, be replaced by a later write and vanish on removal. The fixture gives each test a
 * keychain under a service named after that test, and the tests remove what they stored, since
 * items would otherwise outlast the process. Reads carry both an optional text and a status, and
 * the tests lean on that pair to tell an absent item from a failed read. The last test needs no
 * service, as it points the session bus at a path where nothing listens.
 */
#include "platform/keychain.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace zanfo::platform {
namespace {

// Each test uses its own service, so runs never see each other's items.
class SecretServiceKeychainTest : public ::testing::Test {
 protected:
  std::string service_ =
      "zanfo-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Must stay declared after service_: members are initialized in declaration order, and this one
  // is built from that string.
  SecretServiceKeychain keychain_{service_};
};

TEST(KeychainKeyTest, ConnectionKeyIsPrefixedId) {
  EXPECT_EQ(connectionKeychainKey("42"), "zanfo-conn-42");
  // An empty id is not refused; it yields the bare prefix.
  EXPECT_EQ(connectionKeychainKey(""), "zanfo-conn-");
  EXPECT_EQ(kKeychainService, "zorva");
}

TEST_F(SecretServiceKeychainTest, WritesReadsOverwritesAndRemoves) {
  const std::string key = connectionKeychainKey("a1");
  ASSERT_TRUE(keychain_.write(key, "mongodb://user:pw@host:27017").ok);
  EXPECT_EQ(keychain_.read(key).text, "mongodb://user:pw@host:27017");

  ASSERT_TRUE(keychain_.write(key, "mongodb://other:secret@db").ok);
  EXPECT_EQ(keychain_.read(key).text, "mongodb://other:secret@db");

  // One removal is enough after two writes, because the second write replaced the item instead of
  // adding another.
  ASSERT_TRUE(keychain_.remove(key).ok);
  EXPECT_EQ(keychain_.read(key).text, std::nullopt);
}

TEST_F(SecretServiceKeychainTest, MissingItemReadsAsNothingAndRemovesCleanly) {
  const KeychainRead missing = keychain_.read("zanfo-conn-never-written");
  EXPECT_EQ(missing.text, std::nullopt);
  EXPECT_TRUE(missing.status.ok) << "no item, not a failure: " << missing.status.message;
  const KeychainStatus status = keychain_.remove("zanfo-conn-never-written");
  EXPECT_TRUE(status.ok) << status.message;
}

TEST_F(SecretServiceKeychainTest, KeysAndServicesAreSeparate) {
  ASSERT_TRUE(keychain_.write("zanfo-conn-1", "one").ok);
  ASSERT_TRUE(keychain_.write("zanfo-conn-2", "two").ok);
  // Same key, different service: the lookup has to match on both.
  SecretServiceKeychain otherService(service_ + "-other");
  EXPECT_EQ(otherService.read("zanfo-conn-1").text, std::nullopt);

  ASSERT_TRUE(keychain_.remove("zanfo-conn-1").ok);
  EXPECT_EQ(keychain_.read("zanfo-conn-1").text, std::nullopt);
  EXPECT_EQ(keychain_.read("zanfo-conn-2").text, "two");
  EXPECT_TRUE(keychain_.remove("zanfo-conn-2").ok);
}

TEST_F(SecretServiceKeychainTest, KeepsTextsByteForByte) {
  // The empty string must read back as a present, empty text, not as nullopt, which means no item.
  for (const std::string& secret :
       {std::string(), std::string("pässwörd ☃ \"quoted\" \\ & <tag>"), std::string(4096, 'x')}) {
    SCOPED_TRACE(secret.substr(0, 40));
    ASSERT_TRUE(keychain_.write("zanfo-conn-text", secret).ok);
    EXPECT_EQ(keychain_.read("zanfo-conn-text").text, secret);
  }
  EXPECT_TRUE(keychain_.remove("zanfo-conn-text").ok);
}

TEST_F(SecretServiceKeychainTest, RefusesTextsItCannotKeepWhole) {
  // The explicit length 3 keeps the bytes from the NUL on; without it the string would end at "a"
  // and be accepted.
  const KeychainStatus withNul = keychain_.write("zanfo-conn-bad", std::string("a\0b", 3));
  EXPECT_FALSE(withNul.ok);
  EXPECT_NE(withNul.message.find("NUL"), std::string::npos);

  const KeychainStatus badUtf8 = keychain_.write("zanfo-conn-bad", "\xff\xfe");
  EXPECT_FALSE(badUtf8.ok);
  // Covers both refused writes, since they used the same key: neither left a partial item.
  EXPECT_EQ(keychain_.read("zanfo-conn-bad").text, std::nullopt);
}

// Without a reachable Secret Service a write and a read fail with a reason.
// Run in a fresh process, since libsecret keeps its connection for the life of the process.
TEST(SecretServiceUnavailableTest, WriteAndReadFailWithAReason) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  // The body runs in a child process, so the changed bus address never reaches the other tests.
  // Its verdict travels as the exit code, 0 only if write, read and remove all fail as expected
  // and the write's message leaves out the credentials.
  EXPECT_EXIT(
      {
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zanfo-test-bus", 1);
        SecretServiceKeychain keychain("zanfo-test-unavailable");
        const KeychainStatus written = keychain.write("zanfo-conn-1", "mongodb://u:p@h");
        const bool saysWhy = !written.ok &&
                             written.message.rfind("Keychain write failed: ", 0) == 0 &&
                             written.message.find("u:p") == std::string::npos;
        const KeychainRead read = keychain.read("zanfo-conn-1");
        const bool readFails = !read.text && !read.status.ok &&
                               read.status.message.rfind("Keychain read failed: ", 0) == 0;
        const bool removeFails = !keychain.remove("zanfo-conn-1").ok;
        std::exit(saysWhy && readFails && removeFails ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zanfo::platform
