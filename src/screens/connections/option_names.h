#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The names of a connection string's options that matter to where its secrets stand: which
// options carry a secret and which the driver knows. Names are compared without regard to ASCII
// case, as every reader of the string compares them; a secret's name also as meant.

namespace zanfo::connections {

// The options whose value is a secret whatever it is, as this program spells them.
inline constexpr std::string_view kSecretOptionNames[] = {
    "tlsCertificateKeyFilePassword", "sslClientCertificateKeyPassword", "proxyPassword"};

// The option that carries AWS credentials where its value names the session token.
inline constexpr std::string_view kMechanismPropertiesOption = "authMechanismProperties";

// The property of authMechanismProperties whose value is a secret, with the ":" that the driver
// ends a property's name at, and its name alone.
inline constexpr std::string_view kSessionTokenProperty = "AWS_SESSION_TOKEN:";
inline constexpr std::string_view kSessionTokenName =
    kSessionTokenProperty.substr(0, kSessionTokenProperty.size() - 1);

// A name as the user plainly meant it: %-decoded, read as a person reads it (base/text_as_read.h:
// compatibility forms folded, what draws nothing, controls and blanks removed, combining marks
// dropped, "İ" and "ı" as "i", case folded) and without "\". The driver reads names as written,
// so it ignores an option spelt otherwise, but the secret in its value is the one the user meant
// ("tlsCertificateKeyFile\Password=k3y", "TLSCERTİFİCATEKEYFİLEPASSWORD=k3y", a zero-width space
// or a full-width letter in a name). Compare it without regard to ASCII case.
std::string meantName(std::string_view written);

// The same for a name %-decoded already (a property of authMechanismProperties, whose value the
// driver decodes whole before it reads it).
std::string nameAsRead(std::string_view decoded);

// The name of the secret option that a key names whatever its value, read as meant
// ("proxyPassword" for "PROXY%50assword" or "proxy Password"), or empty.
std::string_view secretOptionName(std::string_view writtenKey);

// Whether a key, read as meant, names authMechanismProperties.
bool namesMechanismProperties(std::string_view writtenKey);

// Whether an option carries a secret: a secret option's name, or authMechanismProperties whose
// value, read as meant, names the session token with its ":" anywhere (other readers split the
// value otherwise).
bool isSecretOption(std::string_view writtenKey, std::string_view writtenValue);

// Whether an option name, as written, is one libmongoc 1.23 reads (without regard to ASCII
// case, and without %-decoding, as it reads them), or one of the proxy options of the format,
// which it ignores but other drivers read. A name it does not know it ignores with a warning.
bool isKnownOptionName(std::string_view key);

// Whether words may name an option by its name as written: at most kLongestNamedOption bytes of
// plain ASCII that shows (no blank, no control). Words name at most kMostOptionsNamed options
// the driver does not read, and count the others.
inline constexpr std::size_t kLongestNamedOption = 40;
inline constexpr std::size_t kMostOptionsNamed = 3;
bool nameableOptionName(std::string_view writtenKey);

// The format's proxy options, as this program spells them; libmongoc 1.23 reads none of them.
inline constexpr std::string_view kProxyOptionNames[] = {"proxyHost", "proxyPort", "proxyUsername",
                                                         "proxyPassword"};

}  // namespace zanfo::connections
