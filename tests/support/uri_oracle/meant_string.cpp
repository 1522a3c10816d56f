#include "meant_string.h"

#include <strings.h>

#include <algorithm>
#include <cctype>

namespace zanfo::testsupport {
namespace {

bool sameIgnoringCase(const std::string& a, const char* b) {
  return strcasecmp(a.c_str(), b) == 0;
}

bool isSecretOptionName(const std::string& name) {
  return sameIgnoringCase(name, "tlsCertificateKeyFilePassword") ||
         sameIgnoringCase(name, "sslClientCertificateKeyPassword") ||
         sameIgnoringCase(name, "proxyPassword");
}

bool carriesASessionToken(const std::pair<std::string, std::string>& option) {
  return sameIgnoringCase(option.first, "authMechanismProperties") &&
         option.second.find("AWS_SESSION_TOKEN:") != std::string::npos;
}

bool carriesASecret(const std::pair<std::string, std::string>& option) {
  return isSecretOptionName(option.first) || carriesASessionToken(option);
}

}  // namespace

std::string encodedByTheOracle(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : text) {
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
    if (meant.password) {
      uri += ':';
      uri += credential(*meant.password);
    }
    uri += "@";
  }
  for (std::size_t i = 0; i < meant.hosts.size(); ++i)
    uri += (i == 0 ? "" : ",") + meant.hosts[i];
  if (meant.database) {
    uri += "/" + (meant.encodeDatabase ? encodedByTheOracle(*meant.database) : *meant.database);
  } else if (!meant.options.empty() && meant.slashBeforeOptions) {
    uri += "/";
  }
  for (std::size_t i = 0; i < meant.options.size(); ++i) {
    const auto& [name, meantValue] = meant.options[i];
    std::string value = meantValue;
    if (sameIgnoringCase(name, "authMechanismProperties")) {
      for (std::size_t comma = value.find(','); comma != std::string::npos;
           comma = value.find(',', comma + meant.betweenProperties.size())) {
        value.replace(comma, 1, meant.betweenProperties);
      }
    }
    uri += (i == 0 ? meant.beforeOptions : meant.betweenOptions) + name + "=" +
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
  if (meant.srv) return "srv [" + meant.hosts.front() + "]\n";
  std::string listed;
  for (const std::string& host : meant.hosts) {
    const bool bracketed = host.front() == '[';
    const std::size_t close = bracketed ? host.find(']') : std::string::npos;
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
    if (isSecretOptionName(name) && !(driverReads && sameIgnoringCase(name, "proxyPassword"))) {
      values.push_back(value);
    }
    if (carriesASessionToken({name, value})) {
      values.push_back(value.substr(value.find("AWS_SESSION_TOKEN:") + 18));
    }
  }
  return values;
}

MeantString withoutSecrets(const MeantString& meant) {
  MeantString bare = meant;
  bare.password.reset();
  std::erase_if(bare.options, carriesASecret);
  return bare;
}

MeantString withSecretsEmptied(const MeantString& meant) {
  MeantString emptied = meant;
  if (emptied.password) emptied.password = "";
  for (auto& [name, value] : emptied.options) {
    if (carriesASessionToken({name, value})) {
      value = value.substr(0, value.find("AWS_SESSION_TOKEN:") + 18);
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
  if (meansAPassword(meant) && !passwordReadAsMeant(meant, reading)) return false;
  for (const std::string& value : meantSecretOptionValues(meant, true)) {
    const auto holdsIt = [&](const std::string& read) {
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
  for (std::vector<std::string>* values : {&read, &secretValues}) {
    std::sort(values->begin(), values->end());
    values->erase(std::unique(values->begin(), values->end()), values->end());
  }
  return read == secretValues;
}

bool readAsMeant(const MeantString& written, const DriverUriReading& reading) {
  const MeantString meant = asRead(written);
  if (!secretsReadAsMeant(written, reading) || reading.username != meant.user) return false;
  if (reading.password != (meant.user ? meant.password : std::nullopt)) return false;
  if (reading.hosts != meantHosts(meant) || reading.database != meant.database) return false;
  std::optional<std::string> appName;
  for (const auto& [name, value] : meant.options) {
    if (sameIgnoringCase(name, "appName")) appName = value;
  }
  return reading.appName == appName;
}

}  // namespace zanfo::testsupport
