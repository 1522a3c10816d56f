#include "platform/mongo/uri_parsing.h"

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

}  // namespace

MongocUriPtr parseConnectionString(const std::string& uri, std::string& failure) {
  return parse(uri, failure, LinesOfAReading::kWritten);
}

DriverReading askDriverToRead(const std::string& uri) {
  DriverReading reading;
  std::string failure;
  if (!parse(uri, failure, LinesOfAReading::kDropped)) reading.failure = std::move(failure);
  return reading;
}

}  // namespace zanfo::platform
