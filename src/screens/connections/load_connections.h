#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zanfo::connections {

// What a card shows in place of an address, and what Connect and session restore say, for a
// saved connection whose string lives in the keychain alone when the keychain cannot give it:
// its host and port were never the user's, so nothing connects there. The keychain either could
// not be read (unavailable, locked, refusing), which may pass, or answered that it holds no item
// for the connection (removed outside Zanfo), which does not.
inline constexpr std::string_view kKeychainUnreadCard =
    "Connection string in the system keychain, which could not be read";
inline constexpr std::string_view kKeychainUnread =
    "The connection string is kept in the system keychain, which could not be read: nothing was "
    "sent";
inline constexpr std::string_view kKeychainItemMissingCard =
    "Connection string missing from the system keychain";
inline constexpr std::string_view kKeychainItemMissing =
    "The connection string is kept in the system keychain, which holds no item for it: nothing "
    "was sent";

// The card's second line and the refusal's words for such a connection.
std::string_view keychainCardLine(bool keychainHoldsNoItem);
std::string_view keychainRefusal(bool keychainHoldsNoItem);

// Replaces the module state's five connection lists with new ones built from the store
// (newest first; records without an id left out), with "Untitled", "localhost" and "27017"
// for a missing name, host or port, and beside them connectionKeychainOnly,
// connectionKeychainHoldsNoItem, connectionSecretsInKeychainOnly and connectionStoredUris. A
// store that cannot be read gives five empty lists, and the answer is what the connection screen
// must say about it: "The saved connections could not be read: " with SQLite's reason and the
// file's path. Else the empty text.
std::string loadConnections();

// The connection string to connect with for a saved connection: the keychain item
// "zanfo-conn-" + id when it holds a text (outside the web build), else `storedUri`, the
// store's copy, which outside the web build has had its password removed; and whether the
// keychain answered that it holds no item (or an empty one) for the connection, false where it
// holds one or could not be read.
struct FoundConnectionString {
  std::string uri;
  bool keychainHoldsNoItem = false;
  bool fromKeychain = false;  // `uri` is the keychain's item
};
FoundConnectionString findConnectionString(const std::string& id, const std::string& storedUri);

// What Connect and session restore connect with: a saved connection's string as the keychain gives
// it when they connect, so that a keychain that could not be read before and can now gives it at
// once. `storedUri` is the copy kept outside the keychain; `keychainOnly` and
// `secretsInKeychainOnly` say that the string lives in the keychain alone, or that its stored copy
// lacks secrets that only the keychain keeps (connectionKeychainOnly,
// connectionSecretsInKeychainOnly).
struct StringToConnectWith {
  // The keychain's item, else `storedUri` (nothing for a string kept in the keychain alone).
  FoundConnectionString found;
  // Where the keychain gives no item: keychainRefusal's words for a string kept there alone,
  // secretsMissingRefusal's for a stored copy that lacks secrets; nothing is sent then.
  std::optional<std::string_view> refusal;
};
StringToConnectWith stringToConnectWith(const std::string& id, const std::string& storedUri,
                                        bool keychainOnly, bool secretsInKeychainOnly);

// Whether the saved connection `id`, as the lists were last loaded, keeps its string in the
// keychain alone.
bool keepsItsStringInTheKeychainOnly(const std::string& id);

// Whether the saved connection `id`, as the lists were last loaded, keeps secrets in the keychain
// that its stored string lacks.
bool keepsSecretsInTheKeychainOnly(const std::string& id);

}  // namespace zanfo::connections
