#pragma once

#include <string>

#include "ui/widget.h"

namespace zanfo::connections {

// Clears the list box and builds it anew from the five connection lists: the welcome view
// when there is no saved connection, else the heading, one card per connection and a
// "+ New Connection" button.
void renderConnectionList();

// The welcome view's card, with the usage-statistics notice while it has not been shown, and
// its "+ New Connection".
struct WelcomeView {
  ui::Widget card;
  ui::Widget newConnection;
};
WelcomeView buildWelcomeView();

// A label chip of the welcome view; nothing happens when it is clicked.
ui::Widget makeFeatureChip(const std::string& label);

// "Yes, delete" on a card: removes the saved connection, then its keychain item and, when it
// was the last connection, the last-connection keys; then reloads and rebuilds the list. When
// the store cannot remove the record, nothing else changes and the status line says why; a
// keychain item that cannot be removed is named in the status line too. A keyboard focus in the
// list goes to the "Remove" of the card that took the removed one's place, or of the nearest
// card whose button shows; the list does not scroll.
void onConfirmRemoveConnectionPressed(const std::string& id);

enum class CardFocus { kNone, kConnect };

// Scrolls the list as little as brings the card of the saved connection `id` whole into view;
// with CardFocus::kConnect its "Connect" then takes the keyboard focus. An id without a card in
// the list built last changes nothing.
void showCardOf(const std::string& id, CardFocus focus);

// The list's "+ New Connection", or the welcome view's, takes the keyboard focus when it shows
// whole; nothing scrolls.
void focusNewConnectionInView();

// The "Connect" of the first card that shows whole takes the keyboard focus, else
// "+ New Connection" when it shows whole: where a user goes on from the list's start. Never a
// "Remove"; nothing scrolls.
void focusFirstConnectInView();

}  // namespace zanfo::connections
