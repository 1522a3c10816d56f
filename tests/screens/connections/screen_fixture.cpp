/*
 * Runs the connection screens inside a test, with store settings that point into a temporary
 * directory, in-memory web storage and a fake keychain. Set-up goes through usePlatform(), which
 * resets the shared service and module state, builds the widgets and swaps in screen operations
 * that record their calls. The helpers then fill the store or drive the form, and read results
 * back from the shared widgets. TearDown() unhooks the global state again.
 */
#include "screen_fixture.h"

#include "data/connection_store/saved_connections.h"
#include "data/connection_store/store_database.h"
#include "screens/connections/connection_form.h"
#include "screens/connections/connection_list.h"
#include "screens/connections/connection_widgets.h"
#include "screens/connections/load_connections.h"
#include "screens/connections/status_line.h"
#include "services/service_state.h"
#include "services/status.h"
#include "shell_state/module_state.h"
#include "support/ui_input.h"
#include "ui/sizing.h"
#include "ui/stacks.h"
#include "ui/text.h"
#include "widget_probe.h"

namespace zanfo::connections {

// SetUp() has already run this once when a test calls it for another platform, so it has to
// replace what the earlier call left. The directory stays the same between calls, while the web
// storage and keychain are new objects.
void ScreenFixture::usePlatform(int platformId, bool dark) {
  webStorage_ = std::make_shared<platform::InMemoryStorage>();
  data::resetConnectionStore(data::StoreSettings{platformId, dir_.path() / "data", webStorage_});
  shell_state::initModuleState(
      shell_state::SystemQueries{platformId, [] { return 0; }, [dark] { return dark ? 1 : 0; }});
  services::resetServiceState();
  services::initServiceState(platformId);
  services::resetStatus();

  keychain_ = std::make_shared<test_support::FakeKeychain>();
  setConnectionKeychain(keychain_);

  // On a repeated call this frees the previous widgets before new ones are built; deleting a null
  // pointer does nothing.
  delete column_.data();
  delete workspaceTitle_.data();
  buildConnectionWidgets();
  installStatusLine();
  workspaceTitle_ = ui::label("Connected");
  connectionWidgets().workspaceTitle = workspaceTitle_;
  column_ = ui::verticalStack(16);
  ui::addChild(column_, statusLabel());
  ui::addChild(column_, listBox());
  ui::addChild(column_, formBox());
  ui::matchParentWidth(listBox());
  ui::matchParentWidth(formBox());

  shownScreens_.clear();
  loadDatabasesCalls_ = showExplorerCalls_ = 0;
  shell_state::Operations& ops = shell_state::operations();
  // Clearing first leaves the operations not set below empty, rather than carried over from an
  // earlier set-up.
  ops = {};
  ops.showScreen = [this](shell_state::ScreenIndex index) { shownScreens_.push_back(index); };
  ops.loadDatabases = [this] { ++loadDatabasesCalls_; };
  ops.showExplorer = [this] {
    ++showExplorerCalls_;
    // Code that reads the flag afterwards sees the explorer as open, although only a counter ran.
    shell_state::moduleState().explorerVisible = true;
  };
}

void ScreenFixture::TearDown() {
  // These lambdas capture this fixture, which gtest destroys after each test, so they must not
  // stay behind in the global.
  shell_state::operations() = {};
  setConnectionKeychain(nullptr);
  services::resetStatus();
  services::resetServiceState();
  delete column_.data();
  delete workspaceTitle_.data();
  connectionWidgets() = {};
  test_support::deleteDroppedWidgets();
}

std::string ScreenFixture::storeConnection(const std::string& name, const std::string& host,
                                           double port, const std::string& connectionString) {
  data::NewConnectionInput input;
  input.name = name;
  input.host = host;
  input.port = port;
  input.connectionString = connectionString;
  const auto created = data::createConnection(input);
  // A failed expectation doesn't stop the test; the caller then gets an empty id.
  EXPECT_TRUE(created.has_value());
  return created ? created->id : std::string();
}

void ScreenFixture::saveWith(const FormInput& input) {
  showNewConnectionForm();
  const ConnectionFormFields& f = connectionWidgets().formFields;
  const std::pair<ui::Widget, std::string> typed[] = {
      {f.name, input.name},         {f.host, input.host},
      {f.port, input.port},         {f.username, input.username},
      {f.password, input.password}, {f.connectionString, input.connectionString}};
  for (const auto& [field, text] : typed) {
    if (!text.empty()) test_support::typeInto(field, text);
  }
  test_support::pressButton(probe::withText(formBox(), "Save Connection"));
  test_support::deleteDroppedWidgets();
}

void ScreenFixture::startScreens() {
  loadConnections();
  renderConnectionList();
}

ui::Widget ScreenFixture::listBox() const {
  return connectionWidgets().connectionListBox;
}
ui::Widget ScreenFixture::formBox() const {
  return connectionWidgets().connectionFormBox;
}
ui::Widget ScreenFixture::statusLabel() const {
  return connectionWidgets().statusLabel;
}
std::string ScreenFixture::statusText() const {
  return ui::textOf(statusLabel());
}
bool ScreenFixture::statusShown() const {
  return !ui::isHidden(statusLabel());
}

std::vector<ui::Widget> ScreenFixture::cards() const {
  std::vector<ui::Widget> children = ui::childrenOf(listBox());
  // The heading first and the "+ New Connection" button last; the cards between.
  if (children.size() < 2) return {};
  // With five children this gives those at indexes 1 to 3, and with exactly two an empty list.
  // Below two, begin() + 1 would lie past end() - 1, hence the early return.
  return {children.begin() + 1, children.end() - 1};
}

}  // namespace zanfo::connections
