#include "support/fake_keychain.h"

#include <gtest/gtest.h>

namespace zanfo::test_support {
namespace {

TEST(FakeKeychainTest, BehavesLikeTheKeychainAndFailsOnRequest) {
  FakeKeychain keychain;
  platform::Keychain& asInterface = keychain;
  EXPECT_TRUE(asInterface.write("zanfo-conn-1", "uri").ok);
  EXPECT_TRUE(asInterface.write("zanfo-conn-1", "uri2").ok);
  EXPECT_EQ(asInterface.read("zanfo-conn-1").text, "uri2");
  const platform::KeychainRead missing = asInterface.read("zanfo-conn-2");
  EXPECT_TRUE(missing.status.ok && !missing.text) << "no item, not a failure";

  keychain.failWith("Keychain is locked");
  const platform::KeychainStatus failed = asInterface.write("zanfo-conn-3", "x");
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.message, "Keychain is locked");
  const platform::KeychainRead unread = asInterface.read("zanfo-conn-1");
  EXPECT_EQ(unread.text, std::nullopt);
  EXPECT_EQ(unread.status.message, "Keychain is locked");

  keychain.failWith(std::nullopt);
  keychain.failRemovesWith("Keychain refused");
  EXPECT_EQ(asInterface.remove("zanfo-conn-1").message, "Keychain refused");
  EXPECT_EQ(asInterface.read("zanfo-conn-1").text, "uri2");
  keychain.failRemovesWith(std::nullopt);
  EXPECT_TRUE(asInterface.remove("zanfo-conn-1").ok);
  EXPECT_TRUE(keychain.items().empty());
  EXPECT_EQ(keychain.writeCount(), 3);
}

}  // namespace
}  // namespace zanfo::test_support
