#include "screens/document_editor/document_update.h"

#include <nlohmann/json.hpp>
#include <optional>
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

// A member of the opened document: its compact text, and its value for the numbers' types.
struct OpenedMember {
  std::string text;
  Json value;
};

// The members of the opened document, by key. Looked up once per member of the edited text, so
// a document of many members costs no more than its size.
std::unordered_map<std::string, OpenedMember> openedMembers(std::string_view opened) {
  std::unordered_map<std::string, OpenedMember> members;
  platform::JsonReading read = platform::readOutsideJson(opened);
  if (!read.value || !read.value->is_object()) return members;
  members.reserve(read.value->size());
  for (auto& [key, value] : read.value->items()) {
    std::string text = value.dump();
    members.emplace(key, OpenedMember{std::move(text), std::move(value)});
  }
  return members;
}

// Whether "$set" writes a member of this name at its own name: a "." would make it a path into
// other members, and a leading "$" an operator.
bool addressable(const std::string& key) {
  return key.find('.') == std::string::npos && !key.starts_with('$');
}

// The compact text to set for `value`, once the numbers the user edited have taken back the types
// they were opened with; nothing when that is the opened member's own text.
std::optional<std::string> changedText(Json& value, const OpenedMember* opened) {
  std::string text = value.dump();
  if (opened == nullptr) return text;
  if (text == opened->text) return std::nullopt;
  if (keepNumberTypes(value, opened->value)) {
    text = value.dump();
    if (text == opened->text) return std::nullopt;
  }
  return text;
}

}  // namespace

DocumentUpdate setUpdateFor(std::string_view content, std::string_view opened) {
  platform::JsonReading read = platform::readOutsideJson(content);
  if (!read.value) return refused(read.error.empty() ? "parse error" : read.error);
  if (!read.value->is_object()) {
    return refused("a document is a JSON object, not " + kindOf(*read.value));
  }

  const std::unordered_map<std::string, OpenedMember> before = openedMembers(opened);
  // The reader takes only valid UTF-8, so the writer has nothing to replace.
  std::string set;
  for (auto& [key, value] : read.value->items()) {
    const auto found = before.find(key);
    const std::optional<std::string> text =
        changedText(value, found != before.end() ? &found->second : nullptr);
    if (!text) continue;
    if (!addressable(key)) return {DocumentUpdate::Outcome::kInvalid, {}, "Cannot save: " + key};
    set += set.empty() ? "{" : ",";
    set += Json(key).dump();
    set += ':';
    set += *text;
  }
  if (set.empty()) return {DocumentUpdate::Outcome::kUnchanged, {}, {}};
  return {DocumentUpdate::Outcome::kSend, "{\"$set\":" + set + "}}", {}};
}

}  // namespace zanfo::document_editor
