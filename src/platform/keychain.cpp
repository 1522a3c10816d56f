#include "platform/keychain.h"

#include <libsecret/secret.h>

#include <memory>

namespace zanfo::platform {
namespace {

// Items keep to this schema so that lookups by service and account find exactly them.
const SecretSchema* passwordSchema() {
  static const SecretSchema schema = [] {
    SecretSchema s{};
    s.name = "org.zanfo.GenericPassword";
    s.flags = SECRET_SCHEMA_NONE;
    s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[2] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  return &schema;
}

struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

// secret_password_free wipes the memory before freeing it.
struct SecretFree {
  void operator()(gchar* secret) const { secret_password_free(secret); }
};
using SecretPtr = std::unique_ptr<gchar, SecretFree>;

struct ItemListFree {
  void operator()(GList* items) const { g_list_free_full(items, g_object_unref); }
};
using ItemListPtr = std::unique_ptr<GList, ItemListFree>;

std::string describe(const char* doing, const GError* error) {
  std::string message = std::string("Keychain ") + doing + " failed";
  if (error != nullptr && error->message != nullptr && *error->message != '\0') {
    message += ": ";
    message += error->message;
  }
  return message;
}

// A lookup answers nothing, without an error, also for an item it could not unlock (a dismissed
// prompt): a search that unlocks nothing still lists such an item, so "no item" is said only
// where it lists none.
KeychainStatus confirmNoItem(const std::string& service, const std::string& account) {
  GError* raw = nullptr;
  ItemListPtr items(secret_password_search_sync(passwordSchema(), SECRET_SEARCH_NONE, nullptr, &raw,
                                                "service", service.c_str(), "account",
                                                account.c_str(), nullptr));
  ErrorPtr error(raw);
  if (error) return KeychainStatus::failure(describe("read", error.get()));
  if (items) return KeychainStatus::failure("Keychain read failed: the item is locked");
  return KeychainStatus::success();
}

}  // namespace

std::string connectionKeychainKey(std::string_view connectionId) {
  return "zanfo-conn-" + std::string(connectionId);
}

SecretServiceKeychain::SecretServiceKeychain(std::string service) : service_(std::move(service)) {}

KeychainStatus SecretServiceKeychain::write(std::string_view key, std::string_view secret) {
  // libsecret takes the secret as a C string; a NUL inside would silently cut it short.
  if (secret.find('\0') != std::string_view::npos) {
    return KeychainStatus::failure("Keychain write failed: the text holds a NUL character");
  }
  if (!g_utf8_validate(secret.data(), static_cast<gssize>(secret.size()), nullptr)) {
    return KeychainStatus::failure("Keychain write failed: the text is not valid UTF-8");
  }
  const std::string account(key);
  const std::string text(secret);
  const std::string label = service_ + ": " + account;
  GError* raw = nullptr;
  const gboolean stored = secret_password_store_sync(
      passwordSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), text.c_str(), nullptr, &raw,
      "service", service_.c_str(), "account", account.c_str(), nullptr);
  ErrorPtr error(raw);
  if (!stored || error) return KeychainStatus::failure(describe("write", error.get()));
  return KeychainStatus::success();
}

KeychainRead SecretServiceKeychain::read(std::string_view key) {
  const std::string account(key);
  GError* raw = nullptr;
  SecretPtr secret(secret_password_lookup_sync(passwordSchema(), nullptr, &raw, "service",
                                               service_.c_str(), "account", account.c_str(),
                                               nullptr));
  ErrorPtr error(raw);
  if (error) return {std::nullopt, KeychainStatus::failure(describe("read", error.get()))};
  if (secret) return {std::string(secret.get()), KeychainStatus::success()};
  return {std::nullopt, confirmNoItem(service_, account)};
}

KeychainStatus SecretServiceKeychain::remove(std::string_view key) {
  const std::string account(key);
  GError* raw = nullptr;
  // Answers false, without an error, when there was no item: that counts as removed.
  secret_password_clear_sync(passwordSchema(), nullptr, &raw, "service", service_.c_str(),
                             "account", account.c_str(), nullptr);
  ErrorPtr error(raw);
  if (error) return KeychainStatus::failure(describe("remove", error.get()));
  return KeychainStatus::success();
}

}  // namespace zanfo::platform
