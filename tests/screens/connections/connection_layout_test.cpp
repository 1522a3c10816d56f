// Where the connection screens put their texts and buttons, measured on the laid-out widgets:
// "Remove" and "Connect" at the same place in every card, whatever the names and whether or not
// the confirmation shows; the form's "Save Connection" at the right end; wrapping texts.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <string>

#include "screen_fixture.h"
#include "screens/connections/connection_form.h"
#include "screens/connections/status_line.h"
#include "support/layout_check.h"
#include "support/ui_input.h"
#include "ui/ui.h"
#include "widget_probe.h"

namespace zanfo::connections {
namespace {

using test_support::layoutFaults;
using test_support::placeIn;
using test_support::settleLayout;

const std::string kLongUri =
    "mongodb://reporting-replica-01.internal.example.com:27017,reporting-replica-02.internal."
    "example.com:27017/analytics?replicaSet=rs-reporting&readPreference=secondaryPreferred&"
    "appName=zanfo";

class ConnectionLayoutTest : public ScreenFixture {
 protected:
  // The connections column in a window `width` wide, as the screen's body holds it.
  void showIn(int width) {
    window_ = ui::createWindow("test", width, 700);
    ui::setWindowBody(*window_, column_);
    window_->show();
    settleLayout();
  }
  void TearDown() override {
    window_.reset();  // and the column with it
    ScreenFixture::TearDown();
  }

  QRect placeOf(const ui::Widget& widget) const { return placeIn(*widget, *window_); }
  static ui::Widget buttonIn(const ui::Widget& card, const std::string& title) {
    for (const ui::Widget& widget : probe::allWithText(card, title)) {
      if (probe::isButton(widget)) return widget;
    }
    ADD_FAILURE() << "no " << title;
    return {};
  }

  std::unique_ptr<QWidget> window_;
};

TEST_F(ConnectionLayoutTest, RemoveAndConnectStandAtTheSamePlaceInEveryCard) {
  storeConnection("Local", "localhost", 27017, "");
  storeConnection("Reporting replica set of the analytics team, read only", "", 27017, kLongUri);
  storeConnection("", "db.example", 27018, "");
  startScreens();
  showIn(900);
  ASSERT_EQ(cards().size(), 3u);

  const QRect connect = placeOf(buttonIn(cards()[0], "Connect"));
  const QRect remove = placeOf(buttonIn(cards()[0], "Remove"));
  for (const ui::Widget& card : cards()) {
    EXPECT_EQ(placeOf(buttonIn(card, "Connect")).x(), connect.x());
    EXPECT_EQ(placeOf(buttonIn(card, "Remove")).x(), remove.x());
    // "Connect" ends the row at the card's right inset.
    EXPECT_EQ(placeOf(buttonIn(card, "Connect")).right(), placeOf(card).right() - 16);
  }
  // The long name and string give way, cut, inside the window.
  const ui::Widget longTitle =
      probe::withText(cards()[1], "Reporting replica set of the analytics team, read only");
  EXPECT_LT(placeOf(longTitle).right(), remove.x());
  const auto faults = layoutFaults(*window_);
  EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_F(ConnectionLayoutTest, TheConfirmationDoesNotMoveTheButtons) {
  storeConnection("Local", "localhost", 27017, "");
  storeConnection("Reporting", "", 27017, kLongUri);
  startScreens();
  showIn(900);
  const ui::Widget card = cards()[1];
  const QRect connect = placeOf(buttonIn(card, "Connect"));
  const QRect remove = placeOf(buttonIn(card, "Remove"));
  const int height = card->height();

  test_support::pressButton(buttonIn(card, "Remove"));
  settleLayout();
  EXPECT_TRUE(buttonIn(card, "Yes, delete")->isVisible());
  EXPECT_EQ(placeOf(buttonIn(card, "Connect")), connect);
  EXPECT_EQ(placeOf(buttonIn(card, "Remove")), remove);
  EXPECT_EQ(card->height(), height);
  const auto faults = layoutFaults(*window_);
  EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_F(ConnectionLayoutTest, HandsetCardsPutConnectAtTheRightEnd) {
  usePlatform(2);
  storeConnection("Local", "localhost", 27017, "");
  storeConnection("Reporting", "", 27017, kLongUri);
  startScreens();
  showIn(390);
  for (const ui::Widget& card : cards()) {
    EXPECT_EQ(placeOf(buttonIn(card, "Connect")).right(), placeOf(card).right() - 16);
    EXPECT_EQ(placeOf(buttonIn(card, "Remove")).x(), placeOf(card).x() + 16);
  }
  const auto faults = layoutFaults(*window_);
  EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_F(ConnectionLayoutTest, SaveConnectionStandsAtTheFormsRightEnd) {
  startScreens();
  showNewConnectionForm();
  showIn(900);
  const ui::Widget save = buttonIn(formBox(), "Save Connection");
  const ui::Widget cancel = buttonIn(formBox(), "Cancel");
  const ui::Widget formCard = ui::childrenOf(formBox()).front();
  EXPECT_EQ(placeOf(save).right(), placeOf(formCard).right() - 24);
  EXPECT_EQ(placeOf(cancel).x(), placeOf(formCard).x() + 24);
}

TEST_F(ConnectionLayoutTest, StatusAndWelcomeTextsWrapWithinTheWindow) {
  startScreens();
  std::string message = "Connection failed: No suitable servers found: ";
  for (int i = 0; i < 5; ++i)
    message +=
        "[connection timeout calling hello on 'node" + std::to_string(i) + ".example:27017'] ";
  setStatus(message + kLongUri, true);
  showIn(600);

  const QRect status = placeOf(statusLabel());
  EXPECT_LE(status.right(), window_->width() - 1);
  EXPECT_GE(status.height(), 3 * statusLabel()->fontMetrics().height());
  const ui::Widget welcomeLine = probe::withText(
      listBox(),
      "Connect to your MongoDB instance to browse databases, query collections, and manage "
      "documents.");
  EXPECT_LE(placeOf(welcomeLine).right(), window_->width() - 1);
  const auto faults = layoutFaults(*window_);
  EXPECT_TRUE(faults.empty()) << faults.front();
}

}  // namespace
}  // namespace zanfo::connections
