#include "meant_string_faults.h"

#include <algorithm>
#include <optional>

#include "base/ascii_case.h"
#include "screens/connections/connection_copies.h"
#include "screens/connections/connection_refusal.h"
#include "screens/connections/connection_string.h"
#include "screens/connections/driver_verdict.h"
#include "screens/connections/option_names.h"
#include "screens/connections/secret_location.h"

namespace zanfo::testsupport {
namespace {

bool holds(const std::string& text, const std::string& piece) {
  return findIgnoringAsciiCase(text, piece) != std::string::npos;
}

// The meant secrets, as meant and as written encoded, where they are long enough and stand
// nowhere in the string without its secrets, nor in it with its secrets emptied (a database
// "omomomom" holds a password "omomom"; an option's name "tlsCertificateKeyFilePassword" a
// password "tlsCertificateKeyFil").
std::vector<std::string> meantSecrets(const MeantString& meant) {
  const std::string withoutThem =
      writtenString(withValuesTheDriverIgnoresEmptied(withoutSecrets(meant)));
  const std::string emptied =
      writtenString(withValuesTheDriverIgnoresEmptied(withSecretsEmptied(meant)));
  std::vector<std::string> secrets;
  // A secret made of the bytes of the masks' bullets and colon may stand in a mask itself.
  const auto madeOfMaskBytes = [](const std::string& text) {
    return text.find_first_not_of("\xE2\x80\xA2:") == std::string::npos;
  };
  const auto add = [&](const std::string& secret) {
    if (secret.size() < 6 || madeOfMaskBytes(secret)) return;
    for (std::string written : {secret, encodedByTheOracle(secret)}) {
      if (!holds(withoutThem, written) && !holds(emptied, written))
        secrets.push_back(std::move(written));
    }
  };
  if (meansAPassword(meant)) add(*meant.password);
  for (const std::string& value : meantSecretOptionValues(meant, false))
    add(value);
  // What the driver does not read is never known to be safe.
  for (const std::string& value : meantValuesTheDriverIgnores(meant))
    add(value);
  return secrets;
}

}  // namespace

MeantStringVerdict judge(const MeantString& meant) {
  MeantStringVerdict verdict;
  const std::string written = writtenString(meant);
  const std::optional<DriverUriReading> reading = driverUriReading(written);
  verdict.readAsMeant = reading && readAsMeant(meant, *reading);
  const std::optional<std::string> saveRefusal =
      connections::refusalToSave(connections::locateSecrets(written));
  const std::optional<std::string> connectRefusal = connections::refusalToConnect(written);
  verdict.sent = !connectRefusal;
  const auto fault = [&](const char* words) { verdict.faults.emplace_back(words); };

  if (!saveRefusal) {
    const std::string stored = connections::storedConnectionString(written);
    const std::string shown = connections::shownSavedConnectionString(written);
    for (const std::string& secret : meantSecrets(meant)) {
      if (holds(stored, secret)) fault("a meant secret is stored outside the keychain");
      if (holds(shown, secret)) fault("a meant secret is shown");
    }
  }
  // What the driver reads otherwise than meant may be no secret's business (an option glued
  // into a secret option's value); the password goes only with its user, to its hosts.
  if (meansAPassword(meant) && !connectRefusal &&
      !(reading && passwordGoesWhereMeant(meant, *reading))) {
    fault("a password is sent with a string read otherwise than meant");
  }
  if (meansASecret(meant) && reading && !secretsKeptSecret(meant, *reading) && !connectRefusal) {
    fault("a secret is sent where it is not meant");
  }
  // The same text as a connection's name: stored without its password where Save keeps it, and
  // shown masked on its card also where an earlier build kept it.
  const std::string shownName = connections::shownConnectionName(written);
  const std::optional<std::string> storedName =
      connections::refusalToSaveName(written) ? std::nullopt
                                              : std::optional(connections::stripPassword(written));
  for (const std::string& secret : meantSecrets(meant)) {
    if (storedName && holds(*storedName, secret)) fault("a meant secret is stored in a name");
    if (holds(shownName, secret)) fault("a meant secret is shown in a name");
  }
  if (!verdict.readAsMeant && meansASecret(meant) && !saveRefusal &&
      !connections::wholeStringIsSecret(written) &&
      !(reading && secretsKeptSecret(meant, *reading))) {
    fault("a string whose secrets are read elsewhere is kept outside the keychain");
  }
  if (!connectRefusal && !reading) fault("a string the driver refuses is sent");
  // Under MONGODB-AWS the driver reads the session token under its own name alone: one spelt
  // otherwise would be left out, and the driver would sign in without it.
  const bool signsInWithAws =
      std::any_of(meant.options.begin(), meant.options.end(), [](const auto& option) {
        return equalsIgnoringAsciiCase(option.first, "authMechanism") &&
               equalsIgnoringAsciiCase(option.second, "MONGODB-AWS");
      });
  if (signsInWithAws && reading && !saveRefusal && writesATokenSpeltOtherwise(meant)) {
    fault("a token the driver does not read under MONGODB-AWS is kept at Save");
  }
  // Nor does it read any other option it does not know: it would sign in without what that
  // holds (another client's AWS_SECRET_ACCESS_KEY=...).
  const bool ignoresAnOption = !meantValuesTheDriverIgnores(meant).empty();
  if (signsInWithAws && reading && !saveRefusal && ignoresAnOption) {
    fault("an option the driver does not read under MONGODB-AWS is kept at Save");
  }
  if (meant.encodeCredentials && meant.encodeDatabase && meant.encodeValues &&
      meant.slashBeforeOptions && meant.beforeOptions == "?" && meant.betweenOptions == "&" &&
      meant.betweenProperties == "," && writtenPlainly(meant)) {
    if (saveRefusal && !(signsInWithAws && ignoresAnOption) &&
        !writesAnUnreadOptionAfterASecret(meant)) {
      fault("a string written percent-encoded is refused at Save");
    }
    // libmongoc ignores the proxy options, so Connect refuses every string that holds one.
    if (connectRefusal && reading && verdict.readAsMeant && reading->ignoredOptions.empty()) {
      fault(
          "a string written percent-encoded that the driver reads as meant is refused at Connect");
    }
  }
  return verdict;
}

std::vector<std::string> driverVerdictFaults(std::string_view uri) {
  std::vector<std::string> faults;
  const std::string text(uri);
  const platform::DriverReading whole = platform::askDriverToRead(text);
  if (platform::askDriverToRead(connections::askedOfTheDriver(uri)) != whole) {
    faults.emplace_back(
        "the driver's verdict asked of the shorter string is not its verdict on "
        "the whole string");
  }
  if (connections::driverVerdictOn(uri) != whole) {
    faults.emplace_back("the verdict kept is not the driver's");
  }
  // The oracle reads text up to a NUL byte, as C strings end.
  if (text.find('\0') != std::string::npos) return faults;
  const std::string error = driverUriError(uri);
  const std::optional<std::string> words =
      error.empty() ? std::nullopt : std::optional<std::string>("Failed to parse URI: " + error);
  if (whole.failure != words) {
    faults.emplace_back("the driver's verdict is not libmongoc's on the whole string");
  }
  return faults;
}

std::vector<std::string> driverStringFaults(std::string_view uri) {
  std::vector<std::string> faults;
  const std::string handed = connections::connectionStringForTheDriver(uri);
  // The oracle reads text up to a NUL byte, as C strings end.
  if (uri.find('\0') != std::string_view::npos) {
    if (handed != uri) faults.emplace_back("a string with a NUL byte is handed on as written");
    return faults;
  }
  if (driverUriError(handed) != driverUriError(uri)) {
    faults.emplace_back("the driver refuses the handed string otherwise than the whole string");
  }
  std::optional<DriverUriReading> whole = driverUriReading(uri);
  std::optional<DriverUriReading> read = driverUriReading(handed);
  if (!whole || !read) return faults;
  for (const std::string& ignored : read->ignoredOptions) {
    const auto proxy = [&ignored](std::string_view name) {
      return equalsIgnoringAsciiCase(ignored, name);
    };
    if (std::none_of(std::begin(connections::kProxyOptionNames),
                     std::end(connections::kProxyOptionNames), proxy)) {
      faults.emplace_back("the handed string holds an option the driver ignores: " + ignored);
    }
  }
  whole->ignoredOptions.clear();
  read->ignoredOptions.clear();
  if (read->publicPart != whole->publicPart) {
    faults.emplace_back(
        "the driver reads other hosts, options or credentials from the handed "
        "string:\n" +
        read->publicPart + "against\n" + whole->publicPart);
  }
  if (*read != *whole) {
    faults.emplace_back(
        "the driver reads another user, password, secret option, property or TLS "
        "from the handed string");
  }
  return faults;
}

}  // namespace zanfo::testsupport
