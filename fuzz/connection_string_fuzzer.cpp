// Connection strings come from the user, the store and the keychain: reading host and port,
// removing the secrets and masking must take any bytes; stripping and masking are stable; what
// is stored or shown holds no secret; and for every string libmongoc accepts, the stored copy
// reads to the same hosts, user, database and options as the string itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "driver_uri_reading.h"
#include "fuzz_check.h"
#include "screens/connections/connection_string.h"
#include "screens/connections/connection_string_layout.h"
#include "screens/workspace/connection_mask.h"

namespace {

using namespace zanfo;

using fuzzing::check;

// What is shown keeps no secret: where the masked text has a password or a secret option
// value, it is the mask.
void checkMasked(const std::string& masked) {
  for (const std::string& secret : connections::connectionSecrets(masked)) {
    check(secret.find(workspace::kSecretMask) != std::string::npos, "a shown secret is masked");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view uri(reinterpret_cast<const char*>(data), size);

  connections::readHostAndPort(uri, {"localhost", "27017"});
  connections::portFromText(uri);

  const std::string stripped = connections::stripPassword(uri);
  check(connections::stripPassword(stripped) == stripped, "stripping is stable");
  check(connections::connectionSecrets(stripped).empty(), "the stored copy holds no secret");

  const std::string masked = workspace::maskConnectionString(uri);
  check(workspace::maskConnectionString(masked) == masked, "masking is stable");
  checkMasked(masked);
  checkMasked(workspace::maskSecrets(uri, uri));

  // libmongoc's own reading, where the application's agrees with it: not where the driver reads
  // a secret option after a ";" as part of the value before it, which the copy leaves out.
  const auto original = testsupport::driverUriReading(uri);
  if (!original || original->severalAtsBeforeHosts) return 0;
  if (const auto layout = connections::layoutOf(uri)) {
    for (const connections::ConnectionOption& option : layout->options) {
      if (option.secretAfterSemicolon()) return 0;
    }
  }
  const auto copy = testsupport::driverUriReading(stripped);
  check(copy.has_value(), "the driver accepts the stored copy");
  check(copy->publicPart == original->publicPart, "the driver reads the same from the copy");
  check(!copy->hasPassword && !copy->hasSecretOption, "the driver finds no secret in the copy");
  return 0;
}
