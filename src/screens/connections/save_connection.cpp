#include "screens/connections/save_connection.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/connection_store/saved_connections.h"
#include "screens/connections/connection_copies.h"
#include "screens/connections/connection_form.h"
#include "screens/connections/connection_list.h"
#include "screens/connections/connection_refusal.h"
#include "screens/connections/connection_string.h"
#include "screens/connections/load_connections.h"
#include "screens/connections/secret_location.h"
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

// Why the keychain did not do as asked, in its words where it gave some.
std::string reasonOf(const platform::KeychainStatus& status, const char* fallback) {
  return status.message.empty() ? std::string(fallback) : status.message;
}

// The keychain item of the connection `id`: its full string. Outside the web build only.
platform::KeychainStatus writeKeychainItem(const std::string& id, const std::string& fullUri) {
  platform::Keychain* keychain = connectionKeychain();
  if (keychain == nullptr) return platform::KeychainStatus::failure("no keychain is available");
  return keychain->write(platform::connectionKeychainKey(id), fullUri);
}

// What the stored copy of `fullUri` lacks, as one phrase: "the password, the option proxyPassword
// and the session token".
std::string keptOutWords(const std::string& fullUri) {
  const std::vector<std::string> keptOut = keptOutOfTheStoredCopy(fullUri);
  if (keptOut.empty()) return "its secrets";
  std::string words = keptOut.front();
  for (std::size_t i = 1; i < keptOut.size(); ++i) {
    words += i + 1 == keptOut.size() ? " and " : ", ";
    words += keptOut[i];
  }
  return words;
}

// Writes the keychain item that holds the full string (outside the web build), then the record,
// which never holds a secret outside the web build. A keychain that cannot keep the item costs
// only the secrets, and the connection is saved all the same, but for a string that lives in the
// keychain alone: nothing of it would be kept anywhere, so nothing is saved. Answers the new
// connection's id and what the status line must say about it, if anything.
struct StoredConnection {
  std::string id;
  std::optional<std::string> warning;
};

StoredConnection storeConnection(const data::NewConnectionInput& input, const std::string& fullUri,
                                 bool holdsASecret, bool isWeb) {
  // Outside the web build, a stored string that differs from the full one lacks its secrets; the
  // record is marked where it lacks one that the driver reads, which only the keychain can give
  // back.
  data::RecordKeeping keeping{data::generateId(), !isWeb && input.connectionString->empty(),
                              !isWeb && !input.connectionString->empty() &&
                                  *input.connectionString != fullUri &&
                                  storedCopyLacksWhatTheDriverReads(fullUri)};
  platform::KeychainStatus keychain;
  if (!isWeb) keychain = writeKeychainItem(keeping.id, fullUri);
  // So that Remove says nothing of an item that never was.
  keeping.noKeychainItem = !isWeb && !keychain.ok;
  const std::string reason = reasonOf(keychain, "it refused the item");
  if (!keychain.ok && keeping.connectionStringInKeychainOnly) {
    throw SaveFailure("the system keychain is unavailable (" + reason + "), and " +
                      (holdsASecret ? "this string's secret cannot be kept apart from it"
                                    : "this string can only be kept there, whole, since Zanfo "
                                      "cannot tell whether a part of it is a secret") +
                      ": nothing was saved");
  }
  std::string failure;
  if (!data::createConnection(input, keeping, &failure)) {
    std::string words = "the connection could not be written to the local store: " + failure;
    // The item of a record that does not exist goes again; where the keychain keeps it, the
    // user is told where the string still is.
    if (!isWeb && keychain.ok) {
      const platform::KeychainStatus removed =
          connectionKeychain()->remove(platform::connectionKeychainKey(keeping.id));
      if (!removed.ok) {
        words += "; its connection string stays in the system keychain (" +
                 reasonOf(removed, "it refused to remove the item") + ")";
      }
    }
    throw SaveFailure(words);
  }
  // Without secrets the record holds the whole string, and nothing is lost.
  if (keychain.ok || input.connectionString == fullUri) return {keeping.id, std::nullopt};
  return {keeping.id, "Saved without " + keptOutWords(fullUri) +
                          ": the system keychain is unavailable (" + reason + ")"};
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
  // The string is judged once: what Save refuses, what it stores and what it says all follow.
  const SecretsLocation where = locateSecrets(fullUri);
  // A text that reads two ways could send a piece of a secret to another host or as another
  // value: nothing of it is stored. Anything else is kept as given; what the driver refuses
  // fails at Connect. A name that holds a connection string is stored without its secrets, so
  // it is judged alike.
  for (std::optional<std::string> refusal : {refusalToSave(where), refusalToSaveName(name)}) {
    if (refusal) throw SaveFailure(std::move(*refusal));
  }
  // Outside the web build the store never sees a secret; host and port are read from the
  // stored copy too, so a raw "@" inside a password cannot end up in the host, and a string that
  // is its own secret takes the fields' host and port.
  const std::string storedUri = isWeb ? fullUri : storedConnectionString(fullUri, where);
  const HostAndPort readBack = readHostAndPort(storedUri, {host, portText});

  data::NewConnectionInput input;
  input.name = isWeb ? name : stripPassword(name);
  input.host = readBack.host;
  input.port = static_cast<double>(portFromText(readBack.portText));
  input.connectionString = storedUri;
  const StoredConnection stored = storeConnection(input, fullUri, where.holdsASecret, isWeb);

  resetFormValues();
  const FocusWas focus = closeConnectionForm();
  const std::string unread = loadConnections();
  renderConnectionList();
  // The list stands where the user left it, but for as much as it takes to show the new card.
  showCardOf(stored.id, focus == FocusWas::kInTheForm ? CardFocus::kConnect : CardFocus::kNone);
  clearFailedSaveMessage();
  if (!unread.empty()) {
    setStatus(unread, true);
  } else if (stored.warning) {
    setStatus(*stored.warning, true);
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
