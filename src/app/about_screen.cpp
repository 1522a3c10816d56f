/*
 * Builds the About screen in two passes over the shared widget record from shellWidgets():
 * buildAboutProductBlock makes and styles the loose texts and the logo, and buildAboutLayout nests
 * them into cards, a column and a scroll view. The layout also places the switch row, the
 * description and the status label, so these, like the product block, have to be in the record
 * before it runs. Its result, aboutScreen, is what buildRootStack stacks with the other screens.
 */
#include "app/about_screen.h"

#include "app/about_navigation.h"
#include "app/shell_text.h"
#include "app/shell_widgets.h"
#include "screens/connections/connection_widgets.h"
#include "shell_state/module_state.h"
#include "ui/ui.h"

namespace zanfo::app {
namespace {

// Nests the name over the version, sets that pair beside the logo, and puts the resulting row
// above the tagline, divider, maker and website. These texts and the logo must already have been
// made by buildAboutProductBlock.
void composeProductCard(ShellWidgets& shell, bool isHandset) {
  shell.aboutHeaderRow = ui::horizontalStack(16);
  ui::addChild(shell.aboutHeaderRow, shell.aboutLogoImage);
  ui::Widget nameAndVersion = ui::verticalStack(4);
  ui::addChild(nameAndVersion, shell.aboutNameText);
  ui::addChild(nameAndVersion, shell.aboutVersionText);
  ui::addChild(shell.aboutHeaderRow, nameAndVersion);
  if (isHandset) ui::setStackAlignment(shell.aboutHeaderRow, ui::alignment::kNotAnAttribute);

  shell.aboutProductCard = ui::verticalStack(12);
  for (const ui::Widget& child : {shell.aboutHeaderRow, shell.aboutTaglineText, ui::divider(),
                                  shell.aboutMakerText, shell.aboutWebsiteText}) {
    ui::addChild(shell.aboutProductCard, child);
  }
  ui::setBackgroundColor(shell.aboutProductCard,
                         withAlpha(shell_state::moduleState().palette.surfaceColor));
  ui::setCornerRadius(shell.aboutProductCard, 14);
  ui::setInsets(shell.aboutProductCard, {28, 32, 24, 32});
}

// Puts the description under the switch row; both come from buildAnalyticsSwitch, which therefore
// has to run before buildAboutLayout.
void composeAnalyticsCard(ShellWidgets& shell) {
  shell.analyticsCard = ui::verticalStack(10);
  ui::addChild(shell.analyticsCard, shell.analyticsSwitchRow);
  ui::addChild(shell.analyticsCard, shell.analyticsDescriptionText);
  ui::matchParentWidth(shell.analyticsSwitchRow);  // so its spacer pushes the switch right
  ui::setBackgroundColor(shell.analyticsCard,
                         withAlpha(shell_state::moduleState().palette.surfaceColor));
  ui::setCornerRadius(shell.analyticsCard, 14);
  ui::setInsets(shell.analyticsCard, {20, 28, 20, 28});
}

}  // namespace

void buildAboutProductBlock() {
  ShellWidgets& shell = shellWidgets();
  const shell_state::Palette& palette = shell_state::moduleState().palette;
  shell.aboutLogoImage = ui::image(kLogoPath);
  ui::setWidth(shell.aboutLogoImage, 80);
  ui::setHeight(shell.aboutLogoImage, 80);
  shell.aboutNameText = shellLabel("Zanfo", 32, 0.7, withAlpha(palette.textColor));
  shell.aboutVersionText =
      shellLabel("Version 1.0.0", 13, std::nullopt, withAlpha(palette.mutedColor));
  shell.aboutTaglineText =
      shellLabel("MongoDB, finally fast.", 15, std::nullopt, withAlpha(shell_state::kAccent));
  shell.aboutMakerText = shellLabel(kAboutMakerText, 13, std::nullopt, withAlpha(palette.dimColor));
  shell.aboutWebsiteText =
      shellLabel(kAboutWebsiteText, 13, std::nullopt, withAlpha(palette.mutedColor));
  // Unlike the texts above, this one stays outside the product card: buildAboutLayout sets it
  // between the two cards, as the heading of the second.
  shell.settingsHeadingText = shellLabel("Settings", 12, 0.5, withAlpha(palette.dimColor));
}

void buildAboutLayout() {
  ShellWidgets& shell = shellWidgets();
  const shell_state::ModuleState& state = shell_state::moduleState();
  const bool isHandset = state.isHandset;

  shell.aboutBackButton = plainButton(
      "< Back", [] { onAboutBackPressed(); }, withAlpha(shell_state::kAccent));
  if (isHandset) ui::setInsets(shell.aboutBackButton, {8, 4, 8, 4});

  composeProductCard(shell, isHandset);
  composeAnalyticsCard(shell);

  shell.aboutBackRow = ui::horizontalStack(8);
  ui::addChild(shell.aboutBackRow, shell.aboutBackButton);
  ui::addChild(shell.aboutBackRow, ui::spacer());
  if (isHandset) ui::setStackAlignment(shell.aboutBackRow, ui::alignment::kNotAnAttribute);

  shell.aboutColumn = ui::verticalStack(12);
  // The screen's own status line comes last: the switch's message shows under its card.
  for (const ui::Widget& child :
       {shell.aboutBackRow, shell.aboutProductCard, shell.settingsHeadingText, shell.analyticsCard,
        shell.aboutStatusLabel}) {
    ui::addChild(shell.aboutColumn, child);
  }
  shell.aboutSideInset = isHandset ? 16 : 280;
  // The second and fourth insets are the sides. In the 1100 wide desktop window they leave the
  // column's children at most 1100 - 2 * 280 = 540, and the product card's own 32 on each side
  // brings its content to 476.
  ui::setInsets(shell.aboutColumn,
                {isHandset ? 20.0 : 40.0, shell.aboutSideInset, 32, shell.aboutSideInset});
  ui::matchParentWidth(shell.aboutProductCard);
  ui::matchParentWidth(shell.analyticsCard);

  shell.aboutContent = ui::verticalStack(0);
  ui::addChild(shell.aboutContent, shell.aboutColumn);
  ui::matchParentWidth(shell.aboutColumn);

  shell.aboutScreen = ui::scrollView();
  ui::setScrollContent(shell.aboutScreen, shell.aboutContent);
  ui::setBackgroundColor(shell.aboutScreen, withAlpha(state.palette.bgColor));
  ui::setHidden(shell.aboutScreen, true);
  // Ties the label to this screen in the list the connection widgets keep, so that a status
  // message can appear here too. The entry is appended, so building the layout twice would leave
  // two.
  connections::connectionWidgets().screenStatusLines.push_back(
      {shell.aboutScreen, shell.aboutStatusLabel});
}

}  // namespace zanfo::app
