#pragma once

#include <optional>
#include <string>

#include "runtime/pending.h"

namespace zanfo::platform {

struct HttpResponse {
  int status = 0;
  std::string body;
};

// Starts one HTTP request and answers at once. `headersJson` is the text of a JSON object of
// header names to texts ("{}" for none). The body is sent with whatever method is given. The
// result settles on the main thread when the response arrives, or is rejected with a message
// when the request fails (no network, a name that does not resolve, TLS).
runtime::Pending<HttpResponse> httpRequest(const std::string& url, const std::string& method,
                                           const std::optional<std::string>& body,
                                           const std::string& headersJson);

}  // namespace zanfo::platform
