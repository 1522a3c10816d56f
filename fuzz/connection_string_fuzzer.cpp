// Connection strings come from the user, the store and the keychain: reading host and port,
// removing the password and masking must take any bytes, and stripping and masking are stable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "screens/connections/connection_string.h"
#include "screens/workspace/connection_mask.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view uri(reinterpret_cast<const char*>(data), size);
  using namespace zanfo;

  connections::readHostAndPort(uri, {"localhost", "27017"});
  connections::portFromText(uri);

  const auto stripped = connections::stripPassword(uri);
  if (connections::stripPassword(stripped) != stripped) std::abort();

  const auto masked = workspace::maskConnectionString(uri);
  if (workspace::maskConnectionString(masked) != masked) std::abort();
  return 0;
}
