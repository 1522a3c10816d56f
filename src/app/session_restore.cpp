#include "app/session_restore.h"

#include <exception>
#include <optional>
#include <string>

#include "app/explorer_visibility.h"
#include "app/screen_switching.h"
#include "app/shell_widgets.h"
#include "data/connection_store/app_state.h"
#include "runtime/run_loop.h"
#include "screens/connections/connect_handler.h"
#include "screens/connections/connection_refusal.h"
#include "screens/connections/load_connections.h"
#include "screens/connections/secret_location.h"
#include "screens/connections/status_line.h"
#include "services/service_state.h"
#include "shell_state/module_state.h"
#include "shell_state/operations.h"
#include "ui/text.h"

namespace zanfo::app {
namespace {

// A failure message may quote the connection string or its password; neither shows.
void showReconnectFailure(const std::string& message, const std::string& uri) {
  connections::setStatus("Reconnect failed: " + connections::maskedAbout(message, uri), true);
}

// Answers whether the client is connected; every way of failing has replaced "Reconnecting..."
// by the time it returns false.
bool reconnect(const std::string& uri) {
  // Told before anything is sent, as Connect tells it: the driver refuses the string, would
  // misread it, or would connect around the proxy it names.
  if (const std::optional<std::string> refusal = connections::refusalToConnect(uri)) {
    connections::setStatus("Reconnect failed: " + *refusal, true);  // holds nothing of a secret
    return false;
  }
  bool connected = false;
  try {
    connected = connections::connectWith(uri);
  } catch (const runtime::WaitAbandoned&) {
    throw;  // the user gave the wait up: no failure to tell
  } catch (const std::exception& failure) {
    showReconnectFailure(failure.what(), uri);
    return false;
  } catch (...) {
    showReconnectFailure("unknown error", uri);
    return false;
  }
  if (connected) return true;
  const std::string& message = services::serviceState().lastConnectError;
  if (message.empty()) {
    connections::hideStatus();
  } else {
    showReconnectFailure(message, uri);
  }
  return false;
}

void openWorkspace(const std::string& name) {
  shell_state::ModuleState& state = shell_state::moduleState();
  const ShellWidgets& shell = shellWidgets();
  connections::hideStatus();
  state.connectedName = name;
  ui::setText(shell.workspaceTitle, state.connectedName);
  showScreenNumber(1);

  shell_state::loadDatabases();
  if (state.isHandset && !state.explorerVisible) showExplorerPane();

  const std::string db = data::getState("lastDb");
  const std::string coll = data::getState("lastColl");
  if (db.empty() || coll.empty()) return;
  state.currentDatabase = db;
  state.currentCollection = coll;
  state.queryDatabaseText = db;
  state.queryCollectionText = coll;
  ui::setText(shell.databaseField, db);
  ui::setText(shell.collectionField, coll);
  shell_state::runQuery(db, coll, "{}");
  // Rendering the results brings the content pane back; on a handset they wait behind the
  // explorer, which the restore opened.
  if (state.isHandset && state.explorerVisible) showExplorerPane();
}

}  // namespace

void restoreSession() {
  try {
    const std::string storedUri = data::getState("lastConnUri");
    const std::string id = data::getState("lastConnId");
    const std::string name = data::getState("lastConnName");
    // A connection whose string lives in the keychain alone leaves no copy of it behind, and
    // takes none: without its keychain item there is nothing to reconnect with.
    const bool keychainOnly = connections::keepsItsStringInTheKeychainOnly(id);
    if (storedUri.empty() && !keychainOnly) return;

    connections::setStatus("Reconnecting...", false);
    // Read from the keychain now, as Connect reads it. Without the secrets only the keychain
    // kept, the stored copy is not what the user wrote.
    const connections::StringToConnectWith now = connections::stringToConnectWith(
        id, storedUri, keychainOnly, connections::keepsSecretsInTheKeychainOnly(id));
    if (now.refusal) {
      connections::setStatus("Reconnect failed: " + std::string(*now.refusal), true);
      return;
    }
    if (!reconnect(now.found.uri)) return;
    openWorkspace(name);
  } catch (...) {
    // A failure after the reconnect ends the restore where it happened; start-up goes on.
  }
}

}  // namespace zanfo::app
