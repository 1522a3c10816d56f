/*
 * Builds the welcome card and the small chips it shows. The card takes its colours and fonts from
 * the module state once, while it is being built, and nothing here restyles it later. Its button
 * leads to the new connection form, and a notice about usage statistics is added at the foot
 * depending on a flag in the stored state. Building the card can therefore write to that state, so
 * a call is not free of side effects.
 */
#include "data/connection_store/app_state.h"
#include "screens/connections/connection_form.h"
#include "screens/connections/connection_list.h"
#include "screens/connections/widget_factories.h"
#include "shell_state/module_state.h"
#include "ui/buttons.h"
#include "ui/stacks.h"
#include "ui/styling.h"
#include "ui/text.h"

namespace zanfo::connections {
namespace {

constexpr const char* kNoticeShownKey = "analyticsNoticeShown";

// The welcome card's sentences wrap to the card's width.
ui::Widget uiText(const std::string& text, double size, const ui::Color& color) {
  ui::Widget widget = ui::label(text);
  ui::setFontSize(widget, size);
  ui::setFontFamily(widget, shell_state::moduleState().uiFont);
  ui::setTextColor(widget, color);
  ui::setTextFit(widget, ui::TextFit::kWrapped);
  return widget;
}

// The gap of 8 matches the one buildWelcomeView puts between the two rows, so the four chips form
// an even grid.
ui::Widget chipRow(const std::string& first, const std::string& second) {
  ui::Widget row = ui::horizontalStack(8);
  ui::addChild(row, makeFeatureChip(first));
  ui::addChild(row, makeFeatureChip(second));
  return row;
}

void onWelcomeNewConnectionPressed() {
  showNewConnectionForm();
}

}  // namespace

ui::Widget makeFeatureChip(const std::string& label) {
  const shell_state::ModuleState& state = shell_state::moduleState();
  ui::Widget text = ui::label(label);
  ui::setFontSize(text, 12);
  ui::setFontFamily(text, state.uiFont);
  // Set after the family, because the order decides the font. The size is passed again with the
  // weight and has to match the 12 set above.
  ui::setFontWeight(text, 0.4, 12);
  ui::setTextColor(text, colorOf(state.palette.accentColor));

  ui::Widget chip = ui::verticalStack(0);
  ui::addChild(chip, text);
  ui::setBackgroundColor(
      chip, state.isDark != 0 ? ui::Color{0.2, 0.15, 0.1, 1} : ui::Color{1.0, 0.96, 0.92, 1});
  ui::setCornerRadius(chip, 8);
  ui::setInsets(chip, {6, 14, 6, 14});
  return chip;
}

WelcomeView buildWelcomeView() {
  const shell_state::ModuleState& state = shell_state::moduleState();
  ui::Widget welcome = ui::verticalStack(16);
  ui::setBackgroundColor(welcome, colorOf(state.palette.surfaceColor));
  ui::setCornerRadius(welcome, 14);
  ui::setInsets(welcome, state.isHandset ? ui::Insets{20, 16, 16, 16} : ui::Insets{32, 36, 28, 36});

  ui::Widget title = ui::label("Welcome to Zanfo");
  ui::setFontSize(title, 24);
  ui::setFontFamily(title, state.uiFont);
  ui::setFontWeight(title, 0.5, 24);
  ui::setTextColor(title, colorOf(state.palette.textColor));

  ui::Widget line = uiText(
      "Connect to your MongoDB instance to browse databases, query collections, and manage "
      "documents.",
      14, colorOf(state.palette.dimColor));

  ui::Widget chips = ui::verticalStack(8);
  ui::addChild(chips, chipRow("Databases & Collections", "Query & Filter"));
  ui::addChild(chips, chipRow("Edit & Insert", "Index Viewer"));

  ui::Widget newConnection = ui::button("+ New Connection", onWelcomeNewConnectionPressed);
  ui::setTitleColor(newConnection, {1, 1, 1, 1});
  ui::setBackgroundColor(newConnection, colorOf(shell_state::kAccent));
  ui::setCornerRadius(newConnection, 8);
  ui::setInsets(newConnection, {12, 20, 12, 20});

  // The order of these calls is the order down the card; the notice, when there is one, comes
  // last.
  ui::addChild(welcome, title);
  ui::addChild(welcome, line);
  ui::addChild(welcome, chips);
  ui::addChild(welcome, newConnection);

  // A store that cannot be read does not say the notice was never shown.
  const std::optional<std::string> noticeShown = data::readState(kNoticeShownKey);
  // Three cases: no value means the read failed, so the notice is neither added nor recorded and
  // the next build asks again; an empty value means nothing is recorded yet; anything else, such
  // as the "1" saved below, leaves the notice out.
  if (noticeShown && noticeShown->empty()) {
    ui::addChild(welcome, uiText("Zanfo sends anonymous usage statistics to help improve the app. "
                                 "You can change this in About.",
                                 11, colorOf(state.palette.dimColor, 0.8)));
    data::saveState(kNoticeShownKey, "1");
  }
  // The button is already a child of the card; it is returned beside it so that the caller can
  // reach it directly.
  return {welcome, newConnection};
}

}  // namespace zanfo::connections
