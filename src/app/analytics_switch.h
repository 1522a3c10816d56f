#pragma once

#include <string_view>

#include "data/connection_store/store_database.h"
#include "ui/widget.h"

namespace zanfo::app {

// The usage-statistics setting, kept under "analyticsEnabled" and never cached: only the
// exact texts "0" and "false" read as off; a missing key, the empty text and anything else
// read as on. A setting the store cannot read is off (see data::usageStatisticsOn).
bool isAnalyticsEnabled();

// Writes "1" or "0"; answers whether the store took the value, and when not, why.
data::StoreChange setAnalyticsEnabled(bool enabled);

// What the two buttons change, captured when they are made.
struct AnalyticsSwitchWidgets {
  ui::Widget stateText;
  ui::Widget disableBox;
  ui::Widget enableBox;
};

// "Disable" and "Enable". The switch moves only once the store has taken the new value, and
// the status line goes; when it could not be written, the switch stays as it was and the status
// line says why (on the About screen, where the switch is), so the screen never shows a setting
// that is not in force.
void onDisableAnalyticsPressed(const AnalyticsSwitchWidgets& widgets);
void onEnableAnalyticsPressed(const AnalyticsSwitchWidgets& widgets);

// Builds the title, the description, the state text and the two buttons in their boxes, in
// the stored state (read once), and the row that holds them: one row with the title at the
// leading end, or on a handset the title above the state text and the button.
void buildAnalyticsSwitch();

// Followed by the store's reason.
inline constexpr std::string_view kAnalyticsNotSaved =
    "Usage statistics unchanged: the setting could not be saved to the local store: ";

}  // namespace zanfo::app
