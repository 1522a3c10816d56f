#include "shell_fixture.h"

#include "app/module_setup.h"
#include "app/startup.h"
#include "data/connection_store/app_state.h"
#include "data/connection_store/saved_connections.h"
#include "data/connection_store/store_database.h"
#include "data/telemetry/telemetry.h"
#include "editor/zorva/editor_module_state.h"
#include "editor/zorva/native_editor_ffi.h"
#include "platform/keychain.h"
#include "runtime/run_loop.h"
#include "runtime/run_loop_interval_timers.h"
#include "services/service_state.h"
#include "services/status.h"
#include "shell_state/operations.h"
#include "support/ui_input.h"
#include "ui/sizing.h"

namespace zanfo::app {

void ShellFixture::SetUp() {
  runtime::resetRunLoop();
  test_support::failOnQuestions();
  services::resetStatus();
}

void ShellFixture::TearDown() {
  stop();
  runtime::resetRunLoop();
  services::resetStatus();
}

void ShellFixture::start(int platformId, int dark, int deviceIdiom) {
  stop();
  // As main builds them (the environment's launch settings included), with the test's platform,
  // appearance, store, telemetry and keychain.
  StartupOptions options = buildStartupOptions();
  options.queries = {platformId, [deviceIdiom] { return deviceIdiom; }, [dark] { return dark; }};
  options.setUpModules = [this, platformId] {
    setUpEditorModules();
    // A fresh poll loop on the fresh run loop's timers.
    editor::zorva::resetZorvaEditorComponent(std::make_shared<editor::zorva::NativeEditorFFI>(),
                                             runtime::runLoopIntervalTimers());
    data::resetConnectionStore(
        {platformId, storeDirectory_.empty() ? dir_.path() : storeDirectory_, nullptr});
    data::resetTelemetry(telemetryEndpoint_, platformId);
  };
  options.keychain = keychain_;
  options.showWindowBeforeRestore = showWindowBeforeRestore_;
  window_ = startUp(options);
}

std::string ShellFixture::saveConnection(const std::string& name, const std::string& uri) {
  const auto created = data::createConnection({name, "127.0.0.1", 1, uri});
  EXPECT_TRUE(created.has_value());
  if (!created) return {};
  keychain_->write(platform::connectionKeychainKey(created->id), uri);
  return created->id;
}

void ShellFixture::rememberLocalSession(const std::string& id, const std::string& uri,
                                        const std::string& db, const std::string& coll) {
  data::saveState("lastConnId", id);
  data::saveState("lastConnUri", uri);
  data::saveState("lastConnName", "Local");
  data::saveState("lastDb", db);
  data::saveState("lastColl", coll);
}

void ShellFixture::restoreTheOrdersOf(const std::string& uri) {
  start();
  const std::string id = saveConnection("Local", uri);
  rememberLocalSession(id, uri, "shop", "orders");
  showWindowBeforeRestore_ = true;
  start();
}

void ShellFixture::stop() {
  shell_state::closeDocumentEditor();  // its editor would outlive the window
  window_.reset();
  services::resetServiceState();
  shell_state::operations() = {};
  test_support::deleteDroppedWidgets();
}

bool ShellFixture::shown(const ui::Widget& widget) {
  return widget && !ui::isHidden(widget);
}

}  // namespace zanfo::app
