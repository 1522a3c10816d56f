#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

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
  std::vector<bool> keychainOnly;         // connectionKeychainOnly
  std::vector<bool> keychainHoldsNoItem;  // connectionKeychainHoldsNoItem
  std::vector<bool> secretsMissing;       // connectionSecretsMissing
};

// Whether the card's connection keeps its string in the keychain alone, which could not give it.
bool keychainCouldNotGiveItsString(const ConnectionLists& lists, std::size_t index);
// Whether, for such a connection, the keychain answered that it holds no item for it.
bool keychainHoldsNoItemFor(const ConnectionLists& lists, std::size_t index);

// What a card's "Connect" keeps from the moment its card is built.
struct ConnectCard {
  std::size_t index = 0;
  std::shared_ptr<const ConnectionLists> lists;
  ui::Widget title;  // the card's title, which shows the progress
  bool isHandset = false;
};

// The connection string a card connects with: its loaded one, else "mongodb://" + host + ":" +
// port (never for a string that lives in the keychain alone: see onConnectPressed).
std::string connectUriOf(const ConnectCard& card);

// Stores the last-connection keys that reconnecting at start-up reads. Outside the web build
// "lastConnUri" gets the string without its password; the full one stays in the keychain.
void rememberConnection(const std::string& id, const std::string& uri, const std::string& name);

// Connects with `uri` through services::mongoConnect, waiting in place, and hands the driver the
// string without the options it ignores (connectionStringForTheDriver), which it reads as it reads
// `uri` and in a time that does not grow with them. Connect and session restore connect so, once
// refusalToConnect lets `uri` through.
bool connectWith(const std::string& uri);

// "Connect": shows progress, connects (waiting in place), and on success remembers the
// connection, switches to the workspace and loads its databases; on failure shows
// "Connection failed: " and the message. A string that the driver refuses, would misread, or
// would send around its proxy fails at once with the words of refusalToConnect, before anything
// is sent; so does a connection whose string lives in the keychain alone when the keychain could
// not give it (kKeychainUnread, or kKeychainItemMissing where it holds no item for it), and one
// whose stored string lacks the secrets the keychain could not give, whatever it signs in with
// (secretsMissingRefusal).
void onConnectPressed(const ConnectCard& card);

}  // namespace zanfo::connections
