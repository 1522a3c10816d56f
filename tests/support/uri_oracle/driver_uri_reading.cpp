#include "driver_uri_reading.h"

#include <mongoc/mongoc.h>

#include <algorithm>
#include <clocale>
#include <memory>
#include <mutex>
#include <vector>

namespace zanfo::testsupport {
namespace {

struct UriDeleter {
  void operator()(mongoc_uri_t* uri) const { mongoc_uri_destroy(uri); }
};

// The "C" locale on the calling thread while it lasts: libmongoc and libbson compare names with
// strcasecmp and tolower, which follow the thread's locale, and the program asks them under "C".
class InTheCLocale {
 public:
  InTheCLocale() : previous_(uselocale(cLocale())) {}
  ~InTheCLocale() { uselocale(previous_); }
  InTheCLocale(const InTheCLocale&) = delete;
  InTheCLocale& operator=(const InTheCLocale&) = delete;

 private:
  static locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
  }
  locale_t previous_;
};

// Whether two names are the same without regard to ASCII case, as the driver compares them in
// the "C" locale, whatever the locale of the test.
bool sameName(const char* a, const char* b) {
  const InTheCLocale c;
  return strcasecmp(a, b) == 0;
}

constexpr const char* kSecretOptionKeys[] = {MONGOC_URI_TLSCERTIFICATEKEYFILEPASSWORD,
                                             MONGOC_URI_SSLCLIENTCERTIFICATEKEYPASSWORD};
// Whether TLS is on is compared as the driver settles it (a TLS option alone turns it on), not
// by whether the string says so itself.
constexpr const char* kTlsSwitchKeys[] = {MONGOC_URI_TLS, MONGOC_URI_SSL};

// Where the calling thread collects libmongoc's warnings while it parses; none are kept when
// nothing collects them.
thread_local std::vector<std::string>* collectedWarnings = nullptr;

void collectWarnings(mongoc_log_level_t level, const char*, const char* message, void*) {
  if (level == MONGOC_LOG_LEVEL_WARNING && collectedWarnings != nullptr && message != nullptr) {
    collectedWarnings->emplace_back(message);
  }
}

std::string jsonOf(const bson_t* document) {
  if (document == nullptr) return "null";
  std::size_t length = 0;
  char* json = bson_as_canonical_extended_json(document, &length);
  std::string text(json, length);
  bson_free(json);
  return text;
}

std::string orDash(const char* text) {
  if (text == nullptr) return "-";
  // Appended, not added up: GCC 12's optimiser warns falsely about "[" + std::string(text).
  std::string quoted = "[";
  quoted += text;
  quoted += ']';
  return quoted;
}

// A copy of `document` without the members named in `keys`, and whether it had any of them.
std::string withoutKeys(const bson_t* document, const char* const* keys, std::size_t count,
                        bool& hadOne) {
  bson_t copy = BSON_INITIALIZER;
  bson_iter_t iter;
  if (document != nullptr && bson_iter_init(&iter, document)) {
    while (bson_iter_next(&iter)) {
      bool skip = false;
      for (std::size_t i = 0; i < count; ++i)
        skip = skip || sameName(bson_iter_key(&iter), keys[i]);
      if (skip) {
        hadOne = true;
      } else {
        bson_append_iter(&copy, nullptr, 0, &iter);
      }
    }
  }
  std::string json = jsonOf(&copy);
  bson_destroy(&copy);
  return json;
}

void initialiseDriver() {
  static std::once_flag once;
  std::call_once(once, [] { mongoc_init(); });
  // Set for every parse: the program installs its own handler when it first parses a string.
  mongoc_log_set_handler(collectWarnings, nullptr);
}

// libmongoc's parse of `text` on the calling thread by the "C" locale, collecting its warnings
// in `warnings` when given.
std::unique_ptr<mongoc_uri_t, UriDeleter> parsed(const std::string& text, bson_error_t& error,
                                                 std::vector<std::string>* warnings = nullptr) {
  initialiseDriver();
  const InTheCLocale c;
  collectedWarnings = warnings;
  std::unique_ptr<mongoc_uri_t, UriDeleter> uri(mongoc_uri_new_with_error(text.c_str(), &error));
  collectedWarnings = nullptr;
  return uri;
}

// The "@"s before the first "/" after "://" that no backslash escapes, as libmongoc scans them:
// an escaped one separates nothing (in "u:pw@h\@x" the host is "h\@x").
std::size_t unescapedAtsBeforeTheFirstSlash(std::string_view text) {
  std::size_t ats = 0;
  for (std::size_t i = text.find("://") + 3; i < text.size() && text[i] != '/'; ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '@') {
      ++ats;
    }
  }
  return ats;
}

