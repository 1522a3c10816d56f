#include "platform/mongo/uri_parsing.h"

#include "platform/c_locale.h"
#include "platform/mongo/driver_log.h"

namespace zanfo::platform {

MongocUriPtr parseConnectionString(const std::string& uri, std::string& failure) {
  ensureMongoDriver();
  if (uri.find('\0') != std::string::npos) {
    failure = "Failed to parse URI: the connection string holds a NUL byte";
    return nullptr;
  }
  const CLocaleOnThisThread cRules;
  const ThreadConnectionString masking(uri);
  HeldDriverLines lines;
  bson_error_t error;
  MongocUriPtr parsed(mongoc_uri_new_with_error(uri.c_str(), &error));
  if (!parsed) {
    failure = "Failed to parse URI: " + describe(error);
    return parsed;
  }
  lines.release();
  return parsed;
}

std::optional<std::string> connectionStringParseFailure(const std::string& uri) {
  std::string failure;
  if (parseConnectionString(uri, failure)) return std::nullopt;
  return failure;
}

}  // namespace zanfo::platform
