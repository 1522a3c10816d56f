/*
 * Presses the analytics switch's buttons and compares the stored "analyticsEnabled" value, the
 * answer of isAnalyticsEnabled() and what the widgets show. The store outlives a start() within a
 * test, so calling start() again stands for restarting the application. Failed saves are provoked
 * inside the database by a trigger, so the error text travels from SQLite to the status line of
 * the screen the user is on.
 */
#include "app/analytics_switch.h"

#include <gtest/gtest.h>

#include "data/connection_store/app_state.h"
#include "data/connection_store/store_database.h"
#include "shell_fixture.h"
#include "support/ui_input.h"
#include "ui/stacks.h"
#include "ui/text.h"
#include "widget_probe.h"

namespace zanfo::app {
namespace {

namespace probe = connections::probe;

class AnalyticsSwitchTest : public ShellFixture {
 protected:
  // What the switch shows: the state text and which button's box is shown.
  std::string shownState() {
    // Both boxes go into the string, so one comparison also proves that the other button is
    // hidden: "Enabled +Disable" fails if Enable shows too.
    const ShellWidgets& s = shell();
    return ui::textOf(s.analyticsStateText) + (shown(s.disableAnalyticsBox) ? " +Disable" : "") +
           (shown(s.enableAnalyticsBox) ? " +Enable" : "");
  }

