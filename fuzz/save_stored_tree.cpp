/*
 * Builds a tree of StoredNodes that pairs each value's bytes in a BSON document with the JSON
 * shown for it. The constructor writes the document as relaxed JSON, parses that, and lets read()
 * walk both in step, collecting look-alikes on the way and thinning them at the end. Nodes hold
 * views into bytes_ and pointers into shown_ and into each other, so those must stay in place once
 * the tree is built.
 */
#include "save_stored_tree.h"

#include <unordered_set>

#include "platform/extended_json_types.h"
#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"

namespace zanfo::fuzzing {
namespace {

using platform::JsonNode;

std::string_view keyOf(const bson_iter_t& iter) {
  return {bson_iter_key(&iter), bson_iter_key_len(&iter)};
}

// Includes any length prefix that the BSON value carries; a null gives an empty view.
std::string_view valueOf(const bson_iter_t& iter) {
  return {reinterpret_cast<const char*>(iter.raw + iter.d1), iter.next_off - iter.d1};
}

}  // namespace

// The same form as sentBytes gives, so stored and sent values compare as plain strings.
std::string StoredNode::bytes() const {
  std::string bytes(1, static_cast<char>(type));
  bytes.append(value);
  return bytes;
}

const StoredNode* StoredNode::childNamed(std::string_view shownName, bool* repeated) const {
  const StoredNode* found = nullptr;
  // Cleared before the early return, so a caller's old answer cannot linger.
  if (repeated != nullptr) *repeated = false;
  if (type != BSON_TYPE_DOCUMENT || shown == nullptr || !shown->isObject()) return nullptr;
  for (std::size_t i = 0; i < children.size(); ++i) {
    // Matches the name as shown, not the key's bytes; children and shown members share their
    // indexes.
    if (shown->members[i].name != shownName) continue;
    // With members a, a the name "a" picks neither: the answer is null and `repeated` is true.
    if (found != nullptr) {
      if (repeated != nullptr) *repeated = true;
      return nullptr;
    }
    found = &children[i];
  }
  return found;
}

StoredDocument::StoredDocument(platform::BsonBytes bytes) : bytes_(std::move(bytes)) {
  bson_t view;
  // Each early return leaves ready_ false, and shown() may be called only once ready() is true,
  // since shown_ can still be empty.
  if (!platform::viewBson(bytes_, view)) return;
  std::string json;
  if (!platform::appendRelaxedJson(json, view)) return;
  platform::JsonTreeReading read = platform::readJsonTree(json);
  if (!read.value || !read.value->isObject()) return;
  // Moved into its final place first, because the nodes keep pointers into it.
  shown_ = std::move(read.value);
  root_.type = BSON_TYPE_DOCUMENT;
  root_.value = bytes_.bytes;
  root_.shown = &*shown_;
  bson_iter_t members;
  ready_ = bson_iter_init(&members, &view) && this->read(members, *shown_, root_);
  // Look-alikes alike in bytes are one choice of what a typed value may be kept as: a copy typed
  // among hundreds of them need not weigh each.
  std::unordered_set<std::string_view> seen;
  std::erase_if(lookAlikes_,
                [&](const StoredNode* lookAlike) { return !seen.insert(lookAlike->value).second; });
}

// Reads the members `container` iterates over into `node`, each with the JSON shown for it.
bool StoredDocument::read(const bson_iter_t& container, const JsonNode& shown, StoredNode& node) {
  // Two passes are needed: the first adds all children, the second descends. Adding a child can
  // move its siblings, which would break the parent pointers and look-alike pointers taken in the
  // second pass.
  bson_iter_t iter = container;
  const bool isArray = shown.isArray();
  const std::size_t count = isArray ? shown.elements.size() : shown.members.size();
  while (bson_iter_next(&iter)) {
    // More stored members than shown ones, or fewer after the loop, means the two cannot be paired
    // by position, so reading fails.
    if (node.children.size() == count) return false;
    StoredNode& child = node.children.emplace_back();
    child.type = bson_iter_type(&iter);
    child.key = keyOf(iter);
    child.value = valueOf(iter);
    child.shown = isArray ? &shown.elements[node.children.size() - 1]
                          : &shown.members[node.children.size() - 1].value;
  }
  if (node.children.size() != count) return false;
  iter = container;
  for (StoredNode& child : node.children) {
    bson_iter_next(&iter);
    child.parent = &node;
    child.place = static_cast<std::size_t>(&child - node.children.data());
    bson_iter_t inner;
    if (child.type == BSON_TYPE_DOCUMENT || child.type == BSON_TYPE_ARRAY) {
      if (!bson_iter_recurse(&iter, &inner) || !read(inner, *child.shown, child)) return false;
      child.lookAlike = child.type == BSON_TYPE_DOCUMENT && !child.children.empty() &&
                        platform::isBsonTypeKey(child.children.front().key);
      // Added after its own members are read, so a nested look-alike comes before the one that
      // holds it.
      if (child.lookAlike) lookAlikes_.push_back(&child);
    } else if (child.type == BSON_TYPE_CODEWSCOPE) {
      // Shown as {"$code": ..., "$scope": {...}}.
      const JsonNode& codeShown = *child.shown;
      if (!codeShown.isObject() || codeShown.members.size() != 2) return false;
      std::uint32_t codeLength = 0;
      std::uint32_t scopeLength = 0;
      const std::uint8_t* scopeData = nullptr;
      const char* code = bson_iter_codewscope(&iter, &codeLength, &scopeLength, &scopeData);
      // Sized once, before references to the two parts are taken, so that they stay valid.
      child.children.resize(2);
      StoredNode& codePart = child.children[0];
      codePart.type = BSON_TYPE_UTF8;
      codePart.key = "$code";
      // Just the code's text, without the length and closing zero that BSON stores around a
      // string.
      codePart.value = std::string_view(code, codeLength);
      codePart.shown = &codeShown.members[0].value;
      StoredNode& scopePart = child.children[1];
      scopePart.type = BSON_TYPE_DOCUMENT;
      scopePart.key = "$scope";
      scopePart.value = std::string_view(reinterpret_cast<const char*>(scopeData), scopeLength);
      scopePart.shown = &codeShown.members[1].value;
      for (std::size_t i = 0; i < 2; ++i) {
        child.children[i].parent = &child;
        child.children[i].place = i;
        child.children[i].partOfCode = true;
      }
      // The scope is opened from its raw bytes, as the iterator stands on the whole code value.
      if (!bson_iter_init_from_data(&inner, scopeData, scopeLength) ||
          !read(inner, *scopePart.shown, scopePart)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace zanfo::fuzzing
