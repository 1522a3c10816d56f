// The connection screens against the desktop's real Secret Service (the test session starts an
// unlocked keyring on a private D-Bus).
#include "data/connection_store/saved_connections.h"
#include "platform/keychain.h"
#include "screen_fixture.h"
#include "screens/connections/connection_form.h"
#include "screens/connections/connection_list.h"
#include "screens/connections/connection_widgets.h"
#include "screens/connections/load_connections.h"
#include "shell_state/module_state.h"
#include "support/ui_input.h"
#include "widget_probe.h"

namespace zanfo::connections {
namespace {

class RealKeychain : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    real_ = std::make_shared<platform::SecretServiceKeychain>();
    setConnectionKeychain(real_);
    startScreens();
  }
  std::shared_ptr<platform::SecretServiceKeychain> real_;
};

TEST_F(RealKeychain, SaveLoadAndRemoveKeepTheFullStringInTheKeychainOnly) {
  showNewConnectionForm();
  const ConnectionFormFields& f = connectionWidgets().formFields;
  test_support::typeInto(f.name, "Real");
  test_support::typeInto(f.host, "real.example");
  test_support::typeInto(f.username, "dave");
  test_support::typeInto(f.password, "kr!pt0n");
  test_support::pressButton(probe::withText(formBox(), "Save Connection"));
  ASSERT_FALSE(statusShown()) << statusText();

  const auto records = data::getAllConnections();
  ASSERT_EQ(records.size(), 1u);
  const std::string id = records[0].id;
  const std::string full = "mongodb://dave:kr%21pt0n@real.example:27017";
  EXPECT_EQ(records[0].connectionString, "mongodb://dave@real.example:27017");
  EXPECT_EQ(real_->read(platform::connectionKeychainKey(id)).text, full);
  loadConnections();
  EXPECT_EQ(shell_state::moduleState().connectionUris, std::vector<std::string>{full});

  onConfirmRemoveConnectionPressed(id);
  EXPECT_EQ(real_->read(platform::connectionKeychainKey(id)).text, std::nullopt);
  EXPECT_TRUE(data::getAllConnections().empty());
}

}  // namespace
}  // namespace zanfo::connections
