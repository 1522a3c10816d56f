#pragma once

#include <optional>
#include <string>

#include "services/server_link.h"

namespace zanfo::services {

// What the address the web build's page was served from gives the link to the companion server.
struct PageAddressReading {
  // The page's protocol ("http:" or "https:") and host, with ":port" when the address names a
  // port; absent when the address cannot be used.
  std::optional<PageLocation> location;
  // Why it cannot be used, in words that follow the address ("is not a valid URL").
  std::string problem;
};

// Reads an absolute "http://" or "https://" URL that names a host, as a browser's location gives
// it: the user, path, query and fragment play no part. Anything else is refused with a reason;
// nothing in the text can make it throw.
PageAddressReading readPageAddress(const std::string& address);

}  // namespace zanfo::services
