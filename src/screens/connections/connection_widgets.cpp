/*
 * Holds the connection screens' widgets and the keychain pointer, each in a static made on first
 * use. buildConnectionWidgets moves a fresh set over the old one, which also clears the workspace
 * title, the screen status lines and the form fields, so those have to be set after it. The
 * keychain has its own slot and outlives a rebuild.
 */
#include "screens/connections/connection_widgets.h"

#include <utility>

#include "shell_state/module_state.h"
#include "ui/sizing.h"
#include "ui/stacks.h"
#include "ui/text.h"

namespace zanfo::connections {
namespace {

std::shared_ptr<platform::Keychain>& keychainSlot() {
  static std::shared_ptr<platform::Keychain> keychain;
  return keychain;
}

}  // namespace

ConnectionWidgets& connectionWidgets() {
  static ConnectionWidgets widgets;
  return widgets;
}

ui::Widget statusLineLabel(StatusLineRoom room) {
  ui::Widget label = ui::label("");
  ui::setFontSize(label, 12);
  ui::setFontFamily(label, shell_state::moduleState().uiFont);
  ui::setTextFit(label, ui::TextFit::kWrapped);
  if (room != StatusLineRoom::kAsNeeded) ui::setLeastRoomLines(label, kStatusLineLeastLines);
  if (room == StatusLineRoom::kKept) ui::keepRoom(label);
  ui::setHidden(label, true);
  return label;
}

void buildConnectionWidgets() {
  ConnectionWidgets widgets;
  widgets.statusLabel = statusLineLabel(StatusLineRoom::kLaidOver);

  widgets.connectionListBox = ui::verticalStack(10);
  widgets.connectionFormBox = ui::verticalStack(12);
  ui::setHidden(widgets.connectionFormBox, true);
  connectionWidgets() = std::move(widgets);
}

void setConnectionKeychain(std::shared_ptr<platform::Keychain> keychain) {
  keychainSlot() = std::move(keychain);
}

// Lent, not handed over: the slot shares ownership, so setting another keychain can end this one.
// Null until one is set.
platform::Keychain* connectionKeychain() {
  return keychainSlot().get();
}

}  // namespace zanfo::connections
