/*
 * Writes a MongoDB connection string from parts whose meaning is known, and checks a driver's
 * reading of it against that meaning. The parts sit in a MeantString, which writtenString turns
 * into text. Secrets are found by name: spelled makes the variants, knownSecretName maps a written
 * name back to its plain one, and tokenIn looks for the session token inside a properties value.
 * The checks at the end take the MeantString as it was written, not yet decoded, since they pass
 * it through asRead themselves; decoding it beforehand would decode twice.
 */
#include "meant_string.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

namespace zanfo::testsupport {
namespace {

constexpr const char* kTokenName = "AWS_SESSION_TOKEN";
constexpr const char* kPropertiesName = "authMechanismProperties";
// knownSecretName lists these entries by index, so a name added here must be added there too.
constexpr const char* kSecretOptionNames[] = {"tlsCertificateKeyFilePassword",
                                              "sslClientCertificateKeyPassword", "proxyPassword"};

// Folds A-Z alone, whatever the locale, so the bytes of a non-ASCII letter must match exactly and
// "İ" never equals "i".
bool sameIgnoringCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

// The code point as UTF-8 (below U+10000 is all the spellings need).
std::string utf8(unsigned codePoint) {
  std::string out;
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    // Two bytes carry 5 and 6 bits: U+0130 gives 0xC0 | 4 and 0x80 | 0x30, that is C4 B0.
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
  return out;
}

bool isSecretOptionName(const std::string& name) {
  // The answer is in the table's own spelling, so an exact comparison is enough here.
  const std::optional<std::string> known = knownSecretName(name);
  return known && std::any_of(std::begin(kSecretOptionNames), std::end(kSecretOptionNames),
                              [&](const char* secret) { return *known == secret; });
}

bool namesTheProperties(const std::string& name) {
  return knownSecretName(name) == std::optional<std::string>(kPropertiesName);
}

// The first session token in a value of authMechanismProperties, its name spelt any way and
// followed by ":" or a full-width "：".
struct TokenAt {
  // Offset just past the sign. Callers take the token to run from here to the end of the value,
  // with whatever follows it.
  std::size_t valueBegin = 0;
  bool plain = false;  // written "AWS_SESSION_TOKEN:" (ASCII case aside)
};

// Tries each spelling with each sign and keeps the match that starts earliest, so the result
// doesn't depend on the order of the spellings.
std::optional<TokenAt> tokenIn(const std::string& value) {
  std::optional<TokenAt> first;
  std::size_t firstAt = std::string::npos;
  for (const NameSpelling spelling : kEveryNameSpelling) {
    const std::string name = spelled(kTokenName, spelling);
    for (const std::string sign : {":", "\xEF\xBC\x9A"}) {
      const std::string written = name + sign;
      // The sum stays on the left because value.size() - written.size() would wrap around when the
      // value is the shorter one.
      for (std::size_t at = 0; at + written.size() <= value.size(); ++at) {
        if (!sameIgnoringCase(std::string_view(value).substr(at, written.size()), written))
          continue;
        if (at < firstAt) {
          firstAt = at;
          first = TokenAt{at + written.size(), spelling == NameSpelling::kAsIs && sign == ":"};
        }
        // Later matches of the same text start further right, so they can't be the earliest.
        break;
      }
    }
  }
  return first;
}

bool carriesASessionToken(const std::pair<std::string, std::string>& option) {
  return namesTheProperties(option.first) && tokenIn(option.second).has_value();
}

bool carriesASecret(const std::pair<std::string, std::string>& option) {
  return isSecretOptionName(option.first) || carriesASessionToken(option);
}

// The name is one of the secret names spelt another way than its own.
bool spelledOtherwise(const std::string& name) {
  const std::optional<std::string> known = knownSecretName(name);
  // A difference in ASCII case alone doesn't count: "PROXYPASSWORD" is still the plain spelling.
  return known && !sameIgnoringCase(name, *known);
}

}  // namespace

// A name without the letter a spelling alters comes back unaltered, or merely in capitals.
// "proxyPassword" has no "i", so its Turkish and dotless forms equal the plain name once case is
// ignored, and knownSecretName finds it as plain.
std::string spelled(const std::string& name, NameSpelling spelling) {
  const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  std::string out;
  switch (spelling) {
    case NameSpelling::kAsIs:
      return name;
    case NameSpelling::kTurkishCapitals:
      for (const char c : name) {
        if (c == 'i' || c == 'I') {
          out += utf8(0x130);
        } else {
          out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
        }
      }
      return out;
    case NameSpelling::kDotlessI: {
      out = name;
      const std::size_t at = out.find_first_of("iI");
      if (at != std::string::npos) out.replace(at, 1, utf8(0x131));
      return out;
    }
    case NameSpelling::kFullWidthFirstLetter: {
      out = name;
      const auto at = std::find_if(out.begin(), out.end(), isLetter);
      if (at == out.end()) return out;
      const char c = *at;
      // Keeps the letter's place in the alphabet: "t" is 19 after "a", so it becomes U+FF54.
      // isLetter has already ruled out anything else, so one comparison tells the cases apart.
      const unsigned wide = c >= 'a' ? 0xFF41 + static_cast<unsigned>(c - 'a')
                                     : 0xFF21 + static_cast<unsigned>(c - 'A');
      return out.replace(at, at + 1, utf8(wide));
    }
    case NameSpelling::kZeroWidthSpaceInside:
      // Names are ASCII, so cutting at a byte never splits a character: the 17 bytes of
      // AWS_SESSION_TOKEN part after "AWS_SESS".
      return name.substr(0, name.size() / 2) + utf8(0x200B) + name.substr(name.size() / 2);
    case NameSpelling::kSoftHyphenInside:
      return name.substr(0, name.size() / 2) + utf8(0xAD) + name.substr(name.size() / 2);
    case NameSpelling::kControlByteAfter:
      return name + "\x01";
    case NameSpelling::kAccentOnTheFirstVowel: {
      out = name;
      const std::size_t at = out.find_first_of("aeouAEOU");
      // U+0301 is a combining mark, which applies to the character before it, so it goes in after
      // the vowel.
      if (at != std::string::npos) out.insert(at + 1, utf8(0x301));
      return out;
    }
  }
  return name;
}

std::optional<std::string> knownSecretName(const std::string& written) {
  const char* const names[] = {kSecretOptionNames[0], kSecretOptionNames[1], kSecretOptionNames[2],
                               kPropertiesName, kTokenName};
  for (const char* name : names) {
    for (const NameSpelling spelling : kEveryNameSpelling) {
      // Returns the plain name rather than the text as written, which lets callers compare the
      // result with ==.
      if (sameIgnoringCase(written, spelled(name, spelling))) return std::string(name);
    }
  }
  return std::nullopt;
}

bool writesATokenSpeltOtherwise(const MeantString& meant) {
  return std::any_of(meant.options.begin(), meant.options.end(), [&](const auto& option) {
    const std::optional<TokenAt> token =
        namesTheProperties(option.first) ? tokenIn(option.second) : std::nullopt;
    // Any one of the three is enough, but a token must be there: an oddly spelt properties name
    // without one doesn't count.
    return token && (!token->plain || spelledOtherwise(option.first) || meant.optionSign != "=");
  });
}

bool writtenPlainly(const MeantString& meant) {
  // The sign is shared by all options, and it is judged even when there are none.
  if (meant.optionSign != "=") return false;
  return std::none_of(meant.options.begin(), meant.options.end(), [](const auto& option) {
    if (spelledOtherwise(option.first)) return true;
    const std::optional<TokenAt> token =
        namesTheProperties(option.first) ? tokenIn(option.second) : std::nullopt;
    return token && !token->plain;
  });
}

std::string encodedByTheOracle(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : text) {
    // std::isalnum follows the C locale and may accept bytes above 0x7F, so the range test keeps
    // those encoded. The unsigned char matters as well: a negative value would be undefined for
    // isalnum and a bad index into kHex.
    if (std::isalnum(c) != 0 && c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string writtenString(const MeantString& meant) {
  const auto credential = [&](const std::string& text) {
    return meant.encodeCredentials ? encodedByTheOracle(text) : text;
  };
  std::string uri = meant.srv ? "mongodb+srv://" : "mongodb://";
  if (meant.user) {
    uri += credential(*meant.user);
    // An empty password still writes its ":", while an absent one writes nothing; without a user,
    // neither is written.
    if (meant.password) {
      uri += ':';
      uri += credential(*meant.password);
    }
    uri += "@";
  }
  for (std::size_t i = 0; i < meant.hosts.size(); ++i)
    uri += (i == 0 ? "" : ",") + meant.hosts[i];
  // A database that is present but empty still writes the "/".
  if (meant.database) {
    uri += "/" + (meant.encodeDatabase ? encodedByTheOracle(*meant.database) : *meant.database);
  } else if (!meant.options.empty() && meant.slashBeforeOptions) {
    uri += "/";
  }
  for (std::size_t i = 0; i < meant.options.size(); ++i) {
    const auto& [name, meantValue] = meant.options[i];
    std::string value = meantValue;
    if (namesTheProperties(name)) {
      // Replaces before encoding, so with encodeValues the separator is encoded along with the
      // value. The search resumes after the inserted text, so a separator that itself holds a ","
      // isn't replaced again.
      for (std::size_t comma = value.find(','); comma != std::string::npos;
           comma = value.find(',', comma + meant.betweenProperties.size())) {
        value.replace(comma, 1, meant.betweenProperties);
      }
    }
    uri += (i == 0 ? meant.beforeOptions : meant.betweenOptions) + name + meant.optionSign +
           (meant.encodeValues ? encodedByTheOracle(value) : value);
  }
  return uri;
}

bool meansAPassword(const MeantString& meant) {
  return meant.user && meant.password && !meant.password->empty();
}

bool meansASecret(const MeantString& meant) {
  return meansAPassword(meant) ||
         std::any_of(meant.options.begin(), meant.options.end(), carriesASecret);
}

std::string meantHosts(const MeantString& meant) {
  // Needs at least one host, and takes the first alone, as written, with no port.
  if (meant.srv) return "srv [" + meant.hosts.front() + "]\n";
  std::string listed;
  for (const std::string& host : meant.hosts) {
    const bool bracketed = host.front() == '[';
    const std::size_t close = bracketed ? host.find(']') : std::string::npos;
    // In brackets the port's colon is sought from the "]" on, since the address has colons of its
    // own: "[::1]:27018" has close 4 and colon 5, and gives "host ::1 27018".
    const std::size_t colon = bracketed ? host.find(':', close) : host.find(':');
    std::string name = host.substr(0, colon);
    if (bracketed) name = name.substr(1, close - 1);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string port = colon == std::string::npos ? "27017" : host.substr(colon + 1);
    listed += "host " + name + " " + port + "\n";
  }
  return listed + "srv -\n";
}

std::vector<std::string> meantSecretOptionValues(const MeantString& meant, bool driverReads) {
  std::vector<std::string> values;
  for (const auto& [name, value] : meant.options) {
    // The sign and the name's spelling matter only when asking what the driver reads; otherwise
    // each meant secret is listed.
    const bool readable = !driverReads || (!spelledOtherwise(name) && meant.optionSign == "=");
    if (isSecretOptionName(name) && readable &&
        !(driverReads && sameIgnoringCase(name, "proxyPassword"))) {
      values.push_back(value);
    }
    if (const std::optional<TokenAt> token =
            namesTheProperties(name) ? tokenIn(value) : std::nullopt;
        token && readable && (!driverReads || token->plain)) {
      values.push_back(value.substr(token->valueBegin));
    }
  }
  return values;
}

namespace {

// Whether the meant option `name` is one the driver splits out and ignores, by its own reading of
// the name, the proxy options it ignores but the program keeps aside.
bool ignoredByTheDriver(const MeantString& meant, const std::string& name) {
  const bool splitAsOptions = meant.slashBeforeOptions && meant.beforeOptions == "?" &&
                              meant.betweenOptions == "&" && meant.optionSign == "=";
  if (!splitAsOptions) return false;
  // The proxy's options are the format's, which other drivers read: the program keeps its host,
  // port and user name, hides its password as a secret option, and Connect refuses them all.
  for (const char* proxy : {"proxyHost", "proxyPort", "proxyUsername", "proxyPassword"}) {
    if (sameIgnoringCase(name, proxy)) return false;
  }
  const std::optional<bool> known = driverKnowsOptionName(name);
  // No answer means that the driver refuses the whole string, which isn't the same as ignoring the
  // option.
  return known && !*known;
}

}  // namespace

std::vector<std::string> meantValuesTheDriverIgnores(const MeantString& meant) {
  std::vector<std::string> values;
  for (const auto& [name, value] : meant.options) {
    if (ignoredByTheDriver(meant, name)) values.push_back(value);
  }
  return values;
}

bool writesAnUnreadOptionAfterASecret(const MeantString& meant) {
  for (std::size_t i = 1; i < meant.options.size(); ++i) {
    const std::string& before = meant.options[i - 1].first;
    if ((isSecretOptionName(before) || namesTheProperties(before)) &&
        ignoredByTheDriver(meant, meant.options[i].first)) {
      return true;
    }
  }
  return false;
}

MeantString withValuesTheDriverIgnoresEmptied(const MeantString& meant) {
  MeantString emptied = meant;
  for (auto& [name, value] : emptied.options) {
    // The verdict rests on names and separators, never on values, so clearing some can't change
    // the answer for the rest.
    if (ignoredByTheDriver(meant, name)) value.clear();
  }
  return emptied;
}

MeantString withoutSecrets(const MeantString& meant) {
  MeantString bare = meant;
  bare.password.reset();
  // An authMechanismProperties option that carries a token goes whole, its other properties
  // included.
  std::erase_if(bare.options, carriesASecret);
  return bare;
}

MeantString withSecretsEmptied(const MeantString& meant) {
  MeantString emptied = meant;
  if (emptied.password) emptied.password = "";
  for (auto& [name, value] : emptied.options) {
    if (carriesASessionToken({name, value})) {
      // Cuts right after the sign: "SERVICE_NAME:x,AWS_SESSION_TOKEN:abc" keeps everything but
      // "abc". The token is known to exist from the test above.
      value = value.substr(0, tokenIn(value)->valueBegin);
    } else if (isSecretOptionName(name)) {
      value.clear();
    }
  }
  return emptied;
}

std::string decodedByTheOracle(std::string_view text) {
  const auto hex = [](char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
  };
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie within the text, so a "%4" at the end stays as it is. Decoding is a
    // single pass: "%2541" gives "%41", not "A".
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      decoded.push_back(static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2])));
      i += 2;
    } else {
      decoded.push_back(text[i]);
    }
  }
  return decoded;
}