// bson_iter_init_find_case by the "C" locale's case rules, as the program's client thread asks.
bool lookUp(bson_iter_t* iter, const bson_t* document, const char* key) {
  const InTheCLocale c;
  return bson_iter_init_find_case(iter, document, key);
}

std::optional<std::string> copyOf(const char* text) {
  return text == nullptr ? std::nullopt : std::optional<std::string>(text);
}

}  // namespace

std::string driverUriError(std::string_view uri) {
  const std::string text(uri);
  if (text.find('\0') != std::string::npos) return "the string holds a NUL byte";
  bson_error_t error;
  return parsed(text, error) ? std::string() : std::string(error.message);
}

std::optional<bool> driverKnowsOptionName(std::string_view name) {
  if (name.find('\0') != std::string_view::npos) return std::nullopt;
  // Some options refuse an empty value, others "1"; a user name lets the mechanisms be named.
  for (const char* value : {"", "1"}) {
    std::vector<std::string> warnings;
    bson_error_t error;
    if (!parsed("mongodb://u@h/?" + std::string(name) + "=" + value, error, &warnings)) continue;
    return std::none_of(warnings.begin(), warnings.end(), [](const std::string& warning) {
      return warning.rfind("Unsupported URI option", 0) == 0;
    });
  }
  return std::nullopt;
}

