#include "app/startup.h"

#include <QApplication>
#include <clocale>

#include "app/about_screen.h"
#include "app/analytics_switch.h"
#include "app/app_window.h"
#include "app/connections_screen.h"
#include "app/module_setup.h"
#include "app/page_address_setting.h"
#include "app/prompt_exit.h"
#include "app/screen_switching.h"
#include "app/session_restore.h"
#include "app/shell_text.h"
#include "app/status_lines.h"
#include "app/system_queries.h"
#include "app/workspace_controls.h"
#include "app/workspace_layout.h"
#include "data/telemetry/telemetry.h"
#include "platform/mongo/driver_log.h"
#include "runtime/run_loop.h"
#include "screens/connections/connection_widgets.h"
#include "screens/connections/load_connections.h"
#include "screens/connections/status_line.h"
#include "screens/document_editor/document_editor_screen.h"
#include "screens/workspace/connection_mask.h"
#include "screens/workspace/workspace_operations.h"
#include "services/service_state.h"
#include "shell_state/operations.h"
#include "ui/buttons.h"
#include "ui/wait_guard.h"

namespace zanfo::app {
namespace {

// The flags, palette and fonts, every other value of the module state, and the first load of
// the saved connections, before any widget exists. Answers what the connection screen must say,
// once the status line exists, about a store that could not be read and about a web build that
// cannot reach its companion server.
std::string setUpModuleState(const StartupOptions& options) {
  shell_state::initModuleState(options.queries);
  // The driver's log lines may quote a connection string: where one quotes one, it shows as a
  // card shows it. No other word of them is masked: the driver is never handed a value it
  // ignores, never logs a secret it reads, and writes no line of a string it refuses or of a
  // question asked of it (askDriverToRead drops them).
  platform::setDriverLogMask([](std::span<const std::string_view> lines, std::string_view uri) {
    return workspace::shownDriverLines(lines, uri);
  });
  services::initServiceState(options.queries.platformId);
  const std::string unreachableServer =
      initServerLinkForPage(shell_state::moduleState().isWeb, options.pageAddress);
  connections::setConnectionKeychain(options.keychain);
  std::string unreadStore = connections::loadConnections();
  installShellOperations();
  workspace::installWorkspaceOperations();
  document_editor::installDocumentEditorOperations();
  if (unreadStore.empty() || unreachableServer.empty()) return unreadStore + unreachableServer;
  return unreadStore + "\n" + unreachableServer;
}

void buildScreens() {
  // Buttons show the keyboard focus in the accent, the same in both appearances.
  ui::setFocusColor(withAlpha(shell_state::moduleState().palette.accentColor));
  buildStatusLines();
  buildConnectionsScreen();
  buildResultsArea();
  buildWorkspaceControls();
  buildWorkspaceLayout();
  buildAboutProductBlock();
  buildAnalyticsSwitch();
  buildAboutLayout();
  buildConnectionsFooter();
}

}  // namespace

StartupOptions buildStartupOptions() {
  StartupOptions options;
  options.queries = buildSystemQueries();
  options.setUpModules = [] { setUpModules(); };
  options.keychain = std::make_shared<platform::SecretServiceKeychain>();
  options.showWindowBeforeRestore = true;
  options.pageAddress = pageAddressSetting();
  return options;
}

std::unique_ptr<QWidget> startUp(const StartupOptions& options) {
  // Making the application object gave the C library the environment's locale. Numbers are read
  // and written as JSON and the driver write them, with "." (strtod and printf follow
  // LC_NUMERIC: under a "," locale 1.5 would read as 1); texts keep the user's locale.
  std::setlocale(LC_NUMERIC, "C");
  if (options.setUpModules) options.setUpModules();
  const std::string startUpProblems = setUpModuleState(options);
  ui::installWaitGuard(endProgramDuringWait);
  buildScreens();
  if (!startUpProblems.empty()) connections::setStatus(startUpProblems, true);
  buildRootStack();
  std::unique_ptr<QWidget> window = createAppWindow(appWindowOptions());
  // Shown before the restore waits for its server, so "Reconnecting..." is seen and a close
  // ends the program at once.
  if (options.showWindowBeforeRestore) window->show();
  restoreSession();
  data::trackAppLaunch();
  return window;
}

void showApplication(QWidget& window) {
  window.show();
  runtime::startServiceTimer();
}

void runApplication(QWidget& window) {
  showApplication(window);
  QApplication::exec();
  // An open document's editor goes while the window and the application it lives in are there.
  shell_state::closeDocumentEditor();
  endClientsBeforeExit();
}

}  // namespace zanfo::app
