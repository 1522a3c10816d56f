#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "shell_fixture.h"
#include "shell_state/module_state.h"
#include "support/ui_input.h"
#include "ui/stacks.h"
#include "ui/text.h"
#include "widget_probe.h"

namespace zanfo::app {
namespace {

namespace probe = connections::probe;

class ConnectionsScreenTest : public ShellFixture {};

struct HeaderCase {
  const char* platform;
  int platformId;
  int idiom;
  int logo;
  double nameSize;
  double taglineSize;
  std::vector<int> headerInsets;
  std::vector<int> bodyInsets;
};

TEST_F(ConnectionsScreenTest, HeaderAndBodyFollowThePlatform) {
  const HeaderCase cases[] = {
      {"linux", 4, 0, 56, 38, 16, {44, 380, 36, 380}, {28, 60, 32, 60}},
      {"web", 5, 0, 56, 38, 16, {44, 380, 36, 380}, {28, 60, 32, 60}},
      {"ios tablet", 1, 1, 56, 38, 16, {60, 120, 36, 120}, {28, 60, 32, 60}},
      {"ios handset", 1, 0, 40, 28, 14, {60, 24, 28, 24}, {20, 16, 32, 16}},
      {"android", 2, 1, 40, 28, 14, {60, 24, 28, 24}, {20, 16, 32, 16}},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.platform);
    start(c.platformId, 0, c.idiom);
    const ShellWidgets& s = shell();
    EXPECT_EQ(s.connectionsLogoImage->minimumWidth(), c.logo);
    EXPECT_EQ(s.connectionsLogoImage->maximumHeight(), c.logo);
    EXPECT_DOUBLE_EQ(s.connectionsNameText->font().pointSizeF(), c.nameSize);
    EXPECT_DOUBLE_EQ(s.connectionsTaglineText->font().pointSizeF(), c.taglineSize);
    EXPECT_EQ(probe::insets(s.connectionsHeader), c.headerInsets);
    // The top inset is the look's, or more where the status line laid over it needs the room
    // of its most lines.
    const std::vector<int> body = probe::insets(s.connectionsBody).value_or(std::vector<int>{});
    ASSERT_EQ(body.size(), 4u);
    EXPECT_GE(body[0], c.bodyInsets[0]);
    EXPECT_EQ(std::vector<int>(body.begin() + 1, body.end()),
              std::vector<int>(c.bodyInsets.begin() + 1, c.bodyInsets.end()));
  }
}

// The status line stands over the room above the body's boxes, with no room of its own in it.
TEST_F(ConnectionsScreenTest, BodyHoldsListFormAndFooterInOrderUnderTheStatusLine) {
  for (const int platformId : {4, 5}) {
    SCOPED_TRACE(platformId);
    start(platformId);
    const ShellWidgets& s = shell();
    EXPECT_EQ(s.statusLabel->parentWidget(), s.connectionsContent.data());
    std::vector<ui::Widget> expected = {s.connectionListBox, s.connectionFormBox};
    if (platformId == 5) expected.push_back(s.serverStatusLabel);
    expected.push_back(s.connectionsFooterRow);
    EXPECT_EQ(ui::childrenOf(s.connectionsBody), expected);
    EXPECT_EQ(ui::childrenOf(s.connectionsContent),
              (std::vector<ui::Widget>{s.connectionsHeader, s.connectionsBody}));

    const auto footer = ui::childrenOf(s.connectionsFooterRow);
    ASSERT_EQ(footer.size(), 3u);
    EXPECT_TRUE(probe::isSpacer(footer[0]));
    EXPECT_EQ(footer[1], s.connectionsAboutButton);
    EXPECT_TRUE(probe::isSpacer(footer[2]));
    EXPECT_TRUE(probe::isBorderless(s.connectionsAboutButton));
  }
  EXPECT_EQ(ui::textOf(shell().serverStatusLabel),
            "Server unavailable \xE2\x80\x94 run zanfo-serve");
  EXPECT_EQ(probe::textColor(shell().serverStatusLabel), probe::rgba(0.91, 0.341, 0.165));
}

TEST_F(ConnectionsScreenTest, OnlyTheWebBuildHasAServerStatusLine) {
  start(4);
  EXPECT_FALSE(shell().serverStatusLabel);
  EXPECT_FALSE(shell().serverStatusCallback);

  start(5);
  ASSERT_TRUE(shell().serverStatusCallback);
  shell().serverStatusCallback(true);
  EXPECT_EQ(ui::textOf(shell().serverStatusLabel), "Connected to Zanfo Server");
  EXPECT_EQ(probe::textColor(shell().serverStatusLabel), probe::rgba(0.18, 0.769, 0.714));
  shell().serverStatusCallback(false);
  EXPECT_EQ(ui::textOf(shell().serverStatusLabel),
            "Server unavailable \xE2\x80\x94 run zanfo-serve");
  EXPECT_EQ(probe::textColor(shell().serverStatusLabel), probe::rgba(0.91, 0.341, 0.165));
}

TEST_F(ConnectionsScreenTest, StartsWithTheWelcomeViewAndNoStatusLine) {
  start();
  const ShellWidgets& s = shell();
  EXPECT_FALSE(shown(s.statusLabel));
  EXPECT_EQ(ui::textOf(s.statusLabel), "");
  EXPECT_FALSE(shown(s.connectionFormBox));
  EXPECT_TRUE(shown(s.connectionListBox));
  EXPECT_EQ(probe::allWithText(s.connectionListBox, "Welcome to Zanfo").size(), 1u);
  EXPECT_EQ(ui::textOf(s.connectionsNameText), "Zanfo");
  EXPECT_EQ(ui::textOf(s.connectionsTaglineText), "MongoDB, finally fast.");
}

TEST_F(ConnectionsScreenTest, HeaderColoursAreTheSameInBothAppearancesAndTheScreenIsNot) {
  for (const int dark : {0, 1}) {
    start(4, dark);
    const ShellWidgets& s = shell();
    EXPECT_EQ(probe::textColor(s.connectionsNameText), probe::rgba(1, 1, 1));
    EXPECT_EQ(probe::textColor(s.connectionsTaglineText), probe::rgba(1, 1, 1, 0.85));
    const shell_state::Rgb bg = shell_state::moduleState().palette.bgColor;
    EXPECT_EQ(probe::backgroundColor(s.connectionsScreen), probe::rgba(bg.r, bg.g, bg.b));
    EXPECT_EQ(
        bg, dark ? (shell_state::Rgb{0.169, 0.176, 0.259}) : (shell_state::Rgb{1.0, 0.973, 0.941}));
    const shell_state::Rgb dim = shell_state::moduleState().palette.dimColor;
    EXPECT_EQ(probe::textColor(s.connectionsAboutButton), probe::rgba(dim.r, dim.g, dim.b));
  }
}

// Where a widget stands in what the scroll view shows.
QRect inViewport(const QScrollArea& scroll, const QWidget& widget) {
  return {widget.mapTo(scroll.viewport(), QPoint(0, 0)), widget.size()};
}

// A message never moves what is under the pointer: told while the list is scrolled down to the
// card that failed, the status line stands whole at the top of what the screen shows, over the
// list, and nothing scrolls; scrolled back up by the user, it stands at its own place above the
// list again.
TEST_F(ConnectionsScreenTest, AFailedConnectFarDownTheListShowsItsLineAndMovesNothing) {
  // Eight saved connections on the list after a restart.
  start();
  for (int i = 0; i < 8; ++i)
    saveConnection("Card " + std::to_string(i), "mongodb://127.0.0.1:0");
  for (const QSize size : {QSize(1100, 769), QSize(1044, 600)}) {
    SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
    start();
    window_->resize(size);
    window_->show();
    QApplication::processEvents();
    auto* scroll = qobject_cast<QScrollArea*>(shell().connectionsScreen.data());
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    ASSERT_GT(bar->value(), 0) << "eight cards are taller than the window";

    const std::vector<ui::Widget> connects =
        probe::allWithText(shell().connectionListBox, "Connect");
    ASSERT_EQ(connects.size(), 8u);
    const QWidget& pressed = *connects.back().data();
    const QPoint pressedAt = pressed.mapTo(window_.get(), QPoint(0, 0));
    const int scrolledTo = bar->value();
    test_support::pressButton(connects.back());
    QApplication::processEvents();

    const QWidget& line = *shell().statusLabel.data();
    EXPECT_EQ(ui::textOf(shell().statusLabel),
              "Connection failed: The port must be a number from 1 to 65535");
    EXPECT_EQ(bar->value(), scrolledTo) << "only the user scrolls";
    EXPECT_EQ(pressed.mapTo(window_.get(), QPoint(0, 0)), pressedAt);
    const QRect shownLine = inViewport(*scroll, line);
    EXPECT_TRUE(scroll->viewport()->rect().contains(shownLine))
        << "line at y " << shownLine.top() << " to " << shownLine.bottom() << ", viewport "
        << scroll->viewport()->height() << " high";

    // The user scrolls back up: the line stands at its own place, above the list.
    bar->setValue(0);
    QApplication::processEvents();
    const QRect ownPlace = inViewport(*scroll, line);
    EXPECT_TRUE(scroll->viewport()->rect().contains(ownPlace));
    EXPECT_LT(ownPlace.bottom(), inViewport(*scroll, *shell().connectionListBox.data()).top());
  }
}

// The first card whose "Remove" stands whole in what the scroll view shows.
ui::Widget firstRemoveInView(const QScrollArea& scroll, const ui::Widget& list) {
  for (const ui::Widget& remove : probe::allWithText(list, "Remove")) {
    if (scroll.viewport()->rect().contains(inViewport(scroll, *remove.data()))) return remove;
  }
  return {};
}

// "Yes, delete" takes the keyboard focus as a click on it does, and the list is built anew
// without it: the screen stays where the user scrolled it, or stops at the new end where the
// list got shorter than what it showed, and nothing above the removed card moves.
TEST_F(ConnectionsScreenTest, YesDeleteKeepsTheListWhereTheUserScrolledIt) {
  struct Case {
    const char* name;
    double scrolled;  // the part of the scroll range the user scrolled down
    bool pastTheNewEnd;
  };
  const Case cases[] = {
      {"at the top", 0, false}, {"half-way down", 0.5, false}, {"at the end", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ten saved connections after a restart; the case before removed one.
    start();
    for (std::size_t i = shell_state::moduleState().connectionIds.size(); i < 10; ++i)
      saveConnection("Card " + std::to_string(i), "mongodb://127.0.0.1:27017");
    start();
    window_->resize(1044, 600);
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    auto* scroll = qobject_cast<QScrollArea*>(shell().connectionsScreen.data());
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    bar->setValue(static_cast<int>(bar->maximum() * c.scrolled));
    QApplication::processEvents();
    const int scrolledTo = bar->value();
    const QWidget& heading = *probe::withText(shell().connectionListBox, "Your Connections").data();
    const QPoint headingAt = heading.mapTo(window_.get(), QPoint(0, 0));

    const ui::Widget remove = firstRemoveInView(*scroll, shell().connectionListBox);
    ASSERT_TRUE(remove);
    QTest::mouseClick(remove.data(), Qt::LeftButton);
    const std::vector<ui::Widget> confirms =
        probe::allWithText(shell().connectionListBox, "Yes, delete");
    const auto shownConfirm = std::find_if(confirms.begin(), confirms.end(),
                                           [](const ui::Widget& b) { return b->isVisible(); });
    ASSERT_NE(shownConfirm, confirms.end());
    QWidget* confirm = shownConfirm->data();
    QTest::mousePress(confirm, Qt::LeftButton);
    ASSERT_TRUE(confirm->hasFocus()) << "a click gives the button the keyboard focus";
    QTest::mouseRelease(confirm, Qt::LeftButton);
    test_support::deleteDroppedWidgets();
    QApplication::processEvents();

    ASSERT_EQ(probe::allWithText(shell().connectionListBox, "Remove").size(), 9u);
    EXPECT_EQ(scrolledTo > bar->maximum(), c.pastTheNewEnd);
    EXPECT_EQ(bar->value(), std::min(scrolledTo, bar->maximum())) << "only the user scrolls";
    if (!c.pastTheNewEnd) {
      const QWidget& newHeading =
          *probe::withText(shell().connectionListBox, "Your Connections").data();
      EXPECT_EQ(newHeading.mapTo(window_.get(), QPoint(0, 0)), headingAt);
    }
  }
}

TEST_F(ConnectionsScreenTest, LogoComesFromTheProgramsOwnResources) {
  start();
  for (const ui::Widget& logo :
       {shell().connectionsLogoImage, shell().workspaceLogoImage, shell().aboutLogoImage}) {
    auto* label = qobject_cast<QLabel*>(logo.data());
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->pixmap().isNull());
  }
}

}  // namespace
}  // namespace zanfo::app
