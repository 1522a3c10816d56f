#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/web_storage.h"
#include "screens/connections/connection_widgets.h"
#include "shell_state/operations.h"
#include "support/fake_keychain.h"
#include "temp_dir.h"
#include "ui/widget.h"

namespace zanfo::connections {

// The new-connection form's texts as a user types them; empty ones are left untyped.
struct FormInput {
  std::string name, host, port, username, password, connectionString;
};

// The connection screens on a private store, with a fake keychain and recording screen
// operations: the status line and both boxes stand in one column, as the shell places them.
class ScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override { usePlatform(4); }
  void TearDown() override;

  // Sets everything up anew for a platform constant (4 desktop, 2 a handset, 5 the web build).
  void usePlatform(int platformId, bool dark = false);

  // Saves a connection straight into the store (as an earlier run would have).
  std::string storeConnection(const std::string& name, const std::string& host, double port,
                              const std::string& connectionString);

  // Opens the form, types the non-empty texts as a user would and presses "Save Connection".
  void saveWith(const FormInput& input);

  // loadConnections() then renderConnectionList(), as start-up does.
  void startScreens();

  ui::Widget listBox() const;
  ui::Widget formBox() const;
  ui::Widget statusLabel() const;
  std::string statusText() const;
  bool statusShown() const;

  // Every card of the list view, in order.
  std::vector<ui::Widget> cards() const;

  testsupport::TempDir dir_;
  std::shared_ptr<platform::InMemoryStorage> webStorage_;
  std::shared_ptr<test_support::FakeKeychain> keychain_;
  ui::Widget column_;
  ui::Widget workspaceTitle_;

  // What the fake screen operations saw.
  std::vector<shell_state::ScreenIndex> shownScreens_;
  int loadDatabasesCalls_ = 0;
  int showExplorerCalls_ = 0;
};

}  // namespace zanfo::connections
