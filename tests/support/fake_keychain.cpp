/*
 * Keeps secrets in a map and checks the failures set by the test before touching it, so a failed
 * call changes no item.
 */
#include "support/fake_keychain.h"

namespace zanfo::test_support {

platform::KeychainStatus FakeKeychain::write(std::string_view key, std::string_view secret) {
  // Counted before the failure check, so failed writes count too.
  ++writes_;
  if (failure_) return platform::KeychainStatus::failure(*failure_);
  items_.insert_or_assign(std::string(key), std::string(secret));
  return platform::KeychainStatus::success();
}

platform::KeychainRead FakeKeychain::read(std::string_view key) {
  if (failure_) return {std::nullopt, platform::KeychainStatus::failure(*failure_)};
  // A read already failed by failure_ does not use up one of these.
  if (failingReads_ > 0) {
    --failingReads_;
    return {std::nullopt, platform::KeychainStatus::failure(readFailure_)};
  }
  const auto found = items_.find(key);
  if (found == items_.end()) return {};
  return {found->second, platform::KeychainStatus::success()};
}

platform::KeychainStatus FakeKeychain::remove(std::string_view key) {
  if (failure_) return platform::KeychainStatus::failure(*failure_);
  if (removeFailure_) return platform::KeychainStatus::failure(*removeFailure_);
  // Removing a key that is not there succeeds as well.
  if (const auto found = items_.find(key); found != items_.end()) items_.erase(found);
  return platform::KeychainStatus::success();
}

}  // namespace zanfo::test_support
