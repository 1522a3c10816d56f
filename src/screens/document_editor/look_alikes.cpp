/*
 * Indexes the embedded documents of the opened document that read as typed values, and tells
 * whether an edited value equals one of them. The first question walks the whole document and
 * files what it finds by first member; later ones compare only within one bucket.
 */
#include "screens/document_editor/look_alikes.h"

#include <algorithm>

#include "platform/mongo/first_member_rules.h"
#include "platform/quoted_text.h"
#include "screens/document_editor/shown_value.h"

namespace zanfo::document_editor {
namespace {

using platform::JsonNode;

// Filing and lookup both use this key, so they must derive it alike. It only narrows the search;
// sameJson decides. {"$oid":"ab"} gives "$oid", a NUL and "ab", while a first member that is not a
// string gives its name alone.
std::string bucketOf(const JsonNode& value) {
  if (!value.isObject() || value.members.empty()) return {};
  const platform::JsonMember& first = value.members.front();
  std::string bucket = first.name;
  if (first.value.isString()) {
    // A NUL cannot stand in a member name, so it parts the name from the text.
    bucket += '\0';
    bucket += first.value.text;
  }
  return bucket;
}

// Gathers the embedded documents that look like typed values in and below one stored value.
void gatherBelow(const bson_iter_t& stored, std::vector<JsonNode>& found) {
  bson_iter_t child;
  // A match does not end the walk: its own members are still searched below, so nested ones are
  // found too.
  if (BSON_ITER_HOLDS_DOCUMENT(&stored) && platform::readsAsTypedValue(stored)) {
    found.push_back(shownJsonOf(stored));
  }
  // bson_iter_recurse opens only documents and arrays, so the scope of a code value needs an
  // iterator over its raw bytes.
  if (BSON_ITER_HOLDS_CODEWSCOPE(&stored)) {
    std::uint32_t codeLength = 0;
    std::uint32_t scopeLength = 0;
    const std::uint8_t* scope = nullptr;
    bson_iter_codewscope(&stored, &codeLength, &scopeLength, &scope);
    if (scope == nullptr || !bson_iter_init_from_data(&child, scope, scopeLength)) return;
  } else if (!(BSON_ITER_HOLDS_DOCUMENT(&stored) || BSON_ITER_HOLDS_ARRAY(&stored)) ||
             !bson_iter_recurse(&stored, &child)) {
    return;
  }
  while (bson_iter_next(&child))
    gatherBelow(child, found);
}

}  // namespace

bool StoredLookAlikes::readsLikeOne(const JsonNode& edited) {
  // Tests whether the map exists, not whether it holds anything, so a document without such values
  // is still walked only once.
  if (!byFirstMember_) gather();
  const auto bucket = byFirstMember_->find(bucketOf(edited));
  if (bucket == byFirstMember_->end()) return false;
  return std::any_of(bucket->second.begin(), bucket->second.end(),
                     [&edited](const JsonNode& lookAlike) { return sameJson(edited, lookAlike); });
}

void StoredLookAlikes::gather() {
  byFirstMember_.emplace();
  std::vector<JsonNode> found;
  bson_iter_t member;
  if (opened_ != nullptr && bson_iter_init(&member, opened_)) {
    while (bson_iter_next(&member))
      gatherBelow(member, found);
  }
  for (JsonNode& lookAlike : found) {
    // The key is taken while `lookAlike` still holds its members, before it is moved into the
    // bucket.
    std::string bucket = bucketOf(lookAlike);
    (*byFirstMember_)[std::move(bucket)].push_back(std::move(lookAlike));
  }
}

std::string lookAlikeReason(std::string_view typeName) {
  return "it stands for an embedded document whose first member is named " +
         platform::inQuotes(typeName) +
         ", which JSON cannot tell from a typed value: it can only be kept as it is stored";
}

}  // namespace zanfo::document_editor
