// Saving an edited document. Any stored document (its BSON elements from the input) is shown as
// the editor shows it, one of its values is replaced by a text from the input (or none is), and
// the text is saved against the stored BSON. A save refuses with a reason, sends nothing, or
// sets members; applied as the server applies "$set", it leaves every value the edit did not
// touch with the bytes it had, never sends a member the edit did not touch, and a text left as
// it was shown sends nothing.
#include <bson/bson.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bson_compare.h"
#include "fuzz_check.h"
#include "platform/json_tree.h"
#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"
#include "platform/mongo/json_text.h"
#include "screens/document_editor/document_update.h"
#include "screens/workspace/document_id.h"
#include "screens/workspace/format_json.h"

namespace {

using namespace zanfo;

using fuzzing::check;
using platform::JsonNode;

template <typename T>
T read(const std::uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// The scalars of the shown text in document order, each with the places (member or element
// positions) that lead to it from the top.
struct Scalar {
  const JsonNode* node;
  std::vector<std::size_t> path;
};

void gatherScalars(const JsonNode& node, std::vector<std::size_t>& path,
                   std::vector<Scalar>& scalars) {
  const std::size_t count = node.isObject() ? node.members.size() : node.elements.size();
  if (!node.isObject() && !node.isArray()) {
    scalars.push_back({&node, path});
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    path.push_back(i);
    gatherScalars(node.isObject() ? node.members[i].value : node.elements[i], path, scalars);
    path.pop_back();
  }
}

// The tree written back as JSON, with `replaced` written as `replacement`.
void write(std::string& out, const JsonNode& node, const JsonNode* replaced,
           std::string_view replacement) {
  if (&node == replaced) {
    out.append(replacement);
    return;
  }
  switch (node.kind) {
    case JsonNode::Kind::kNull:
      out += "null";
      return;
    case JsonNode::Kind::kFalse:
      out += "false";
      return;
    case JsonNode::Kind::kTrue:
      out += "true";
      return;
    case JsonNode::Kind::kNumber:
      out += node.text;
      return;
    case JsonNode::Kind::kString:
      platform::appendJsonString(out, node.text);
      return;
    case JsonNode::Kind::kArray:
      out += '[';
      for (std::size_t i = 0; i < node.elements.size(); ++i) {
        if (i > 0) out += ',';
        write(out, node.elements[i], replaced, replacement);
      }
      out += ']';
      return;
    case JsonNode::Kind::kObject:
      out += '{';
      for (std::size_t i = 0; i < node.members.size(); ++i) {
        if (i > 0) out += ',';
        platform::appendJsonString(out, node.members[i].name);
        out += ':';
        write(out, node.members[i].value, replaced, replacement);
      }
      out += '}';
      return;
  }
}

std::string_view keyOf(const bson_iter_t& iter) {
  return {bson_iter_key(&iter), bson_iter_key_len(&iter)};
}

// An iterator over the members of a document or array, or of a code's scope.
bool childrenOf(const bson_iter_t& container, bson_iter_t& child) {
  if (!BSON_ITER_HOLDS_CODEWSCOPE(&container)) return bson_iter_recurse(&container, &child);
  return testsupport::detail::scopeOf(container, child);
}

// Along `path`, every value beside the path keeps its bytes and its name.
void checkBesidePath(const bson_iter_t& before, const bson_iter_t& after,
                     const std::vector<std::size_t>& path, std::size_t depth) {
  if (depth == path.size()) return;  // the edited value itself
  const bool isArray = BSON_ITER_HOLDS_ARRAY(&before);
  // Code with scope shows as {"$code": ..., "$scope": {...}}: the scope is its second member.
  if (BSON_ITER_HOLDS_CODEWSCOPE(&before)) {
    check(BSON_ITER_HOLDS_CODEWSCOPE(&after), "code stays code");
    if (path[depth] != 1) return;  // the code itself was edited
    ++depth;
    if (depth == path.size()) return;
  } else if (!BSON_ITER_HOLDS_DOCUMENT(&before) && !BSON_ITER_HOLDS_ARRAY(&before)) {
    return;  // a typed value, edited inside the object that shows it
  } else {
    check(bson_iter_type(&before) == bson_iter_type(&after),
          "a container on the edited value's way keeps its type");
  }
  bson_iter_t childBefore;
  bson_iter_t childAfter;
  check(childrenOf(before, childBefore) && childrenOf(after, childAfter),
        "the containers on the edited value's way read");
  for (std::size_t i = 0;; ++i) {
    const bool more = bson_iter_next(&childBefore);
    check(more == bson_iter_next(&childAfter), "no member comes or goes beside the edit");
    if (!more) break;
    if (!isArray) check(keyOf(childBefore) == keyOf(childAfter), "names are kept");
    if (i == path[depth]) {
      checkBesidePath(childBefore, childAfter, path, depth + 1);
    } else {
      check(bson_iter_type(&childBefore) == bson_iter_type(&childAfter) &&
                testsupport::detail::sameScalar(childBefore, childAfter),
            "a value the edit did not touch keeps its bytes");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > (1u << 16)) return 0;
  const std::size_t length = std::min<std::size_t>(read<std::uint16_t>(data), size - 2);
  // The elements as one document: its length in front, its terminating zero behind.
  std::vector<std::uint8_t> bytes(length + 5);
  const auto total = static_cast<std::uint32_t>(bytes.size());
  std::memcpy(bytes.data(), &total, 4);  // BSON lengths are little-endian, as this machine
  if (length > 0) std::memcpy(bytes.data() + 4, data + 2, length);
  bytes.back() = 0;
  bson_t stored;
  if (!bson_init_static(&stored, bytes.data(), bytes.size())) return 0;
  std::string json;
  if (!platform::appendRelaxedJson(json, stored)) return 0;

  const std::string shown = workspace::formatJson(workspace::stripId(json));
  const platform::JsonTreeReading tree = platform::readJsonTree(shown);
  check(tree.value && tree.value->isObject(), "the editor's text reads back as one object");

  // The edit: a value to replace and the text that takes its place, or none.
  const std::uint8_t* rest = data + 2 + length;
  const std::size_t restSize = size - 2 - length;
  std::vector<Scalar> scalars;
  std::vector<std::size_t> path;
  gatherScalars(*tree.value, path, scalars);
  const Scalar* edited = nullptr;
  std::string_view replacement;
  if (restSize >= 2 && !scalars.empty()) {
    edited = &scalars[read<std::uint16_t>(rest) % scalars.size()];
    replacement = std::string_view(reinterpret_cast<const char*>(rest + 2), restSize - 2);
  }
  std::string text;
  write(text, *tree.value, edited != nullptr ? edited->node : nullptr, replacement);

  const platform::BsonBytes opened = platform::bytesOf(stored);
  const document_editor::DocumentUpdate update = document_editor::setUpdateFor(text, opened);
  using Outcome = document_editor::DocumentUpdate::Outcome;
  check((update.outcome == Outcome::kInvalid) == !update.error.empty(),
        "only a refusal has a reason");
  if (edited == nullptr) check(!update.sends(), "a text left as it was shown sends nothing");
  if (!update.sends()) return 0;

  bson_t sent;
  bson_iter_t set;
  bson_iter_t members;
  check(platform::viewBson(update.update, sent) && bson_iter_init_find(&set, &sent, "$set") &&
            BSON_ITER_HOLDS_DOCUMENT(&set) && bson_iter_recurse(&set, &members),
        "an update is one \"$set\" of members");

  // Only the member that holds the edited value is set, at its own name.
  std::size_t place = 0;
  bson_iter_t before;
  bson_iter_t editedMember;
  bool found = false;
  bson_iter_init(&before, &stored);
  while (bson_iter_next(&before)) {
    if (keyOf(before) == "_id") continue;
    if (place++ == edited->path.front()) {
      editedMember = before;
      found = true;
      break;
    }
  }
  std::size_t count = 0;
  while (bson_iter_next(&members)) {
    ++count;
    if (!found) continue;  // a new member cannot come from replacing a value
    check(keyOf(members) == keyOf(editedMember), "only the edited member is sent");
    checkBesidePath(editedMember, members, edited->path, 1);
  }
  check(count == 1 && found, "an edit sends its one member");
  return 0;
}
