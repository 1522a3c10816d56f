#include "screens/connections/connection_copies.h"

#include <algorithm>

#include "screens/connections/connection_string.h"
#include "screens/connections/connection_string_doubts.h"
#include "screens/connections/connection_string_reading.h"
#include "screens/connections/option_names.h"
#include "screens/connections/secret_location.h"
#include "screens/workspace/connection_mask.h"

namespace zanfo::connections {

namespace {

// The copy with `setting` ("tls=true", ...) behind its last option: a later option overrides an
// earlier one of the same name.
std::string withOptionAtTheEnd(const std::string& copy, std::string_view setting) {
  const ConnectionStringReading reading = *readConnectionString(copy);
  std::string joined = copy;
  if (reading.optionsBegin == copy.size()) {
    joined += reading.slash == copy.size() ? "/?" : "?";
  } else if (!copy.ends_with('?') && !copy.ends_with('&')) {
    joined += '&';
  }
  joined += setting;
  return joined;
}

// The copy turns TLS on or off as the driver reads the string written. Dropping a secret option
// can turn it off (any TLS option turns TLS on where "tls" and "ssl" say nothing the driver
// reads, as an empty "tls=" does not), so the copy then says so itself, by the driver's own
// reading: "tls", or "ssl" where the copy writes that older name (the driver refuses the two
// where they differ), or both. Nothing where none serves: the string is kept in the keychain
// alone.
std::string withTlsAsTheDriverReads(const std::string& copy, bool tls,
                                    const SecretsLocation& copyRead) {
  if (copyRead.tls == tls) return copy;
  const std::string value = tls ? "true" : "false";
  for (const std::string& setting :
       {"tls=" + value, "ssl=" + value, "tls=" + value + "&ssl=" + value}) {
    std::string settled = withOptionAtTheEnd(copy, setting);
    const SecretsLocation settledRead = locateSecrets(settled);
    if (!settledRead.driverRefusal && !settledRead.wholeStringIsSecret && settledRead.tls == tls)
      return settled;
  }
  return {};
}

std::string storedCopy(std::string_view uri, const SecretsLocation& where) {
  if (where.wholeStringIsSecret) return {};
  if (!hasScheme(uri)) return std::string(uri);
  std::string stripped = stripPassword(uri);
  if (stripped == uri) return stripped;
  // A copy that would be its own secret where the string is not (one the driver refuses where
  // it reads the string) would be kept whole the next time it is stored: the copy is kept only
  // where storing it again changes nothing.
  const SecretsLocation copyRead = locateSecrets(stripped);
  if (copyRead.wholeStringIsSecret) return {};
  return withTlsAsTheDriverReads(stripped, where.tls, copyRead);
}

}  // namespace

std::string storedConnectionString(std::string_view uri) {
  return storedCopy(uri, locateSecrets(uri));
}

std::string storedConnectionString(std::string_view uri, const SecretsLocation& where) {
  return storedCopy(uri, where);
}

namespace {

// The options whose values the stored copy leaves out, one after the other: those the password
// as hidden takes in go with it.
template <typename Visit>
void visitOptionsLeftOut(const ConnectionStringReading& reading, Visit visit) {
  for (const ReadOption& option : reading.options) {
    if (option.secret && !reading.goesWithThePassword(option)) visit(option);
  }
}

}  // namespace

std::vector<std::string> keptOutOfTheStoredCopy(std::string_view uri) {
  std::vector<std::string> keptOut;
  const std::optional<ConnectionStringReading> reading = readConnectionString(uri);
  if (!reading) return keptOut;
  const auto note = [&keptOut](std::string what) {
    if (std::find(keptOut.begin(), keptOut.end(), what) == keptOut.end()) {
      keptOut.push_back(std::move(what));
    }
  };
  if (reading->holdsAPassword()) note("the password");
  std::vector<std::string_view> unread;  // options the driver does not read, by name
  std::size_t unnamed = 0;
  visitOptionsLeftOut(*reading, [&](const ReadOption& option) {
    const std::string_view key = uri.substr(option.begin, option.keyEnd - option.begin);
    if (!isKnownOptionName(key)) {
      if (std::find(unread.begin(), unread.end(), key) != unread.end()) return;
      if (unread.size() < kMostOptionsNamed && nameableOptionName(key)) {
        unread.push_back(key);
      } else {
        ++unnamed;
      }
      return;
    }
    const std::string_view name =
        secretOptionName(uri.substr(option.begin, option.meantKeyEnd - option.begin));
    note(name.empty() ? std::string("the session token") : "the option " + std::string(name));
  });
  for (const std::string_view key : unread)
    note("the option " + std::string(key));
  if (unnamed > 0) {
    note(std::to_string(unnamed) + (unread.empty() ? "" : " other") +
         (unnamed == 1 ? " option" : " options") + " that the driver does not read");
  }
  return keptOut;
}

bool storedCopyLacksWhatTheDriverReads(std::string_view uri) {
  const std::optional<ConnectionStringReading> reading = readConnectionString(uri);
  if (!reading) return false;
  bool lacks = reading->holdsAPassword();
  visitOptionsLeftOut(*reading, [&](const ReadOption& option) {
    lacks = lacks || isKnownOptionName(uri.substr(option.begin, option.keyEnd - option.begin));
  });
  return lacks;
}

std::string shownConnectionName(std::string_view name) {
  if (!readNameAsWritten(name).secretsLocated) {
    return std::string(name.substr(0, name.find("://") + 3)) + std::string(workspace::kSecretMask);
  }
  return workspace::maskConnectionString(name);
}

std::string shownSavedConnectionString(std::string_view uri) {
  if (wholeStringIsSecret(uri)) return std::string(workspace::kSecretMask);
  return workspace::maskConnectionString(uri);
}

}  // namespace zanfo::connections
