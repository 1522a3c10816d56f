#include "services/failure_text.h"

#include "platform/json_reading.h"

namespace zanfo::services {

bool isSelectiveFilter(const std::string& filterText) {
  const platform::JsonReading filter = platform::readOutsideJson(filterText);
  return filter.value && filter.value->is_object() && !filter.value->empty();
}

bool isBlankFilter(std::string_view filterText) {
  return filterText.find_first_not_of(" \t\n\r") == std::string_view::npos;
}

}  // namespace zanfo::services
