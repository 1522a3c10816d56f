#include "support/fake_keychain.h"

namespace zanfo::test_support {

platform::KeychainStatus FakeKeychain::write(std::string_view key, std::string_view secret) {
  ++writes_;
  if (failure_) return platform::KeychainStatus::failure(*failure_);
  items_.insert_or_assign(std::string(key), std::string(secret));
  return platform::KeychainStatus::success();
}

std::optional<std::string> FakeKeychain::read(std::string_view key) {
  if (failure_) return std::nullopt;
  const auto found = items_.find(key);
  if (found == items_.end()) return std::nullopt;
  return found->second;
}

platform::KeychainStatus FakeKeychain::remove(std::string_view key) {
  if (failure_) return platform::KeychainStatus::failure(*failure_);
  if (const auto found = items_.find(key); found != items_.end()) items_.erase(found);
  return platform::KeychainStatus::success();
}

}  // namespace zanfo::test_support
