#include "screens/document_editor/document_update.h"

#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/json_reading.h"
#include "screens/document_editor/number_types.h"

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

// Whether "$set" writes a member of this name at its own name: a "." would make it a path into
// other members, and a leading "$" an operator.
bool addressable(const std::string& key) {
  return key.find('.') == std::string::npos && !key.starts_with('$');
}

// Whether `value` differs from the opened member's text, after the numbers the user edited have
// taken back the types they were opened with. The opened member is read again only when its text
// differs, so a large document costs this only for the members the user changed.
bool differs(Json& value, const std::string& openedText) {
  std::string text = value.dump();
  if (text == openedText) return false;
  platform::JsonReading opened = platform::readOutsideJson(openedText);
  if (!opened.value) return true;
  keepNumberTypes(value, *opened.value);
  return value.dump() != openedText;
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
    const auto found = before.find(key);
    if (found != before.end() && !differs(value, found->second)) continue;
    if (!addressable(key)) return {DocumentUpdate::Outcome::kInvalid, {}, "Cannot save: " + key};
    set += set.empty() ? "{" : ",";
    set += Json(key).dump();
    set += ':';
    set += value.dump();
  }
  if (set.empty()) return {DocumentUpdate::Outcome::kUnchanged, {}, {}};
  return {DocumentUpdate::Outcome::kSend, "{\"$set\":" + set + "}}", {}};
}

}  // namespace zanfo::document_editor
