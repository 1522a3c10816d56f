/*
 * Builds the usage-statistics switch and carries out its presses. A press goes from the button's
 * callback through switchAnalytics to the store and, depending on the store's answer, on to either
 * the error line or the widgets. The row and the description get no parent here: the About layout
 * puts them into a card afterwards.
 */
#include "app/analytics_switch.h"

#include "app/shell_text.h"
#include "app/shell_widgets.h"
#include "data/connection_store/app_state.h"
#include "data/telemetry/telemetry.h"
#include "screens/connections/status_line.h"
#include "shell_state/module_state.h"
#include "ui/ui.h"

namespace zanfo::app {
namespace {

// The box that no longer applies is hidden before the other is shown, so a change never has both
// visible: with enabled true, enableBox goes first and then disableBox comes.
void showSwitchState(const AnalyticsSwitchWidgets& widgets, bool enabled) {
  ui::setText(widgets.stateText, enabled ? "Enabled" : "Disabled");
  ui::setHidden(enabled ? widgets.enableBox : widgets.disableBox, true);
  ui::setHidden(enabled ? widgets.disableBox : widgets.enableBox, false);
}

void switchAnalytics(const AnalyticsSwitchWidgets& widgets, bool enabled) {
  const data::StoreChange saved = setAnalyticsEnabled(enabled);
  if (!saved) {
    // Shown on the About screen, under the switch, as well as on the connections screen's line.
    connections::setStatus(std::string(kAnalyticsNotSaved) + saved.message, true);
    return;
  }
  // A message that the setting could not be saved is no longer true.
  connections::hideStatus();
  showSwitchState(widgets, enabled);
}

// Both boxes go into either layout, because a later press changes only which one is hidden. The
// wide row relies on composeAnalyticsCard to stretch it; without that width the spacer has nothing
// to fill.
ui::Widget buildSwitchRow(const ShellWidgets& shell, bool isHandset) {
  if (!isHandset) {
    ui::Widget row = ui::horizontalStack(8);
    for (const ui::Widget& child :
         {shell.analyticsTitleText, ui::spacer(), shell.analyticsStateText,
          shell.disableAnalyticsBox, shell.enableAnalyticsBox}) {
      ui::addChild(row, child);
    }
    return row;
  }
  ui::Widget controls = ui::horizontalStack(8);
  ui::addChild(controls, shell.analyticsStateText);
  ui::addChild(controls, shell.disableAnalyticsBox);
  ui::addChild(controls, shell.enableAnalyticsBox);
  ui::Widget row = ui::verticalStack(8);
  ui::addChild(row, shell.analyticsTitleText);
  ui::addChild(row, controls);
  return row;
}

}  // namespace

bool isAnalyticsEnabled() {
  return data::usageStatisticsOn();
}

data::StoreChange setAnalyticsEnabled(bool enabled) {
  return data::trySaveState("analyticsEnabled", enabled ? "1" : "0");
}

void onDisableAnalyticsPressed(const AnalyticsSwitchWidgets& widgets) {
  switchAnalytics(widgets, false);
}

void onEnableAnalyticsPressed(const AnalyticsSwitchWidgets& widgets) {
  switchAnalytics(widgets, true);
}

void buildAnalyticsSwitch() {
  ShellWidgets& shell = shellWidgets();
  const shell_state::Palette& palette = shell_state::moduleState().palette;
  const bool enabled = isAnalyticsEnabled();

  shell.analyticsTitleText =
      shellLabel("Anonymous usage statistics", 14, std::nullopt, withAlpha(palette.textColor));
  shell.analyticsDescriptionText = shellLabel("Helps improve Zanfo. No personal data is collected.",
                                              12, std::nullopt, withAlpha(palette.dimColor, 0.7));
  shell.analyticsStateText = shellLabel(enabled ? "Enabled" : "Disabled", 13, std::nullopt,
                                        withAlpha(shell_state::kAccent));
  shell.disableAnalyticsBox = ui::verticalStack(0);
  shell.enableAnalyticsBox = ui::verticalStack(0);

  // Copied by value into both callbacks, which run after this function has returned. It can be
  // filled only once the state text and the boxes exist; the buttons are not part of it, so they
  // can follow.
  const AnalyticsSwitchWidgets captured{shell.analyticsStateText, shell.disableAnalyticsBox,
                                        shell.enableAnalyticsBox};
  shell.disableAnalyticsButton = plainButton(
      "Disable", [captured] { onDisableAnalyticsPressed(captured); },
      withAlpha(shell_state::kError));
  ui::addChild(shell.disableAnalyticsBox, shell.disableAnalyticsButton);
  shell.enableAnalyticsButton = plainButton(
      "Enable", [captured] { onEnableAnalyticsPressed(captured); },
      withAlpha(shell_state::kSuccess));
  ui::addChild(shell.enableAnalyticsBox, shell.enableAnalyticsButton);

  // Sets the same pairing as showSwitchState for the first display: with enabled true the Disable
  // box shows and the Enable box is hidden.
  ui::setHidden(shell.disableAnalyticsBox, !enabled);
  ui::setHidden(shell.enableAnalyticsBox, enabled);
  shell.analyticsSwitchRow = buildSwitchRow(shell, shell_state::moduleState().isHandset);
}

}  // namespace zanfo::app
