#include "screens/document_editor/document_update.h"

#include <nlohmann/json.hpp>

#include "platform/json_reading.h"

namespace zanfo::document_editor {
namespace {

constexpr std::string_view kInvalidJson = "Invalid JSON: ";

DocumentUpdate refused(std::string_view reason) {
  return {std::nullopt, std::string(kInvalidJson) + std::string(reason)};
}

// "an array", "a number", ... as a reason reads them.
std::string kindOf(const nlohmann::ordered_json& value) {
  if (value.is_null()) return "null";
  if (value.is_boolean()) return "true or false";
  if (value.is_array()) return "an array";
  if (value.is_string()) return "a string";
  return "a number";
}

}  // namespace

DocumentUpdate setUpdateFor(std::string_view content) {
  platform::JsonReading read = platform::readOutsideJson(content);
  if (!read.value) return refused(read.error.empty() ? "parse error" : read.error);
  if (!read.value->is_object()) {
    return refused("a document is a JSON object, not " + kindOf(*read.value));
  }
  // The reader takes only valid UTF-8, so the writer has nothing to replace.
  return {"{\"$set\":" + read.value->dump() + "}", {}};
}

}  // namespace zanfo::document_editor
