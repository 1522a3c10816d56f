#include "screens/connections/connection_list.h"

#include <algorithm>
#include <array>
#include <memory>

#include "data/connection_store/app_state.h"
#include "data/connection_store/saved_connections.h"
#include "screens/connections/connect_handler.h"
#include "screens/connections/connection_copies.h"
#include "screens/connections/connection_form.h"
#include "screens/connections/connection_widgets.h"
#include "screens/connections/load_connections.h"
#include "screens/connections/status_line.h"
#include "screens/connections/widget_factories.h"
#include "shell_state/module_state.h"
#include "ui/buttons.h"
#include "ui/elements.h"
#include "ui/focus_handover.h"
#include "ui/reading_order.h"
#include "ui/scroll_place.h"
#include "ui/sizing.h"
#include "ui/stacks.h"
#include "ui/styling.h"
#include "ui/text.h"

namespace zanfo::connections {
namespace {

// The keys that name the last connection; reconnecting at start-up reads them.
constexpr std::array<const char*, 5> kLastConnectionKeys = {"lastConnId", "lastConnUri",
                                                            "lastConnName", "lastDb", "lastColl"};

// The widgets of a card's inline remove confirmation, and the "Remove" that opens it.
struct RemoveConfirmation {
  ui::Widget text;
  ui::Widget confirm;
  ui::Widget cancel;
  ui::Widget remove;
};

// What the list built last holds for the keyboard focus to go to after a change.
struct RenderedList {
  std::vector<ui::Widget> cards;           // in the order of the lists
  std::vector<ui::Widget> removeButtons;   // one per card
  std::vector<ui::Widget> connectButtons;  // one per card
  ui::Widget newConnection;                // the list view's, or the welcome view's
};

RenderedList& renderedList() {
  static RenderedList list;
  return list;
}

void setConfirmationShown(const RemoveConfirmation& confirmation, bool shown) {
  ui::setHidden(confirmation.text, !shown);
  ui::setHidden(confirmation.confirm, !shown);
  ui::setHidden(confirmation.cancel, !shown);
}

void onRemoveConnectionPressed(const RemoveConfirmation& confirmation) {
  ui::setText(confirmation.text, "Remove this connection?");
  setConfirmationShown(confirmation, true);
}

// Keeps its text, so the next "Remove" shows the same words. A focus on the question goes back
// to "Remove", which asked it, before its buttons hide: hidden, they would pass it on to the
// next card, and the list would scroll to that one.
void onCancelRemoveConnectionPressed(const RemoveConfirmation& confirmation) {
  ui::returnFocusTo(confirmation.remove, {confirmation.confirm, confirmation.cancel});
  setConfirmationShown(confirmation, false);
}

void onListNewConnectionPressed() {
  showNewConnectionForm();
}

std::shared_ptr<const ConnectionLists> currentLists() {
  const shell_state::ModuleState& state = shell_state::moduleState();
  auto lists = std::make_shared<ConnectionLists>();
  lists->ids = state.connectionIds;
  lists->names = state.connectionNames;
  lists->hosts = state.connectionHosts;
  lists->ports = state.connectionPorts;
  lists->uris = state.connectionUris;
  lists->keychainOnly = state.connectionKeychainOnly;
  lists->keychainHoldsNoItem = state.connectionKeychainHoldsNoItem;
  lists->secretsInKeychainOnly = state.connectionSecretsInKeychainOnly;
  lists->storedUris = state.connectionStoredUris;
  return lists;
}

ui::Widget buildCard(const std::shared_ptr<const ConnectionLists>& lists, std::size_t i) {
  const shell_state::ModuleState& state = shell_state::moduleState();

  ui::Widget accentBar = ui::verticalStack(0);
  ui::setBackgroundColor(accentBar, colorOf(shell_state::kAccent));
  ui::setCornerRadius(accentBar, 3);
  ui::setInsets(accentBar, {20, 3, 20, 3});

  const std::string& name = lists->names[i];
  ui::Widget title = headingText(name.empty() ? "Untitled" : shownConnectionName(name), 15, true);
  ui::Widget secondLine = dimMonoText(cardAddressLine(*lists, i), 11);
  // Long names and strings give way to the buttons, which stand at the same place in every card.
  ui::setTextFit(title, ui::TextFit::kElided);
  ui::setTextFit(secondLine, ui::TextFit::kElided);
  ui::Widget info = ui::verticalStack(3);
  ui::addChild(info, title);
  ui::addChild(info, secondLine);

  const ConnectCard connectCard{i, lists, title, secondLine, state.isHandset};
  ui::Widget connect = ui::button("Connect", [connectCard] { onConnectPressed(connectCard); });

  // Filled once all three widgets exist; "Remove" and "Cancel" both reach all three.
  auto confirmation = std::make_shared<RemoveConfirmation>();
  confirmation->text = ui::label("");
  ui::setFontSize(confirmation->text, 11);
  ui::setFontFamily(confirmation->text, state.uiFont);
  ui::setTextColor(confirmation->text, colorOf(shell_state::kError));
  ui::setHidden(confirmation->text, true);

  const std::string id = lists->ids[i];
  confirmation->confirm = ui::button("Yes, delete", [id] { onConfirmRemoveConnectionPressed(id); });
  ui::setBorderless(confirmation->confirm);
  ui::setTitleColor(confirmation->confirm, colorOf(shell_state::kError));
  ui::setHidden(confirmation->confirm, true);

  confirmation->cancel =
      ui::button("Cancel", [confirmation] { onCancelRemoveConnectionPressed(*confirmation); });
  ui::setBorderless(confirmation->cancel);
  ui::setTitleColor(confirmation->cancel, colorOf(state.palette.mutedColor));
  ui::setHidden(confirmation->cancel, true);

  ui::Widget remove =
      dangerButton("Remove", [confirmation] { onRemoveConnectionPressed(*confirmation); });
  confirmation->remove = remove;
  // The question stands before "Remove" but is asked by it: Tab reads it right after "Remove".
  ui::readRightAfter(remove, {confirmation->text, confirmation->confirm, confirmation->cancel});

  ui::Widget cardStack;
  if (!state.isHandset) {
    ui::Widget row = ui::horizontalStack(12);
    for (const ui::Widget& child : {accentBar, info, ui::spacer(), confirmation->text,
                                    confirmation->confirm, confirmation->cancel, remove, connect}) {
      ui::addChild(row, child);
    }
    cardStack = ui::verticalStack(0);
    ui::addChild(cardStack, row);
    ui::matchParentWidth(row);  // so the spacer puts the buttons at the card's right end
  } else {
    ui::Widget confirmRow = ui::horizontalStack(8);
    for (const ui::Widget& child :
         {confirmation->text, confirmation->confirm, confirmation->cancel}) {
      ui::addChild(confirmRow, child);
    }
    ui::Widget buttonRow = ui::horizontalStack(8);
    for (const ui::Widget& child : {remove, ui::spacer(), connect})
      ui::addChild(buttonRow, child);
    cardStack = ui::verticalStack(10);
    ui::addChild(cardStack, info);
    ui::addChild(cardStack, confirmRow);
    ui::addChild(cardStack, buttonRow);
    ui::matchParentWidth(buttonRow);
  }
  ui::setBackgroundColor(cardStack, colorOf(state.palette.surfaceColor));
  ui::setCornerRadius(cardStack, 10);
  ui::setInsets(cardStack, {12, 16, 12, 16});
  RenderedList& rendered = renderedList();
  rendered.cards.push_back(cardStack);
  rendered.removeButtons.push_back(remove);
  rendered.connectButtons.push_back(connect);
  return cardStack;
}

// The "Remove" buttons of the list built last, nearest to card `index` first: the one that took
// its place, the one before it, then outwards.
std::vector<ui::Widget> removeButtonsNear(std::size_t index) {
  const std::vector<ui::Widget>& buttons = renderedList().removeButtons;
  const std::size_t count = buttons.size();
  std::vector<ui::Widget> nearest;
  if (index < count) nearest.push_back(buttons[index]);
  for (std::size_t distance = 1; distance <= std::max(index, count); ++distance) {
    if (distance <= index && index - distance < count) nearest.push_back(buttons[index - distance]);
    if (index + distance < count) nearest.push_back(buttons[index + distance]);
  }
  return nearest;
}

}  // namespace

void renderConnectionList() {
  const ui::Widget& listBox = connectionWidgets().connectionListBox;
  ui::removeAllChildren(listBox);
  renderedList() = {};
  if (shell_state::moduleState().connectionNames.empty()) {
    const WelcomeView welcome = buildWelcomeView();
    renderedList().newConnection = welcome.newConnection;
    ui::addChild(listBox, welcome.card);
    ui::matchParentWidth(welcome.card);
    return;
  }

  ui::addChild(listBox, headingText("Your Connections", 16, true));
  const auto lists = currentLists();
  // loadConnections keeps the lists equally long; a card never reads past the shortest.
  const std::size_t count =
      std::min({lists->ids.size(), lists->names.size(), lists->hosts.size(), lists->ports.size(),
                lists->uris.size(), lists->storedUris.size()});
  for (std::size_t i = 0; i < count; ++i) {
    ui::Widget cardStack = buildCard(lists, i);
    ui::addChild(listBox, cardStack);
    ui::matchParentWidth(cardStack);
  }
  ui::Widget newConnection = ui::button("+ New Connection", onListNewConnectionPressed);
  ui::setTitleColor(newConnection, colorOf(shell_state::kAccent));
  ui::addChild(listBox, newConnection);
  renderedList().newConnection = newConnection;
}

void showCardOf(const std::string& id, CardFocus focus) {
  const std::vector<std::string>& ids = shell_state::moduleState().connectionIds;
  const auto found = std::find(ids.begin(), ids.end(), id);
  const auto index = static_cast<std::size_t>(found - ids.begin());
  const RenderedList& rendered = renderedList();
  if (found == ids.end() || index >= rendered.cards.size()) return;
  ui::scrollToShow(rendered.cards[index]);
  if (focus == CardFocus::kConnect) ui::focusFirstInView({rendered.connectButtons[index]});
}

void focusNewConnectionInView() {
  ui::focusFirstInView({renderedList().newConnection});
}

void focusFirstConnectInView() {
  std::vector<ui::Widget> candidates = renderedList().connectButtons;
  candidates.push_back(renderedList().newConnection);
  ui::focusFirstInView(candidates);
}

void onConfirmRemoveConnectionPressed(const std::string& id) {
  const std::vector<std::string>& ids = shell_state::moduleState().connectionIds;
  const auto index = static_cast<std::size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin());
  const bool focusInList = ui::holdsFocus(connectionWidgets().connectionListBox);
  // A record saved while the keychain could not keep its item has none: the keychain is not
  // asked, and nothing is said of it.
  const bool itemMayExist = !shell_state::moduleState().isWeb && data::keychainItemMayExist(id);
  // The record goes first: a keychain item removed for a record that stays would leave a card
  // that connects without its password.
  const data::StoreChange removed = data::removeConnection(id);
  if (!removed.ok) {
    setStatus("Could not remove the connection: " + removed.message, true);
    return;
  }
  platform::KeychainStatus keychainRemoval;
  if (itemMayExist) {
    if (platform::Keychain* keychain = connectionKeychain()) {
      keychainRemoval = keychain->remove(platform::connectionKeychainKey(id));
    }
  }
  const std::string unread = loadConnections();
  // Reconnecting at start-up must not reach for a connection that is gone.
  if (data::getState("lastConnId") == id || shell_state::moduleState().connectionIds.empty()) {
    for (const char* key : kLastConnectionKeys)
      data::saveState(key, "");
  }
  renderConnectionList();
  // The rebuild left the focus on the view around the list, where nothing shows it. A button
  // that shows already takes it, near the card that went, so that the next key acts where the
  // user is and nothing scrolls.
  if (focusInList) {
    std::vector<ui::Widget> nearby = removeButtonsNear(index);
    nearby.push_back(renderedList().newConnection);
    ui::focusFirstInView(nearby);
  }
  if (!unread.empty()) {
    setStatus(unread, true);
  } else if (!keychainRemoval.ok) {
    setStatus("The connection was removed, but not its keychain item: " +
                  (keychainRemoval.message.empty() ? std::string("the keychain refused")
                                                   : keychainRemoval.message),
              true);
  }
}

}  // namespace zanfo::connections
