#include "app/connections_screen.h"

#include "app/about_navigation.h"
#include "app/shell_text.h"
#include "app/shell_widgets.h"
#include "screens/connections/connection_list.h"
#include "screens/connections/connection_widgets.h"
#include "shell_state/module_state.h"
#include "ui/ui.h"

namespace zanfo::app {
namespace {

struct HeaderLook {
  double logoSize;
  double nameSize;
  double taglineSize;
  ui::Insets headerInsets;
  ui::Insets bodyInsets;
};

// The header tests the handset first and the tablet only when it is not one.
HeaderLook headerLook(const shell_state::ModuleState& state) {
  if (state.isHandset) return {40, 28, 14, {60, 24, 28, 24}, {20, 16, 32, 16}};
  if (state.isTablet) return {56, 38, 16, {60, 120, 36, 120}, {28, 60, 32, 60}};
  return {56, 38, 16, {44, 380, 36, 380}, {28, 60, 32, 60}};
}

constexpr ui::Color kWhite{1, 1, 1, 1};
constexpr ui::Color kTaglineWhite{1, 1, 1, 0.85};
constexpr ui::Color kGradientFrom{1, 0.624, 0.11, 1};
constexpr ui::Color kGradientTo{1, 0.749, 0.412, 1};
constexpr int kHorizontal = 1;

// The status line stands above the list and the form without room of its own, laid over the
// gap between the header and them, which holds its most lines: a message that comes, goes or
// grows never moves a card's buttons or the form's fields under the pointer, and never covers
// the header. It carries its own background, which sets it apart from the screen's.
void layOverStatusLine(const ShellWidgets& shell, const shell_state::Palette& palette) {
  ui::setBackgroundColor(shell.statusLabel, withAlpha(palette.surfaceColor));
  ui::setCornerRadius(shell.statusLabel, 6);
  ui::setInsets(shell.statusLabel, {2, 10, 2, 10});
  ui::layOverTopInset(shell.connectionsBody, shell.statusLabel, 2);
}

}  // namespace

void buildConnectionsScreen() {
  ShellWidgets& shell = shellWidgets();
  const shell_state::ModuleState& state = shell_state::moduleState();
  const HeaderLook look = headerLook(state);

  // The boxes come with the status line from the connection screens, the form box hidden.
  const connections::ConnectionWidgets& boxes = connections::connectionWidgets();
  shell.connectionListBox = boxes.connectionListBox;
  shell.connectionFormBox = boxes.connectionFormBox;
  ui::setHidden(shell.connectionFormBox, true);
  connections::renderConnectionList();

  shell.connectionsLogoImage = ui::image(kLogoPath);
  ui::setWidth(shell.connectionsLogoImage, look.logoSize);
  ui::setHeight(shell.connectionsLogoImage, look.logoSize);
  shell.connectionsNameText = shellLabel("Zanfo", look.nameSize, 0.7, kWhite);
  shell.connectionsTaglineText =
      shellLabel("MongoDB, finally fast.", look.taglineSize, std::nullopt, kTaglineWhite);

  shell.connectionsBrandRow = ui::horizontalStack(14);
  ui::addChild(shell.connectionsBrandRow, shell.connectionsLogoImage);
  ui::addChild(shell.connectionsBrandRow, shell.connectionsNameText);

  shell.connectionsHeader = ui::verticalStack(8);
  ui::addChild(shell.connectionsHeader, shell.connectionsBrandRow);
  ui::addChild(shell.connectionsHeader, shell.connectionsTaglineText);
  ui::setBackgroundGradient(shell.connectionsHeader, kGradientFrom, kGradientTo, kHorizontal);
  ui::setInsets(shell.connectionsHeader, look.headerInsets);

  shell.connectionsBody = ui::verticalStack(16);
  ui::addChild(shell.connectionsBody, shell.connectionListBox);
  ui::addChild(shell.connectionsBody, shell.connectionFormBox);
  ui::setInsets(shell.connectionsBody, look.bodyInsets);
  if (state.isWeb) ui::addChild(shell.connectionsBody, shell.serverStatusLabel);
  ui::matchParentWidth(shell.connectionListBox);
  ui::matchParentWidth(shell.connectionFormBox);

  shell.connectionsContent = ui::verticalStack(0);
  ui::addChild(shell.connectionsContent, shell.connectionsHeader);
  ui::addChild(shell.connectionsContent, shell.connectionsBody);
  layOverStatusLine(shell, state.palette);

  shell.connectionsScreen = ui::scrollView();
  ui::setScrollContent(shell.connectionsScreen, shell.connectionsContent);
  ui::setBackgroundColor(shell.connectionsScreen, withAlpha(state.palette.bgColor));
  ui::matchParentWidth(shell.connectionsHeader);
  ui::matchParentWidth(shell.connectionsBody);
}

void buildConnectionsFooter() {
  ShellWidgets& shell = shellWidgets();
  shell.connectionsAboutButton = plainButton(
      "About", [] { onConnectionsAboutPressed(); },
      withAlpha(shell_state::moduleState().palette.dimColor));
  shell.connectionsFooterRow = ui::horizontalStack(0);
  ui::addChild(shell.connectionsFooterRow, ui::spacer());
  ui::addChild(shell.connectionsFooterRow, shell.connectionsAboutButton);
  ui::addChild(shell.connectionsFooterRow, ui::spacer());
  ui::addChild(shell.connectionsBody, shell.connectionsFooterRow);
  ui::matchParentWidth(shell.connectionsFooterRow);  // so the spacers centre the button
}

}  // namespace zanfo::app
