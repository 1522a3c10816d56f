/*
 * Writes a JSON tree back to text by recursion, appending to the caller's string without clearing
 * it first.
 */
#include "save_json_text.h"

#include "platform/mongo/json_text.h"

namespace zanfo::fuzzing {

void writeJson(std::string& out, const platform::JsonNode& node) {
  using Kind = platform::JsonNode::Kind;
  switch (node.kind) {
    case Kind::kNull:
      out += "null";
      return;
    case Kind::kFalse:
      out += "false";
      return;
    case Kind::kTrue:
      out += "true";
      return;
    case Kind::kNumber:
      // The number's text is appended untouched, so 1.10 does not become 1.1; strings go through
      // escaping instead.
      out += node.text;
      return;
    case Kind::kString:
      platform::appendJsonString(out, node.text);
      return;
    case Kind::kArray:
      out += '[';
      for (std::size_t i = 0; i < node.elements.size(); ++i) {
        if (i > 0) out += ',';
        writeJson(out, node.elements[i]);
      }
      out += ']';
      return;
    case Kind::kObject:
      out += '{';
      // Members keep the tree's order, and a name that occurs twice is written twice, so the text
      // shows a duplicate as the tree holds it.
      for (std::size_t i = 0; i < node.members.size(); ++i) {
        if (i > 0) out += ',';
        platform::appendJsonString(out, node.members[i].name);
        out += ':';
        writeJson(out, node.members[i].value);
      }
      out += '}';
      return;
  }
}

}  // namespace zanfo::fuzzing
