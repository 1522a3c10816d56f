#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "app/shell_widgets.h"
#include "support/fake_keychain.h"
#include "temp_dir.h"
#include "ui/widget.h"

namespace zanfo::app {

// The whole application started as main starts it, from the options main builds, on a private
// store, with a fake keychain and no usage events unless a test gives an endpoint. The window is
// built but not shown.
class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts (or starts again, as after a restart) for a platform constant and appearance.
  void start(int platformId = 4, int dark = 0, int deviceIdiom = 0);
  // Ends the running application as a quit would: window gone, client closed.
  void stop();

  // Saves a connection whose full string is in the keychain, as the form does; answers its id.
  std::string saveConnection(const std::string& name, const std::string& uri);
  // The application state a session of the connection "Local" leaves: the next start connects
  // with `uri` and shows db.coll.
  static void rememberLocalSession(const std::string& id, const std::string& uri,
                                   const std::string& db, const std::string& coll);
  // Saves "Local" for `uri`, remembers its session on shop.orders and starts again with the
  // window shown before the restore, as main starts: the restored query shows in a shown window.
  void restoreTheOrdersOf(const std::string& uri);

  static ShellWidgets& shell() { return shellWidgets(); }
  static bool shown(const ui::Widget& widget);

  testsupport::TempDir dir_;
  // Where "zanfo.db" lives; the private directory unless a test names another.
  std::filesystem::path storeDirectory_;
  // As main starts: the window shown before the session restore waits.
  bool showWindowBeforeRestore_ = false;
  std::shared_ptr<test_support::FakeKeychain> keychain_ =
      std::make_shared<test_support::FakeKeychain>();
  std::string telemetryEndpoint_;
  std::unique_ptr<QWidget> window_;
};

}  // namespace zanfo::app
