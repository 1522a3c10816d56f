#include "screens/connections/connection_form.h"

#include "screens/connections/connection_list.h"
#include "screens/connections/connection_string.h"
#include "screens/connections/connection_widgets.h"
#include "screens/connections/save_connection.h"
#include "screens/connections/widget_factories.h"
#include "services/status.h"
#include "shell_state/module_state.h"
#include "ui/elements.h"
#include "ui/fields.h"
#include "ui/focus_handover.h"
#include "ui/scroll_place.h"
#include "ui/sizing.h"
#include "ui/stacks.h"
#include "ui/styling.h"
#include "ui/text.h"

namespace zanfo::connections {
namespace {

constexpr const char* kConnectionStringSample =
    "mongodb+srv://user:password@cluster0.example.mongodb.net/mydb";

ui::Widget fieldLabel(const std::string& text) {
  return mutedText(text, 11);
}

// What a field shows of its kept form value. A value that only repeats the field's placeholder
// ("localhost", "27017") shows as the placeholder, so a fresh form looks fresh; Save reads an
// empty field as that same value.
std::string shownValue(const std::string& value, std::string_view placeholderValue = {}) {
  return value == placeholderValue ? std::string() : value;
}

// The fields show the kept form values, so that what Save reads is what the user sees: a value
// typed before a Cancel is there to keep, change or clear.
void showFormValues(const ConnectionFormFields& fields) {
  const shell_state::ModuleState& state = shell_state::moduleState();
  ui::setText(fields.name, state.formName);
  ui::setText(fields.host, shownValue(state.formHost, kDefaultHost));
  ui::setText(fields.port, shownValue(state.formPort, kDefaultPortText));
  ui::setText(fields.username, state.formUsername);
  ui::setText(fields.password, state.formPassword);
  ui::setText(fields.connectionString, state.formConnectionString);
}

}  // namespace

void onNameFieldChanged(const std::string& text) {
  shell_state::moduleState().formName = text;
}

void onHostFieldChanged(const std::optional<std::string>& text) {
  shell_state::moduleState().formHost = text.value_or(std::string(kDefaultHost));
}

void onPortFieldChanged(const std::optional<std::string>& text) {
  shell_state::moduleState().formPort = text.value_or(std::string(kDefaultPortText));
}

void onUsernameFieldChanged(const std::string& text) {
  shell_state::moduleState().formUsername = text;
}

void onPasswordFieldChanged(const std::string& text) {
  shell_state::moduleState().formPassword = text;
}

void onConnectionStringFieldChanged(const std::string& text) {
  shell_state::moduleState().formConnectionString = text;
}

void resetFormValues() {
  shell_state::ModuleState& state = shell_state::moduleState();
  state.formName.clear();
  state.formHost = std::string(kDefaultHost);
  state.formPort = std::string(kDefaultPortText);
  state.formUsername.clear();
  state.formPassword.clear();
  state.formConnectionString.clear();
}

FocusWas closeConnectionForm() {
  const ConnectionWidgets& widgets = connectionWidgets();
  const bool focusInForm = ui::holdsFocus(widgets.connectionFormBox);
  // Hidden with the form, its button would pass the focus on to what follows, and the screen
  // would scroll to that.
  ui::moveFocusOutOf(widgets.connectionFormBox);
  ui::setHidden(widgets.connectionFormBox, true);
  ui::setHidden(widgets.connectionListBox, false);
  // The list was hidden behind the form, and the screen grew shorter: it stands at its top
  // again unless brought back.
  ui::returnTo(widgets.listPlace);
  return focusInForm ? FocusWas::kInTheForm : FocusWas::kElsewhere;
}

void onCancelConnectionFormPressed() {
  if (closeConnectionForm() == FocusWas::kInTheForm) focusNewConnectionInView();
}

void showNewConnectionForm() {
  // A message about the list ("Connection failed: ...") is not about the new connection.
  services::hideStatus();
  ConnectionWidgets& widgets = connectionWidgets();
  widgets.listPlace = ui::scrollPlaceAround(widgets.connectionListBox);
  const bool focusInList = ui::holdsFocus(widgets.connectionListBox);
  // Hidden with the list, "+ New Connection" would pass its focus on to what follows, and the
  // screen would scroll to that.
  ui::moveFocusOutOf(widgets.connectionListBox);
  ui::removeAllChildren(widgets.connectionFormBox);
  ui::setHidden(widgets.connectionListBox, true);
  ui::setHidden(widgets.connectionFormBox, false);

  ui::Widget formCard = ui::verticalStack(12);
  ui::setBackgroundColor(formCard, colorOf(shell_state::moduleState().palette.surfaceColor));
  ui::setCornerRadius(formCard, 12);
  ui::setInsets(formCard, {20, 24, 20, 24});

  ConnectionFormFields fields;
  fields.name = ui::textField("e.g. Production, Local dev...", onNameFieldChanged);
  fields.host =
      ui::textField("localhost", [](const std::string& text) { onHostFieldChanged(text); });
  fields.port = ui::textField("27017", [](const std::string& text) { onPortFieldChanged(text); });
  fields.username = ui::textField("", onUsernameFieldChanged);
  fields.password = ui::textField("", onPasswordFieldChanged);
  ui::setPasswordMode(fields.password);
  fields.connectionString = ui::textField(kConnectionStringSample, onConnectionStringFieldChanged);
  showFormValues(fields);

  ui::Widget buttons = ui::horizontalStack(8);
  ui::addChild(buttons, mutedButton("Cancel", onCancelConnectionFormPressed));
  ui::addChild(buttons, ui::spacer());
  const bool isWeb = shell_state::moduleState().isWeb;
  ui::addChild(buttons, accentButton("Save Connection",
                                     [fields, isWeb] { onSaveConnectionPressed(fields, isWeb); }));

  for (const ui::Widget& child : {
           headingText("New Connection", 18, true),
           fieldLabel("Name"),
           fields.name,
           fieldLabel("Host"),
           fields.host,
           fieldLabel("Port"),
           fields.port,
           fieldLabel("Username (optional)"),
           fields.username,
           fieldLabel("Password (optional)"),
           fields.password,
           ui::divider(),
           dimText("or connect via full URI (overrides above)", 11),
           fieldLabel("Connection String"),
           fields.connectionString,
           buttons,
       }) {
    ui::addChild(formCard, child);
  }
  widgets.formFields = fields;
  // The spacer puts "Save Connection" at the right end of the card.
  ui::matchParentWidth(buttons);
  ui::addChild(widgets.connectionFormBox, formCard);
  ui::matchParentWidth(formCard);
  // The user opened the form from the list: the keys go on to its first field.
  if (focusInList) {
    ui::scrollToShow(fields.name);
    ui::focusFirstInView({fields.name});
  }
}

}  // namespace zanfo::connections
