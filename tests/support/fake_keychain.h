#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/keychain.h"

namespace zanfo::test_support {

// An in-memory keychain for screen tests: it records what the screens store and can be told
// to fail, so the screens' messages for a broken keychain can be checked.
class FakeKeychain final : public platform::Keychain {
 public:
  platform::KeychainStatus write(std::string_view key, std::string_view secret) override;
  platform::KeychainRead read(std::string_view key) override;
  platform::KeychainStatus remove(std::string_view key) override;

  // While set, writes, reads and removes fail with this message.
  void failWith(std::optional<std::string> message) { failure_ = std::move(message); }
  // The next `count` reads fail with this message, as a keychain does that cannot be read for a
  // while; later ones answer.
  void failNextReadsWith(std::string message, int count) {
    readFailure_ = std::move(message);
    failingReads_ = count;
  }
  // While set, removes alone fail with this message.
  void failRemovesWith(std::optional<std::string> message) { removeFailure_ = std::move(message); }

  const std::map<std::string, std::string, std::less<>>& items() const { return items_; }
  int writeCount() const { return writes_; }

 private:
  std::map<std::string, std::string, std::less<>> items_;
  std::optional<std::string> failure_;
  std::optional<std::string> removeFailure_;
  std::string readFailure_;
  int failingReads_ = 0;
  int writes_ = 0;
};

}  // namespace zanfo::test_support
