#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "screens/connections/load_connections.h"
#include "ui/widget.h"

namespace zanfo::connections {

// The five connection lists as they were when the connection list was built; the cards of one
// build share them.
struct ConnectionLists {
  std::vector<std::string> ids;
  std::vector<std::string> names;
  std::vector<std::string> hosts;
  std::vector<std::string> ports;
  std::vector<std::string> uris;
  std::vector<bool> keychainOnly;           // connectionKeychainOnly
  std::vector<bool> keychainHoldsNoItem;    // connectionKeychainHoldsNoItem
  std::vector<bool> secretsInKeychainOnly;  // connectionSecretsInKeychainOnly
  std::vector<std::string> storedUris;      // connectionStoredUris
};

// The line under a card's title: the card's string as `found` gives it (its keychain item or its
// stored copy) shown masked, else its host and port; for a string kept in the keychain alone that
// the keychain does not give, words that say why (keychainCardLine). Without `found`, as the lists
// were loaded.
std::string cardAddressLine(const ConnectionLists& lists, std::size_t index);
std::string cardAddressLine(const ConnectionLists& lists, std::size_t index,
                            const FoundConnectionString& found);

// What a card's "Connect" keeps from the moment its card is built.
struct ConnectCard {
  std::size_t index = 0;
  std::shared_ptr<const ConnectionLists> lists;
  ui::Widget title;        // the card's title, which shows the progress
  ui::Widget addressLine;  // the line under it, drawn again from what Connect reads
  bool isHandset = false;
};

// Stores the last-connection keys that reconnecting at start-up reads. Outside the web build
// "lastConnUri" gets the string without its password; the full one stays in the keychain.
void rememberConnection(const std::string& id, const std::string& uri, const std::string& name);

// Connects with `uri` through services::mongoConnect, waiting in place, and hands the driver the
// string without the options it ignores (connectionStringForTheDriver), which it reads as it reads
// `uri` and in a time that does not grow with them. Connect and session restore connect so, once
// refusalToConnect lets `uri` through.
bool connectWith(const std::string& uri);

// "Connect": reads the card's string from the keychain (stringToConnectWith), so that a keychain
// that could not be read when the list was loaded and can now serves, and draws the card's address
// line from what it read; then shows progress, connects (waiting in place), and on success
// remembers the connection, switches to the workspace and loads its databases; on failure shows
// "Connection failed: " and the message. A connection whose string lives in the keychain alone
// when the keychain does not give it (kKeychainUnread, or kKeychainItemMissing where it holds no
// item for it), and one whose stored string lacks the secrets the keychain does not give, whatever
// it signs in with (secretsMissingRefusal), fail at once, before anything is sent; so does a
// string that the driver refuses, would misread, or would send around its proxy, with the words
// of refusalToConnect. Without a string, the card connects with "mongodb://" + host + ":" + port.
void onConnectPressed(const ConnectCard& card);

}  // namespace zanfo::connections
