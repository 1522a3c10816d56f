/*
 * Judges the option keys of a connection string by two different readings. The questions about
 * secrets go through meantName, which decodes and folds the key first, so a secret's name in an
 * unusual spelling still counts as one. isKnownOptionName and nameableOptionName take the key
 * exactly as written, so the same key can be secret and yet unknown. Nothing here keeps state: the
 * answers rest on the arguments and constant lists of names.
 */
#include "screens/connections/option_names.h"

#include <algorithm>
#include <span>

#include "base/ascii_case.h"
#include "base/text_as_read.h"
#include "screens/connections/percent_decoding.h"

namespace zanfo::connections {
namespace {

bool isOneOfIgnoringAsciiCase(std::string_view key, std::span<const std::string_view> names) {
  return std::any_of(names.begin(), names.end(),
                     [key](std::string_view name) { return equalsIgnoringAsciiCase(key, name); });
}

}  // namespace

std::string nameAsRead(std::string_view decoded) {
  std::string name = textAsRead(decoded);
  std::erase(name, '\\');
  return name;
}

std::string meantName(std::string_view written) {
  // Decoding comes first, so that a backslash written as "%5C" is erased like a raw one.
  return nameAsRead(percentDecoded(written));
}

std::string_view secretOptionName(std::string_view writtenKey) {
  const std::string key = meantName(writtenKey);
  for (const std::string_view name : kSecretOptionNames) {
    // The view returned points into the constant list, not into the local `key`, so it stays valid
    // after the call and carries the program's spelling.
    if (equalsIgnoringAsciiCase(key, name)) return name;
  }
  return {};
}

bool namesMechanismProperties(std::string_view writtenKey) {
  return equalsIgnoringAsciiCase(meantName(writtenKey), kMechanismPropertiesOption);
}

// The value is decoded too, so "AWS_SESSION_TOKEN%3Aabc" matches through its decoded ":".
bool isSecretOption(std::string_view writtenKey, std::string_view writtenValue) {
  return !secretOptionName(writtenKey).empty() ||
         (namesMechanismProperties(writtenKey) &&
          findIgnoringAsciiCase(meantName(writtenValue), kSessionTokenProperty) !=
              std::string_view::npos);
}

// Bytes from 0x80 up fail whether char is signed (negative, so not above ' ') or unsigned (not
// below 0x7F). An empty key fails as well.
bool nameableOptionName(std::string_view writtenKey) {
  return !writtenKey.empty() && writtenKey.size() <= kLongestNamedOption &&
         std::all_of(writtenKey.begin(), writtenKey.end(),
                     [](char c) { return c > ' ' && c < 0x7F; });
}

bool isKnownOptionName(std::string_view key) {
  static constexpr std::string_view kNames[] = {
      // libmongoc's, as it spells them after lower-casing a name
      "appname",
      "authmechanism",
      "authmechanismproperties",
      "authsource",
      "canonicalizehostname",
      "compressors",
      "connecttimeoutms",
      "directconnection",
      "gssapiservicename",
      "heartbeatfrequencyms",
      "journal",
      "loadbalanced",
      "localthresholdms",
      "maxidletimems",
      "maxpoolsize",
      "maxstalenessseconds",
      "minpoolsize",
      "readconcernlevel",
      "readpreference",
      "readpreferencetags",
      "replicaset",
      "retryreads",
      "retrywrites",
      "safe",
      "serverselectiontimeoutms",
      "serverselectiontryonce",
      "socketcheckintervalms",
      "sockettimeoutms",
      "srvmaxhosts",
      "srvservicename",
      "ssl",
      "sslallowinvalidcertificates",
      "sslallowinvalidhostnames",
      "sslcertificateauthorityfile",
      "sslclientcertificatekeyfile",
      "sslclientcertificatekeypassword",
      "tls",
      "tlsallowinvalidcertificates",
      "tlsallowinvalidhostnames",
      "tlscafile",
      "tlscertificatekeyfile",
      "tlscertificatekeyfilepassword",
      "tlsdisablecertificaterevocationcheck",
      "tlsdisableocspendpointcheck",
      "tlsinsecure",
      "w",
      "waitqueuemultiple",
      "waitqueuetimeoutms",
      "wtimeoutms",
      "zlibcompressionlevel",
  };
  // The key is not decoded here: "PROXY%50assword" is unknown, although secretOptionName answers
  // "proxyPassword" for it.
  return isOneOfIgnoringAsciiCase(key, kNames) || isOneOfIgnoringAsciiCase(key, kProxyOptionNames);
}

}  // namespace zanfo::connections
