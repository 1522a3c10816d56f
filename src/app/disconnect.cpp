#include "app/disconnect.h"

#include "app/screen_switching.h"
#include "app/shell_widgets.h"
#include "data/connection_store/app_state.h"
#include "screens/connections/connection_list.h"
#include "services/given_up_steps.h"
#include "services/service_state.h"
#include "services/status.h"
#include "shell_state/module_state.h"
#include "shell_state/operations.h"
#include "ui/focus_handover.h"
#include "ui/sizing.h"
#include "ui/stacks.h"
#include "ui/text.h"

namespace zanfo::app {
namespace {

void closeClient() {
  services::ServiceState& services = services::serviceState();
  if (!services.mongoClient) return;
  try {
    services.mongoClient->close();
  } catch (...) {
    // A close that fails still ends the connection on our side.
  }
  services.mongoClient = nullptr;
}

// What the workspace showed of the old server: the result cards (whose buttons would act on
// the next server with this one's identifiers) and the document editor panel.
void dropServerContent() {
  const ShellWidgets& shell = shellWidgets();
  const shell_state::ModuleState& state = shell_state::moduleState();
  ui::removeAllChildren(shell.resultsList);
  ui::setText(shell.queryTargetLabel, "");
  ui::setHidden(shell.queryTargetLabel, true);
  shell_state::closeDocumentEditor();
  ui::removeAllChildren(shell.documentEditorPanel);
  ui::setHidden(shell.documentEditorPanel, true);
  // On a handset an explorer that is shown keeps the body to itself.
  if (!(state.isHandset && state.explorerVisible)) ui::setHidden(shell.contentPane, false);
}

}  // namespace

void onDisconnectPressed() {
  // A save or a delete that this Disconnect gave up has said so on the workspace; the list it
  // lands on says it too. After Cancel the workspace stays, with the words.
  const std::optional<std::string> givenUp = services::takeGivenUpWords();
  // The open document goes with the server; its edits only when the user says so.
  if (!shell_state::confirmDiscardChanges()) return;
  closeClient();

  shell_state::ModuleState& state = shell_state::moduleState();
  state.databases = {};
  state.expandedDatabaseIndex = -1;
  state.collectionDbIndexes = {};
  state.collectionNames = {};
  state.emptyCollectionListings = {};
  shell_state::renderExplorer();
  dropServerContent();

  for (const char* key : {"lastConnId", "lastConnUri", "lastConnName", "lastDb", "lastColl"}) {
    data::saveState(key, "");
  }
  // The focus goes with the workspace; left to Qt, it would pass on to a card's "Remove".
  ui::dropFocusFrom(shellWidgets().workspaceScreen);
  showScreenNumber(0);
  if (givenUp) services::setStatus(*givenUp, true);
  connections::focusFirstConnectInView();
}

}  // namespace zanfo::app