namespace {

// What a reader takes from the parts written as meant: a "%" and two hexadecimal digits in them
// are the byte they encode for every reader, the driver too.
MeantString asRead(const MeantString& meant) {
  MeantString read = meant;
  const auto decode = [](std::optional<std::string>& part) {
    if (part) part = decodedByTheOracle(*part);
  };
  // Parts that were encoded already come back as meant after the reader's one decoding. Decoding
  // them here too would turn a meant "%41" into "A".
  if (!meant.encodeCredentials) {
    decode(read.user);
    decode(read.password);
  }
  if (!meant.encodeDatabase) decode(read.database);
  if (!meant.encodeValues) {
    for (auto& option : read.options)
      option.second = decodedByTheOracle(option.second);
  }
  return read;
}

// A password goes with its user; without one meant, none may be read.
bool passwordReadAsMeant(const MeantString& meant, const DriverUriReading& reading) {
  return meansAPassword(meant)
             ? reading.username == meant.user && reading.password == meant.password
             : !reading.password || reading.password->empty();
}

}  // namespace

bool passwordGoesWhereMeant(const MeantString& written, const DriverUriReading& reading) {
  return passwordReadAsMeant(asRead(written), reading) && reading.hosts == meantHosts(written);
}

bool secretsKeptSecret(const MeantString& written, const DriverUriReading& reading) {
  const MeantString meant = asRead(written);
  // Unlike secretsReadAsMeant, this lets pass a password that is read where none was meant.
  if (meansAPassword(meant) && !passwordReadAsMeant(meant, reading)) return false;
  for (const std::string& value : meantSecretOptionValues(meant, true)) {
    const auto holdsIt = [&](const std::string& read) {
      // An empty meant value is found in any value read, yet at least one must have been read.
      return read.find(value) != std::string::npos;
    };
    if (std::none_of(reading.secretOptionValues.begin(), reading.secretOptionValues.end(), holdsIt))
      return false;
  }
  return true;
}

