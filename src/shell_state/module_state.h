#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shell_state/palette.h"

namespace zanfo::shell_state {

// What start-up asks of the system; tests pass their own answers.
struct SystemQueries {
  int platformId = 0;
  std::function<int()> deviceIdiom;  // asked only on iOS; 1 is a tablet
  std::function<int()> darkMode;     // non-zero for dark appearance
};

// The application's module state: created once at start-up and kept for the life of the process.
// Only the main thread reads or writes it. The MongoDB client, the connected URI and the last
// connect error live with the services that own them; the widget handles live with the screens.
struct ModuleState {
  int platformId = 0;
  bool isIOS = false;
  bool isWeb = false;
  bool isTablet = false;
  bool isHandset = false;
  int isDark = 0;

  Palette palette;
  std::string monoFont;
  std::string uiFont;

  // The saved connections as five parallel lists, replaced together by loadConnections.
  std::vector<std::string> connectionIds;
  std::vector<std::string> connectionNames;
  std::vector<std::string> connectionHosts;
  std::vector<std::string> connectionPorts;
  std::vector<std::string> connectionUris;
  // Beside them, whether a connection's string lives in the keychain alone (its record keeps
  // none); its entry in connectionUris is then empty when the keychain could not give it.
  std::vector<bool> connectionKeychainOnly;
  // And whether the keychain answered that it holds no item for a connection (else, with no
  // string given, it could not be read).
  std::vector<bool> connectionKeychainHoldsNoItem;
  // And whether a connection's stored string lacks secrets that only its keychain item keeps:
  // without the item, the string is not what the user wrote.
  std::vector<bool> connectionSecretsInKeychainOnly;
  // And the copy of each string kept outside the keychain (empty for one kept there alone), which
  // Connect takes where the keychain gives no item when it connects.
  std::vector<std::string> connectionStoredUris;

  // The new-connection form's values.
  std::string formName;
  std::string formHost = "localhost";
  std::string formPort = "27017";
  std::string formUsername;
  std::string formPassword;
  std::string formConnectionString;

  // The query bar's field values.
  std::string queryDatabaseText;
  std::string queryCollectionText;
  std::string queryFilterText = "{}";

  std::string connectedName;
  std::string currentDatabase;
  std::string currentCollection;
  std::string currentFilter = "{}";

  // The explorer's data.
  std::vector<std::string> databases;
  std::int64_t expandedDatabaseIndex = -1;
  std::vector<std::int64_t> collectionDbIndexes;
  std::vector<std::string> collectionNames;
  // Databases whose last collection listing gave no names, with why: the failure's text, or
  // the empty text when the database has no collections. Emptied with the collection lists.
  std::map<std::int64_t, std::string> emptyCollectionListings;
  bool explorerVisible = true;
};

ModuleState& moduleState();

// Computes the flags, the palette and the fonts and gives every other value its initial value.
// Loading the saved connections is the caller's next step.
void initModuleState(const SystemQueries& queries);

}  // namespace zanfo::shell_state
