#include "screens/workspace/document_id.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "base/ascii_case.h"
#include "platform/json_reading.h"
#include "platform/json_scan.h"

namespace zanfo::workspace {
namespace {

using Json = nlohmann::ordered_json;

using platform::jsonStringEnd;
using platform::skipJsonBlanks;

// One past the end of the value that starts at `start` in valid JSON text.
std::size_t valueEnd(std::string_view text, std::size_t start) {
  if (start >= text.size()) return text.size();
  const char first = text[start];
  if (first == '"') return jsonStringEnd(text, start) + 1;
  if (first == '{' || first == '[')
    return platform::jsonContainerEnd(text, start).value_or(text.size());
  // A number or a word runs to the blank, comma or bracket after it.
  std::size_t i = start;
  while (i < text.size() && !platform::isJsonBlank(text[i]) && text[i] != ',' && text[i] != '}' &&
         text[i] != ']') {
    ++i;
  }
  return i;
}

// A top-level member of a JSON object text: where its name starts and its value ends.
struct MemberSpan {
  std::size_t begin = 0;
  std::size_t valueBegin = 0;
  std::size_t end = 0;
  bool isId = false;
};

// The top-level members of a valid JSON object text, in order.
std::vector<MemberSpan> topLevelMembers(std::string_view text) {
  std::vector<MemberSpan> members;
  std::size_t i = skipJsonBlanks(text, 0);
  if (i >= text.size() || text[i] != '{') return members;
  i = skipJsonBlanks(text, i + 1);
  while (i < text.size() && text[i] == '"') {
    const std::size_t close = jsonStringEnd(text, i);
    const std::string_view written = text.substr(i, close + 1 - i);
    MemberSpan member;
    member.begin = i;
    // A name with escapes is read by the reader, which knows them all.
    member.isId = written.find('\\') == std::string_view::npos
                      ? written == "\"_id\""
                      : Json::parse(written, nullptr, false) == "_id";
    member.valueBegin = skipJsonBlanks(text, skipJsonBlanks(text, close + 1) + 1);  // past ":"
    member.end = valueEnd(text, member.valueBegin);
    members.push_back(member);
    i = skipJsonBlanks(text, member.end);
    if (i < text.size() && text[i] == ',') i = skipJsonBlanks(text, i + 1);
  }
  return members;
}

// The text of the value of the top-level member "_id" of a valid JSON object text (the last one,
// as the reader keeps it), or nothing.
std::optional<std::string_view> topLevelIdText(std::string_view text) {
  std::optional<std::string_view> id;
  for (const MemberSpan& member : topLevelMembers(text)) {
    if (member.isId) id = text.substr(member.valueBegin, member.end - member.valueBegin);
  }
  return id;
}

// Whether a value's JSON text holds "\ufffd", which the application's writer puts where a string
// holds bytes that are not valid UTF-8: the text then stands for another value.
bool holdsReplacedBytes(std::string_view valueText) {
  for (std::size_t i = valueText.find('\\'); i != std::string_view::npos;
       i = valueText.find('\\', i)) {
    if (i + 1 < valueText.size() && valueText[i + 1] == 'u') {
      if (equalsIgnoringAsciiCase(valueText.substr(i + 2, 4), "fffd")) return true;
      i += 6;
    } else {
      i += 2;
    }
  }
  return false;
}

std::string writeCompact(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The filter of a document already read from `docText`.
IdFilter filterOf(const platform::JsonReading& document, std::string_view docText) {
  if (!document.value) return {std::nullopt, std::string(kInvalidJsonError) + document.error};
  if (!document.value->is_object()) return {std::nullopt, std::string(kNoIdError)};
  const auto id = document.value->find("_id");
  if (id == document.value->end()) return {std::nullopt, std::string(kNoIdError)};
  const std::optional<std::string_view> idText = topLevelIdText(docText);
  if (!idText || holdsReplacedBytes(*idText)) return {std::nullopt, std::string(kInexactIdError)};

  Json filter = Json::object();
  filter["_id"] = *id;
  return {writeCompact(filter), {}};
}

}  // namespace

IdFilter idFilterOf(std::string_view docText) {
  return filterOf(platform::readOutsideJson(docText), docText);
}

std::string stripId(std::string_view docText) {
  if (!platform::isReadableJson(docText)) return std::string(docText);
  const std::vector<MemberSpan> members = topLevelMembers(docText);
  if (std::none_of(members.begin(), members.end(), [](const MemberSpan& m) { return m.isId; })) {
    return std::string(docText);
  }
  std::string stripped = "{";
  for (const MemberSpan& member : members) {
    if (member.isId) continue;
    if (stripped.size() > 1) stripped += ',';
    stripped.append(docText.substr(member.begin, member.end - member.begin));
  }
  stripped += '}';
  return stripped;
}

}  // namespace zanfo::workspace
