#include "screens/document_editor/document_update.h"

#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/json_reading.h"

namespace zanfo::document_editor {
namespace {

using Json = nlohmann::ordered_json;

DocumentUpdate refused(std::string_view reason) {
  return {DocumentUpdate::Outcome::kInvalid, {}, "Invalid JSON: " + std::string(reason)};
}

// "an array", "a number", ... as a reason reads them.
std::string kindOf(const Json& value) {
  if (value.is_null()) return "null";
  if (value.is_boolean()) return "true or false";
  if (value.is_array()) return "an array";
  if (value.is_string()) return "a string";
  return "a number";
}

// The compact text of each member of the opened document, by key. Looked up once per member of
// the edited text, so a document of many members costs no more than its size.
std::unordered_map<std::string, std::string> openedMembers(std::string_view opened) {
  std::unordered_map<std::string, std::string> members;
  platform::JsonReading read = platform::readOutsideJson(opened);
  if (!read.value || !read.value->is_object()) return members;
  members.reserve(read.value->size());
  for (auto& [key, value] : read.value->items()) {
    members.emplace(key, value.dump());
  }
  return members;
}

}  // namespace

DocumentUpdate setUpdateFor(std::string_view content, std::string_view opened) {
  platform::JsonReading read = platform::readOutsideJson(content);
  if (!read.value) return refused(read.error.empty() ? "parse error" : read.error);
  if (!read.value->is_object()) {
    return refused("a document is a JSON object, not " + kindOf(*read.value));
  }

  const std::unordered_map<std::string, std::string> before = openedMembers(opened);
  // The reader takes only valid UTF-8, so the writer has nothing to replace.
  std::string set;
  for (auto& [key, value] : read.value->items()) {
    std::string text = value.dump();
    const auto found = before.find(key);
    if (found != before.end() && found->second == text) continue;
    set += set.empty() ? "{" : ",";
    set += Json(key).dump();
    set += ':';
    set += text;
  }
  if (set.empty()) return {DocumentUpdate::Outcome::kUnchanged, {}, {}};
  return {DocumentUpdate::Outcome::kSend, "{\"$set\":" + set + "}}", {}};
}

}  // namespace zanfo::document_editor
