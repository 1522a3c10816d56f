#include "screens/workspace/connection_mask.h"

namespace zanfo::workspace {

std::string maskConnectionString(std::string_view text) {
  const std::size_t schemeEnd = text.find("://");
  if (schemeEnd == std::string_view::npos) return std::string(text);
  const std::size_t restStart = schemeEnd + 3;
  const std::string_view rest = text.substr(restStart);

  const std::size_t at = rest.find('@');
  if (at == std::string_view::npos) return std::string(text);
  const std::string_view credentials = rest.substr(0, at);

  const std::size_t colon = credentials.find(':');
  if (colon == std::string_view::npos) return std::string(text);

  std::string masked;
  masked.reserve(restStart + colon + kPasswordMask.size() + (rest.size() - at));
  masked.append(text.substr(0, restStart));
  masked.append(credentials.substr(0, colon));
  masked.append(kPasswordMask);
  masked.append(rest.substr(at));
  return masked;
}

}  // namespace zanfo::workspace