  // Makes the store refuse every later write of the setting, as a read-only store would.
  void refuseSettingWrites() {
    // A connection of its own to the application's store file; the trigger is part of the
    // database, so it stays in force after this connection is gone, until it is dropped.
    data::StoreDb db(data::storeFile());
    // ABORT makes the insert fail with "read-only" as its error text, which the tests expect to
    // find in the message. The WHEN clause leaves other keys writable.
    ASSERT_TRUE(
        db.run("CREATE TRIGGER refuse_setting BEFORE INSERT ON app_state "
               "WHEN NEW.key = 'analyticsEnabled' BEGIN SELECT RAISE(ABORT, 'read-only'); END"));
  }
};

TEST_F(AnalyticsSwitchTest, OnlyExactZeroAndFalseReadAsOff) {
  start();
  EXPECT_TRUE(isAnalyticsEnabled());  // nothing stored
  // The match is exact, with no trimming or case folding: "0" is off, but "00", " 0" and "False"
  // are on.
  const std::pair<const char*, bool> cases[] = {{"1", true},     {"0", false},   {"false", false},
                                                {"", true},      {"true", true}, {"False", true},
                                                {"FALSE", true}, {"no", true},   {"00", true},
                                                {"0 ", true},    {" 0", true}};
  for (const auto& [stored, expected] : cases) {
    data::saveState("analyticsEnabled", stored);
    // No restart between saving and asking: the answer follows the store at once. The quotes make
    // stray spaces visible in a failure.
    EXPECT_EQ(isAnalyticsEnabled(), expected) << "\"" << stored << "\"";
  }
}

TEST_F(AnalyticsSwitchTest, SwitchesAndTheNextStartFollowsTheStore) {
  start();
  EXPECT_EQ(shownState(), "Enabled +Disable");
  EXPECT_EQ(probe::textColor(shell().analyticsStateText), probe::rgba(1, 0.624, 0.11));

  test_support::pressButton(shell().disableAnalyticsButton);
  // The switch itself writes "0" and "1"; "false" is only understood when read.
  EXPECT_EQ(data::getState("analyticsEnabled"), "0");
  EXPECT_EQ(shownState(), "Disabled +Enable");

  start();
  EXPECT_EQ(shownState(), "Disabled +Enable");
  test_support::pressButton(shell().enableAnalyticsButton);
  EXPECT_EQ(data::getState("analyticsEnabled"), "1");
  EXPECT_EQ(shownState(), "Enabled +Disable");
  EXPECT_EQ(probe::textColor(shell().analyticsStateText), probe::rgba(1, 0.624, 0.11));
}

TEST_F(AnalyticsSwitchTest, AStoredFalseStartsSwitchedOff) {
  start();
  // Written behind the switch's back, so the second start() is what has to pick it up.
  data::saveState("analyticsEnabled", "false");
  start();
  EXPECT_EQ(shownState(), "Disabled +Enable");
}

TEST_F(AnalyticsSwitchTest, AnUnwrittenSettingLeavesTheSwitchAndSaysWhy) {
  start();
  refuseSettingWrites();
  test_support::pressButton(shell().disableAnalyticsButton);
  // Nothing was stored, so the setting still reads as on and the switch must not claim otherwise.
  EXPECT_EQ(data::getState("analyticsEnabled"), "");
  EXPECT_TRUE(isAnalyticsEnabled());
  EXPECT_EQ(shownState(), "Enabled +Disable");
  EXPECT_TRUE(shown(shell().statusLabel));
  // The message is the fixed prefix, the trigger's own text, then the store file's path in
  // brackets.
  EXPECT_EQ(ui::textOf(shell().statusLabel),
            std::string(kAnalyticsNotSaved) + "read-only (" + data::storeFile().string() + ")");
  EXPECT_EQ(probe::textColor(shell().statusLabel), probe::rgba(0.91, 0.341, 0.165));
}

// The user presses "Disable" on the About screen: what went wrong shows there, under the switch,
// and goes once the setting is saved or the user leaves the screen.
TEST_F(AnalyticsSwitchTest, OnTheAboutScreenAnUnwrittenSettingSaysWhyThere) {
  start();
  const ShellWidgets& s = shell();
  // Moves to the About screen before the failure, since the message goes to the status line of the
  // screen being shown.
  test_support::pressButton(s.connectionsAboutButton);
  ASSERT_TRUE(shown(s.aboutScreen));
  refuseSettingWrites();
  test_support::pressButton(s.disableAnalyticsButton);
  EXPECT_EQ(shownState(), "Enabled +Disable");
  EXPECT_TRUE(shown(s.aboutStatusLabel));
  EXPECT_EQ(ui::textOf(s.aboutStatusLabel),
            std::string(kAnalyticsNotSaved) + "read-only (" + data::storeFile().string() + ")");
  EXPECT_EQ(probe::textColor(s.aboutStatusLabel), probe::rgba(0.91, 0.341, 0.165));

  // Saved at the next press: the message is no longer true.
  ASSERT_TRUE(data::StoreDb(data::storeFile()).run("DROP TRIGGER refuse_setting"));
  // The failed press left Disable showing, so the same button can be pressed again.
  test_support::pressButton(s.disableAnalyticsButton);
  EXPECT_EQ(shownState(), "Disabled +Enable");
  EXPECT_FALSE(shown(s.aboutStatusLabel));

  // Left with "< Back": the connections screen does not show it either.
  refuseSettingWrites();
  // The stored value is "0" by now, so this time it is switching on that fails.
  test_support::pressButton(s.enableAnalyticsButton);
  EXPECT_TRUE(shown(s.aboutStatusLabel));
  test_support::pressButton(s.aboutBackButton);
  EXPECT_TRUE(shown(s.connectionsScreen));
  EXPECT_FALSE(shown(s.statusLabel));
  EXPECT_FALSE(shown(s.aboutStatusLabel));
}

TEST_F(AnalyticsSwitchTest, RowByPlatform) {
  start(4);
  const ShellWidgets& s = shell();
  const auto row = ui::childrenOf(s.analyticsSwitchRow);
  ASSERT_EQ(row.size(), 5u);
  EXPECT_EQ(row[0], s.analyticsTitleText);
  EXPECT_TRUE(probe::isSpacer(row[1]));
  EXPECT_EQ(row[2], s.analyticsStateText);
  EXPECT_EQ(ui::childrenOf(s.analyticsCard),
            (std::vector<ui::Widget>{s.analyticsSwitchRow, s.analyticsDescriptionText}));

  start(2);
  const auto handset = ui::childrenOf(shell().analyticsSwitchRow);
  ASSERT_EQ(handset.size(), 2u);
  EXPECT_EQ(handset[0], shell().analyticsTitleText);
  // Here the state text and buttons share a nested box beside the title. Both button boxes are
  // always children; switching only shows one and hides the other.
  EXPECT_EQ(ui::childrenOf(handset[1]),
            (std::vector<ui::Widget>{shell().analyticsStateText, shell().disableAnalyticsBox,
                                     shell().enableAnalyticsBox}));
}

}  // namespace
}  // namespace zanfo::app