bool secretsReadAsMeant(const MeantString& written, const DriverUriReading& reading) {
  const MeantString meant = asRead(written);
  if (!passwordReadAsMeant(meant, reading)) return false;
  std::vector<std::string> secretValues = meantSecretOptionValues(meant, true);
  // The driver answers a TLS key file password under both of its names.
  std::vector<std::string> read = reading.secretOptionValues;
  // Sorting and dropping duplicates compares the two lists as sets, so neither order nor
  // repetition counts.
  for (std::vector<std::string>* values : {&read, &secretValues}) {
    std::sort(values->begin(), values->end());
    values->erase(std::unique(values->begin(), values->end()), values->end());
  }
  return read == secretValues;
}

bool readAsMeant(const MeantString& written, const DriverUriReading& reading) {
  const MeantString meant = asRead(written);
  if (!secretsReadAsMeant(written, reading) || reading.username != meant.user) return false;
  // Stricter than passwordReadAsMeant: an empty password and an absent one differ here. A password
  // meant without a user counts as none, as writtenString leaves it out.
  if (reading.password != (meant.user ? meant.password : std::nullopt)) return false;
  if (reading.hosts != meantHosts(meant) || reading.database != meant.database) return false;
  std::optional<std::string> appName;
  for (const auto& [name, value] : meant.options) {
    // When the name is repeated, the last value is the one expected.
    if (sameIgnoringCase(name, "appName") && meant.optionSign == "=") appName = value;
  }
  return reading.appName == appName;
}

}  // namespace zanfo::testsupport
