#include "support/fake_keychain.h"

#include <gtest/gtest.h>

namespace zanfo::test_support {
namespace {

TEST(FakeKeychainTest, BehavesLikeTheKeychainAndFailsOnRequest) {
  FakeKeychain keychain;
  platform::Keychain& asInterface = keychain;
  EXPECT_TRUE(asInterface.write("zanfo-conn-1", "uri").ok);
  EXPECT_TRUE(asInterface.write("zanfo-conn-1", "uri2").ok);
  EXPECT_EQ(asInterface.read("zanfo-conn-1"), "uri2");
  EXPECT_EQ(asInterface.read("zanfo-conn-2"), std::nullopt);

  keychain.failWith("Keychain is locked");
  const platform::KeychainStatus failed = asInterface.write("zanfo-conn-3", "x");
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.message, "Keychain is locked");
  EXPECT_EQ(asInterface.read("zanfo-conn-1"), std::nullopt);

  keychain.failWith(std::nullopt);
  EXPECT_TRUE(asInterface.remove("zanfo-conn-1").ok);
  EXPECT_TRUE(keychain.items().empty());
  EXPECT_EQ(keychain.writeCount(), 3);
}

}  // namespace
}  // namespace zanfo::test_support
