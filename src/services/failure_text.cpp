/*
 * Judges filter texts before they are sent: one check parses the text, the other only skips
 * blanks.
 */
#include "services/failure_text.h"

#include "platform/json_reading.h"
#include "platform/json_scan.h"

namespace zanfo::services {

bool isSelectiveFilter(const std::string& filterText) {
  const platform::JsonReading filter = platform::readOutsideJson(filterText);
  // The value is tested first because the later checks dereference it; "{}" fails the last one.
  return filter.value && filter.value->is_object() && !filter.value->empty();
}

bool isBlankFilter(std::string_view filterText) {
  return platform::skipJsonBlanks(filterText, 0) == filterText.size();
}

}  // namespace zanfo::services
