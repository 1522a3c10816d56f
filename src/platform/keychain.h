#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zanfo::platform {

// Every item of the application is a generic password of this service.
inline constexpr std::string_view kKeychainService = "zorva";

// The account (key) of a saved connection's item: "zanfo-conn-" followed by its id.
std::string connectionKeychainKey(std::string_view connectionId);

// Whether a keychain change took effect, and when not, why, in words a user can be shown.
// The message never holds the secret.
struct KeychainStatus {
  bool ok = true;
  std::string message;

  static KeychainStatus success() { return {}; }
  static KeychainStatus failure(std::string why) { return {false, std::move(why)}; }
};

// What a read found: the item's text; or no text with `status` ok: the keychain holds no item
// for the key; or no text with `status` failed: the keychain could not tell (unavailable, locked,
// refused), and why.
struct KeychainRead {
  std::optional<std::string> text;
  KeychainStatus status;
};

// Text items of the keychain, by key (the account). Implementations run synchronously on the
// calling thread and never throw.
class Keychain {
 public:
  virtual ~Keychain() = default;

  // Stores `secret` under `key`, replacing the item's text or adding the item.
  virtual KeychainStatus write(std::string_view key, std::string_view secret) = 0;

  // The item's text, or why there is none.
  virtual KeychainRead read(std::string_view key) = 0;

  // Removes the item; removing an item that does not exist succeeds.
  virtual KeychainStatus remove(std::string_view key) = 0;
};

// The desktop's Secret Service (GNOME Keyring, KWallet) through libsecret: generic-password
// items with the attributes "service" and "account", in the default collection.
class SecretServiceKeychain final : public Keychain {
 public:
  explicit SecretServiceKeychain(std::string service = std::string(kKeychainService));

  KeychainStatus write(std::string_view key, std::string_view secret) override;
  KeychainRead read(std::string_view key) override;
  KeychainStatus remove(std::string_view key) override;

 private:
  std::string service_;
};

}  // namespace zanfo::platform
