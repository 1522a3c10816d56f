#include "platform/mongo/uri_parsing.h"

#include "base/ascii_case.h"
#include "platform/c_locale.h"
#include "platform/mongo/driver_log.h"

namespace zanfo::platform {
namespace {

// What becomes of the lines libmongoc logs while it reads a string it accepts.
enum class LinesOfAReading { kWritten, kDropped };

MongocUriPtr parse(const std::string& uri, std::string& failure, LinesOfAReading lines) {
  ensureMongoDriver();
  if (uri.find('\0') != std::string::npos) {
    failure = "Failed to parse URI: the connection string holds a NUL byte";
    return nullptr;
  }
  const CLocaleOnThisThread cRules;
  const ThreadConnectionString masking(uri);
  HeldDriverLines held;
  bson_error_t error;
  MongocUriPtr parsed(mongoc_uri_new_with_error(uri.c_str(), &error));
  if (!parsed) {
    failure = "Failed to parse URI: " + describe(error);
    return parsed;
  }
  if (lines == LinesOfAReading::kWritten) held.release();
  return parsed;
}

bool signsInWithAws(const mongoc_uri_t* uri) {
  const char* mechanism = mongoc_uri_get_auth_mechanism(uri);
  return mechanism != nullptr && equalsIgnoringAsciiCase(mechanism, "MONGODB-AWS");
}

// What libmongoc's MONGODB-AWS authentication does first: it takes the credentials the string
// gives (a user name, a password or a session token, any of them, even empty), and only where
// there are none asks the environment and the machine's metadata.
bool givesAwsCredentials(const mongoc_uri_t* uri) {
  if (mongoc_uri_get_username(uri) != nullptr || mongoc_uri_get_password(uri) != nullptr) {
    return true;
  }
  bson_t properties;
  bson_iter_t token;
  return mongoc_uri_get_mechanism_properties(uri, &properties) &&
         bson_iter_init_find_case(&token, &properties, "AWS_SESSION_TOKEN") &&
         BSON_ITER_HOLDS_UTF8(&token);
}

}  // namespace

MongocUriPtr parseConnectionString(const std::string& uri, std::string& failure) {
  return parse(uri, failure, LinesOfAReading::kWritten);
}

DriverReading askDriverToRead(const std::string& uri) {
  // The parse and libbson's case-blind look-ups after it (strcasecmp, for the credentials and
  // the TLS options) follow the thread's locale: under tr_TR "aws_session_token" would name no
  // AWS_SESSION_TOKEN.
  const CLocaleOnThisThread cRules;
  DriverReading reading;
  std::string failure;
  const MongocUriPtr parsed = parse(uri, failure, LinesOfAReading::kDropped);
  if (!parsed) {
    reading.failure = std::move(failure);
  } else {
    reading.signsInWithAws = signsInWithAws(parsed.get());
    reading.fetchesAwsCredentials = reading.signsInWithAws && !givesAwsCredentials(parsed.get());
    reading.tls = mongoc_uri_get_tls(parsed.get());
  }
  return reading;
}

bool driverTakesForUtf8(std::string_view text) {
  ensureMongoDriver();
  return bson_utf8_validate(text.data(), text.size(), /*allow_null=*/false);
}

std::optional<std::string> driverDecoded(std::string_view text) {
  ensureMongoDriver();
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  const CLocaleOnThisThread cRules;  // it reads hexadecimal digits with isxdigit
  const HeldDriverLines dropped;
  char* decoded = mongoc_uri_unescape(std::string(text).c_str());
  if (decoded == nullptr) return std::nullopt;
  std::string answer(decoded);
  bson_free(decoded);
  return answer;
}

HostListReading askDriverToReadHosts(std::string_view hosts) {
  ensureMongoDriver();
  if (hosts.find('\0') != std::string_view::npos) return {true, false};
  const CLocaleOnThisThread cRules;
  const HeldDriverLines dropped;
  // Behind a user name, as in the string, so that an "@" in a host stays in the host.
  const std::string uri = "mongodb://u@" + std::string(hosts) + "/";
  bson_error_t error;
  const MongocUriPtr parsed(mongoc_uri_new_with_error(uri.c_str(), &error));
  if (!parsed) return {true, false};
  const mongoc_host_list_t* first = mongoc_uri_get_hosts(parsed.get());
  return {false, first != nullptr && first->next != nullptr};
}

}  // namespace zanfo::platform
