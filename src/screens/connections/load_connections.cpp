/*
 * Loads the saved connections into parallel lists of the module state, and finds each one's full
 * connection string: the keychain's where it gives one, else the stored copy. loadConnections
 * replaces the lists, and the lookups by id read their marks, so they answer false for a
 * connection that is not loaded. stringToConnectWith asks the keychain afresh for a single
 * connection and adds a refusal where the stored copy may not stand in.
 */
#include "screens/connections/load_connections.h"

#include <vector>

#include "data/connection_store/saved_connections.h"
#include "screens/connections/connection_refusal.h"
#include "screens/connections/connection_widgets.h"
#include "shell_state/module_state.h"

namespace zanfo::connections {
namespace {

// A port of 0 counts as none and becomes 27017, MongoDB's default; any other number is written as
// it is.
std::string portText(std::int64_t port) {
  return port == 0 ? std::string("27017") : std::to_string(port);
}

std::string orDefault(const std::string& text, const char* fallback) {
  return text.empty() ? std::string(fallback) : text;
}

// Whether the loaded connection `id` has its entry set in `marks`.
bool markedFor(const std::string& id, const std::vector<bool>& marks) {
  const shell_state::ModuleState& state = shell_state::moduleState();
  // Marks belong to ids by position; the second bound keeps the index inside a shorter list of
  // marks.
  for (std::size_t i = 0; i < state.connectionIds.size() && i < marks.size(); ++i) {
    if (state.connectionIds[i] == id && marks[i]) return true;
  }
  return false;
}

}  // namespace

std::string_view keychainCardLine(bool keychainHoldsNoItem) {
  return keychainHoldsNoItem ? kKeychainItemMissingCard : kKeychainUnreadCard;
}

std::string_view keychainRefusal(bool keychainHoldsNoItem) {
  return keychainHoldsNoItem ? kKeychainItemMissing : kKeychainUnread;
}

// The second value is true only where the read succeeded but gave no text. No keychain, a failed
// read or an exception leaves it false, so that the user is told of an unread keychain and not of
// a missing item.
FoundConnectionString findConnectionString(const std::string& id, const std::string& storedUri) {
  if (shell_state::moduleState().isWeb || id.empty()) return {storedUri, false};
  platform::Keychain* keychain = connectionKeychain();
  if (keychain == nullptr) return {storedUri, false};
  try {
    const platform::KeychainRead item = keychain->read(platform::connectionKeychainKey(id));
    if (item.text && !item.text->empty()) return {*item.text, false, true};
    // An empty item gives no string either: to the user it is as missing as no item.
    return {storedUri, item.status.ok};
  } catch (...) {
    // A keychain that cannot be read leaves the stored copy.
  }
  return {storedUri, false};
}

StringToConnectWith stringToConnectWith(const std::string& id, const std::string& storedUri,
                                        bool keychainOnly, bool secretsInKeychainOnly) {
  // With keychainOnly the stored text is withheld, so an empty string afterwards means that the
  // keychain gave nothing.
  StringToConnectWith answer{findConnectionString(id, keychainOnly ? std::string() : storedUri),
                             std::nullopt};
  const FoundConnectionString& found = answer.found;
  if (keychainOnly && found.uri.empty()) {
    answer.refusal = keychainRefusal(found.keychainHoldsNoItem);
  } else if (secretsInKeychainOnly && !found.fromKeychain) {
    // found.uri can still hold the stored copy here, so a caller has to look at the refusal before
    // using it.
    answer.refusal = secretsMissingRefusal(found.keychainHoldsNoItem);
  }
  return answer;
}

bool keepsItsStringInTheKeychainOnly(const std::string& id) {
  return markedFor(id, shell_state::moduleState().connectionKeychainOnly);
}

bool keepsSecretsInTheKeychainOnly(const std::string& id) {
  return markedFor(id, shell_state::moduleState().connectionSecretsInKeychainOnly);
}

std::string loadConnections() {
  data::ConnectionsRead read;
  try {
    read = data::readAllConnections();
  } catch (...) {
    read = {};
  }
  const std::vector<data::SavedConnection>& records = read.connections;

  const bool isWeb = shell_state::moduleState().isWeb;
  std::vector<std::string> ids, names, hosts, ports, uris, storedUris;
  std::vector<bool> keychainOnly, keychainHoldsNoItem, secretsInKeychainOnly;
  for (const data::SavedConnection& record : records) {
    // Skipped before the first push, so that one index means the same connection in all nine
    // lists.
    if (record.id.empty()) continue;
    ids.push_back(record.id);
    names.push_back(orDefault(record.name, "Untitled"));
    hosts.push_back(orDefault(record.host, "localhost"));
    ports.push_back(portText(record.port));
    FoundConnectionString found = findConnectionString(record.id, record.connectionString);
    uris.push_back(std::move(found.uri));
    storedUris.push_back(record.connectionString);
    // findConnectionString asks no keychain in the web build, so neither mark is set there.
    keychainOnly.push_back(!isWeb && data::connectionStringInKeychainOnly(record));
    keychainHoldsNoItem.push_back(found.keychainHoldsNoItem);
    secretsInKeychainOnly.push_back(!isWeb && data::secretsInKeychainOnly(record));
  }

  // The state changes only after the loop, all lists together. This happens also when read.failure
  // is set: the records that came with it are loaded, and the failure goes back as the message.
  shell_state::ModuleState& state = shell_state::moduleState();
  state.connectionIds = std::move(ids);
  state.connectionNames = std::move(names);
  state.connectionHosts = std::move(hosts);
  state.connectionPorts = std::move(ports);
  state.connectionUris = std::move(uris);
  state.connectionKeychainOnly = std::move(keychainOnly);
  state.connectionKeychainHoldsNoItem = std::move(keychainHoldsNoItem);
  state.connectionSecretsInKeychainOnly = std::move(secretsInKeychainOnly);
  state.connectionStoredUris = std::move(storedUris);
  if (read.failure.empty()) return {};
  return "The saved connections could not be read: " + read.failure;
}

}  // namespace zanfo::connections