std::optional<DriverUriReading> driverUriReading(std::string_view uri) {
  const std::string text(uri);
  if (text.find('\0') != std::string::npos) return std::nullopt;
  bson_error_t error;
  std::vector<std::string> warnings;
  const std::unique_ptr<mongoc_uri_t, UriDeleter> uriRead = parsed(text, error, &warnings);
  if (!uriRead) return std::nullopt;
  const mongoc_uri_t* u = uriRead.get();

  DriverUriReading reading;
  constexpr std::string_view kIgnored = "Unsupported URI option \"";
  for (const std::string& warning : warnings) {
    if (warning.rfind(kIgnored, 0) == 0 && warning.size() > kIgnored.size() + 1) {
      reading.ignoredOptions.push_back(
          warning.substr(kIgnored.size(), warning.size() - kIgnored.size() - 1));
    }
  }
  for (const char* key : kSecretOptionKeys) {
    if (const char* value = mongoc_uri_get_option_as_utf8(u, key, nullptr)) {
      reading.secretOptionValues.emplace_back(value);
    }
  }
  reading.severalAtsBeforeHosts = unescapedAtsBeforeTheFirstSlash(text) > 1;
  reading.hasPassword = mongoc_uri_get_password(u) != nullptr;
  reading.username = copyOf(mongoc_uri_get_username(u));
  reading.password = copyOf(mongoc_uri_get_password(u));
  reading.database = copyOf(mongoc_uri_get_database(u));
  reading.appName = copyOf(mongoc_uri_get_appname(u));
  for (const mongoc_host_list_t* host = mongoc_uri_get_hosts(u); host; host = host->next) {
    reading.hosts += "host " + std::string(host->host) + " " + std::to_string(host->port) + "\n";
    reading.hostNames.emplace_back(host->host);
  }
  reading.hosts += "srv " + orDash(mongoc_uri_get_srv_hostname(u)) + "\n";
  std::string& out = reading.publicPart;
  out = reading.hosts;
  out += "user " + orDash(mongoc_uri_get_username(u)) + "\n";
  out += "authSource " + orDash(mongoc_uri_get_auth_source(u)) + "\n";
  out += "database " + orDash(mongoc_uri_get_database(u)) + "\n";
  bson_t* options = bson_new();
  bson_iter_t iter;
  if (bson_iter_init(&iter, mongoc_uri_get_options(u))) {
    while (bson_iter_next(&iter)) {
      bool isSwitch = false;
      for (const char* key : kTlsSwitchKeys)
        isSwitch = isSwitch || sameName(bson_iter_key(&iter), key);
      if (!isSwitch) bson_append_iter(options, nullptr, 0, &iter);
    }
  }
  out += "options " +
         withoutKeys(options, kSecretOptionKeys, std::size(kSecretOptionKeys),
                     reading.hasSecretOption) +
         "\n";
  bson_destroy(options);

  // The AWS session token travels among the mechanism's properties.
  bson_t properties;
  bool sessionToken = false;
  std::string propertiesJson = "none";
  if (mongoc_uri_get_mechanism_properties(u, &properties)) {
    const char* tokenKey = "AWS_SESSION_TOKEN";
    bson_iter_t each;
    if (bson_iter_init(&each, &properties)) {
      while (bson_iter_next(&each)) {
        reading.mechanismProperties.emplace_back(
            bson_iter_key(&each),
            BSON_ITER_HOLDS_UTF8(&each) ? bson_iter_utf8(&each, nullptr) : "");
        sessionToken = sessionToken || sameName(bson_iter_key(&each), tokenKey);
      }
    }
    bson_iter_t token;
    if (lookUp(&token, &properties, tokenKey) && BSON_ITER_HOLDS_UTF8(&token)) {
      reading.secretOptionValues.emplace_back(bson_iter_utf8(&token, nullptr));
    }
    propertiesJson.clear();
    for (const char* name : {"SERVICE_NAME", "CANONICALIZE_HOST_NAME", "SERVICE_REALM"}) {
      bson_iter_t found;
      if (lookUp(&found, &properties, name) && BSON_ITER_HOLDS_UTF8(&found)) {
        propertiesJson += std::string(name) + "=" + bson_iter_utf8(&found, nullptr) + ";";
      }
    }
    // Properties that hold none of those read as none at all.
    if (propertiesJson.empty()) propertiesJson = "none";
    bson_destroy(&properties);
  }
  reading.hasSecretOption = reading.hasSecretOption || sessionToken;
  const char* credentialKeys[] = {MONGOC_URI_AUTHMECHANISMPROPERTIES};
  bool ignored = false;
  out += "credentials " + withoutKeys(mongoc_uri_get_credentials(u), credentialKeys, 1, ignored) +
         " " + propertiesJson + "\n";
  out += "mechanism " + orDash(mongoc_uri_get_auth_mechanism(u)) + "\n";

  const mongoc_read_prefs_t* prefs = mongoc_uri_get_read_prefs_t(u);
  out += "readPrefs " + std::to_string(mongoc_read_prefs_get_mode(prefs)) + " " +
         jsonOf(mongoc_read_prefs_get_tags(prefs)) + " " +
         std::to_string(mongoc_read_prefs_get_max_staleness_seconds(prefs)) + "\n";
  const mongoc_write_concern_t* concern = mongoc_uri_get_write_concern(u);
  out += "writeConcern " + std::to_string(mongoc_write_concern_get_w(concern)) + " " +
         orDash(mongoc_write_concern_get_wtag(concern)) + " " +
         std::to_string(mongoc_write_concern_get_wtimeout_int64(concern)) + " " +
         std::to_string(mongoc_write_concern_journal_is_set(concern)) + "\n";
  out +=
      "readConcern " + orDash(mongoc_read_concern_get_level(mongoc_uri_get_read_concern(u))) + "\n";
  {
    const InTheCLocale c;
    reading.tls = mongoc_uri_get_tls(u);
  }
  out += "tls " + std::to_string(reading.tls) + "\n";
  return reading;
}

}  // namespace zanfo::testsupport
