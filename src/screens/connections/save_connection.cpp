#include "screens/connections/save_connection.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "data/connection_store/saved_connections.h"
#include "screens/connections/connection_copies.h"
#include "screens/connections/connection_form.h"
#include "screens/connections/connection_list.h"
#include "screens/connections/connection_refusal.h"
#include "screens/connections/connection_string.h"
#include "screens/connections/load_connections.h"
#include "screens/connections/status_line.h"
#include "shell_state/module_state.h"
#include "ui/sizing.h"
#include "ui/text.h"

namespace zanfo::connections {
namespace {

class SaveFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

constexpr std::string_view kSaveErrorPrefix = "Error saving: ";

// A successful save takes away what a failed one said, which would stand above the new card as
// if this save had failed too; what any other action said stays.
void clearFailedSaveMessage() {
  const ui::Widget& line = connectionWidgets().statusLabel;
  if (!ui::isHidden(line) && ui::textOf(line).rfind(kSaveErrorPrefix, 0) == 0) hideStatus();
}

// The field's text, else the form value, else the fallback.
std::string firstNonEmpty(const ui::Widget& field, const std::string& formValue,
                          const std::string& fallback = "") {
  std::string text = ui::textOf(field);
  if (!text.empty()) return text;
  return formValue.empty() ? fallback : formValue;
}

// Creates the record (which never holds a secret outside the web build) and, outside the web
// build, the keychain item that holds the full string. A keychain that cannot keep the item
// costs only the secrets: the connection is saved all the same. Answers what the status line
// must say about it, or nothing.
std::optional<std::string> storeConnection(const data::NewConnectionInput& input,
                                           const std::string& fullUri, bool isWeb) {
  std::string failure;
  const std::optional<data::CreatedConnection> created = data::createConnection(input, &failure);
  if (!created) {
    throw SaveFailure("the connection could not be written to the local store: " + failure);
  }
  if (isWeb) return std::nullopt;

  platform::Keychain* keychain = connectionKeychain();
  const platform::KeychainStatus status =
      keychain != nullptr ? keychain->write(platform::connectionKeychainKey(created->id), fullUri)
                          : platform::KeychainStatus::failure("no keychain is available");
  // Without secrets the record holds the whole string, and nothing is lost.
  if (status.ok || input.connectionString == fullUri) return std::nullopt;
  const std::string reason =
      status.message.empty() ? std::string("it refused the item") : status.message;
  // A text whose secrets cannot be told apart has no copy of it stored at all.
  const char* without = input.connectionString->empty() ? "the connection string" : "the password";
  return std::string("Saved without ") + without + ": the system keychain is unavailable (" +
         reason + ")";
}

void saveFromForm(const ConnectionFormFields& fields, bool isWeb) {
  const shell_state::ModuleState& state = shell_state::moduleState();
  const std::string name = firstNonEmpty(fields.name, state.formName, "Untitled");
  const std::string host = firstNonEmpty(fields.host, state.formHost, std::string(kDefaultHost));
  const std::string portText =
      firstNonEmpty(fields.port, state.formPort, std::string(kDefaultPortText));
  const std::string username = firstNonEmpty(fields.username, state.formUsername);
  const std::string password = firstNonEmpty(fields.password, state.formPassword);
  const std::string given = firstNonEmpty(fields.connectionString, state.formConnectionString);

  const std::string fullUri = composeConnectionString(given, host, portText, username, password);
  // The driver would send a piece of a secret to another host or as another value: nothing of
  // it is stored. Anything else is kept as given; what the driver refuses fails at Connect.
  if (std::optional<std::string> refusal = refusalToSave(fullUri)) {
    throw SaveFailure(std::move(*refusal));
  }
  // Outside the web build the store never sees a secret; host and port are read from the
  // stored copy too, so a raw "@" inside a password cannot end up in the host, and a string that
  // is its own secret takes the fields' host and port.
  const std::string storedUri = isWeb ? fullUri : storedConnectionString(fullUri);
  const HostAndPort readBack = readHostAndPort(storedUri, {host, portText});

  data::NewConnectionInput input;
  input.name = isWeb ? name : stripPassword(name);
  input.host = readBack.host;
  input.port = static_cast<double>(portFromText(readBack.portText));
  input.connectionString = storedUri;
  const std::optional<std::string> warning = storeConnection(input, fullUri, isWeb);

  resetFormValues();
  const ConnectionWidgets& widgets = connectionWidgets();
  ui::setHidden(widgets.connectionFormBox, true);
  ui::setHidden(widgets.connectionListBox, false);
  const std::string unread = loadConnections();
  renderConnectionList();
  clearFailedSaveMessage();
  if (!unread.empty()) {
    setStatus(unread, true);
  } else if (warning) {
    setStatus(*warning, true);
  }
}

}  // namespace

void onSaveConnectionPressed(const ConnectionFormFields& fields, bool isWeb) {
  try {
    saveFromForm(fields, isWeb);
  } catch (const std::exception& failure) {
    const std::string message = failure.what();
    setStatus(std::string(kSaveErrorPrefix) + (message.empty() ? "unknown error" : message), true);
  } catch (...) {
    setStatus(std::string(kSaveErrorPrefix) + "unknown error", true);
  }
}

}  // namespace zanfo::connections
