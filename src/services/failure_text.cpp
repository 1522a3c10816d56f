#include "services/failure_text.h"

#include <nlohmann/json.hpp>

namespace zanfo::services {

bool isSelectiveFilter(const std::string& filterText) {
  const auto filter = nlohmann::ordered_json::parse(filterText, nullptr, false);
  return filter.is_object() && !filter.empty();
}

}  // namespace zanfo::services
