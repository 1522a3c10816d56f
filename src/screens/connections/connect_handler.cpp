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

bool keychainCouldNotGiveItsString(const ConnectionLists& lists, std::size_t index) {
  return index < lists.keychainOnly.size() && lists.keychainOnly[index] &&
         lists.uris[index].empty();
}

bool keychainHoldsNoItemFor(const ConnectionLists& lists, std::size_t index) {
  return index < lists.keychainHoldsNoItem.size() && lists.keychainHoldsNoItem[index];
}

std::string connectUriOf(const ConnectCard& card) {
  const ConnectionLists& lists = *card.lists;
  if (!lists.uris[card.index].empty()) return lists.uris[card.index];
  return "mongodb://" + lists.hosts[card.index] + ":" + lists.ports[card.index];
}

void onConnectPressed(const ConnectCard& card) {
  const std::size_t i = card.index;
  const std::string& name = card.lists->names[i];
  if (keychainCouldNotGiveItsString(*card.lists, i)) {
    const std::string_view refusal = keychainRefusal(keychainHoldsNoItemFor(*card.lists, i));
    setStatus("Connection failed: " + std::string(refusal), true);
    return;
  }
  const std::string uri = connectUriOf(card);
  if (i < card.lists->secretsMissing.size() && card.lists->secretsMissing[i]) {
    const std::string_view refusal = secretsMissingRefusal(keychainHoldsNoItemFor(*card.lists, i));
    setStatus("Connection failed: " + std::string(refusal), true);
    return;
  }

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
    // The driver's message may quote the connection string or its password; neither shows.
    setStatus("Connection failed: " + maskedAbout(services::serviceState().lastConnectError, uri),
              true);
    return;
  }

  hideStatus();
  shell_state::ModuleState& state = shell_state::moduleState();
  state.connectedName = shownName(name, "Server");
  ui::setText(connectionWidgets().workspaceTitle, state.connectedName);
  rememberConnection(card.lists->ids[i], uri, state.connectedName);
  shell_state::showScreen(shell_state::ScreenIndex::Workspace);
  try {
    shell_state::loadDatabases();
  } catch (...) {
    return;
  }
  if (card.isHandset && !shell_state::moduleState().explorerVisible) shell_state::showExplorer();
}

}  // namespace zanfo::connections
