#include "screens/connections/connect_handler.h"

#include <optional>

#include "data/connection_store/app_state.h"
#include "screens/connections/connection_copies.h"
#include "screens/connections/connection_refusal.h"
#include "screens/connections/connection_widgets.h"
#include "screens/connections/driver_verdict.h"
#include "screens/connections/load_connections.h"
#include "screens/connections/secret_location.h"
#include "screens/connections/status_line.h"
#include "services/mongo_service.h"
#include "services/service_state.h"
#include "shell_state/module_state.h"
#include "shell_state/operations.h"
#include "ui/text.h"

namespace zanfo::connections {
namespace {

// What a name looks like on screen: a connection string in it shows no password.
std::string shownName(const std::string& name, const char* fallback) {
  return shownConnectionName(name.empty() ? std::string(fallback) : name);
}

bool markedAt(const std::vector<bool>& marks, std::size_t index) {
  return index < marks.size() && marks[index];
}

}  // namespace

void rememberConnection(const std::string& id, const std::string& uri, const std::string& name) {
  data::saveState("lastConnId", id);
  // Outside the web build the full string stays in the keychain only; reconnecting takes it
  // from there by "lastConnId".
  data::saveState("lastConnUri",
                  shell_state::moduleState().isWeb ? uri : storedConnectionString(uri));
  data::saveState("lastConnName", name);
}

bool connectWith(const std::string& uri) {
  return services::mongoConnect(uri, connectionStringForTheDriver(uri));
}

std::string cardAddressLine(const ConnectionLists& lists, std::size_t index) {
  return cardAddressLine(lists, index,
                         {lists.uris[index], markedAt(lists.keychainHoldsNoItem, index)});
}

std::string cardAddressLine(const ConnectionLists& lists, std::size_t index,
                            const FoundConnectionString& found) {
  if (!found.uri.empty()) return shownSavedConnectionString(found.uri);
  if (markedAt(lists.keychainOnly, index))
    return std::string(keychainCardLine(found.keychainHoldsNoItem));
  return lists.hosts[index] + ":" + lists.ports[index];
}

void onConnectPressed(const ConnectCard& card) {
  const ConnectionLists& lists = *card.lists;
  const std::size_t i = card.index;
  const std::string& name = lists.names[i];
  const StringToConnectWith now =
      stringToConnectWith(lists.ids[i], lists.storedUris[i], markedAt(lists.keychainOnly, i),
                          markedAt(lists.secretsInKeychainOnly, i));
  ui::setText(card.addressLine, cardAddressLine(lists, i, now.found));
  if (now.refusal) {
    setStatus("Connection failed: " + std::string(*now.refusal), true);
    return;
  }
  const std::string uri =
      now.found.uri.empty() ? "mongodb://" + lists.hosts[i] + ":" + lists.ports[i] : now.found.uri;

  // Said before anything is sent: the driver refuses the string, would misread it, or would
  // connect around the proxy it names.
  if (const std::optional<std::string> refusal = refusalToConnect(uri)) {
    setStatus("Connection failed: " + *refusal, true);
    return;
  }

  setStatus("Connecting...", false);
  ui::setText(card.title, shownConnectionName(name) + " \xE2\x80\x94 connecting...");

  bool connected = false;
  try {
    connected = connectWith(uri);
  } catch (...) {
    // A wait that ends in a failure instead of an answer stops here without a message.
    ui::setText(card.title, shownName(name, "Untitled"));
    return;
  }
  ui::setText(card.title, shownName(name, "Untitled"));

  if (!connected) {
    // The driver's and the server's words hold no secret of a string the driver reads; a quote
    // of the whole string shows as its card shows it.
    setStatus("Connection failed: " + maskedAbout(services::serviceState().lastConnectError, uri),
              true);
    return;
  }

  hideStatus();
  shell_state::ModuleState& state = shell_state::moduleState();
  state.connectedName = shownName(name, "Server");
  ui::setText(connectionWidgets().workspaceTitle, state.connectedName);
  rememberConnection(lists.ids[i], uri, state.connectedName);
  shell_state::showScreen(shell_state::ScreenIndex::Workspace);
  try {
    shell_state::loadDatabases();
  } catch (...) {
    return;
  }
  if (card.isHandset && !shell_state::moduleState().explorerVisible) shell_state::showExplorer();
}

}  // namespace zanfo::connections
