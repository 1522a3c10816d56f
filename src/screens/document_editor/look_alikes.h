#pragma once

#include <bson/bson.h>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/json_tree.h"

namespace zanfo::document_editor {

// The embedded documents of an opened document whose first member's name is a type's ("$date",
// "$oid", ...), at any depth, as the editor showed them. JSON reads such a document back as that
// type, so a typed value of the edited text that reads exactly like one of them may as well be a
// copy of it, moved or pasted anywhere: ValueMerge refuses it. Gathered from the whole document
// once, the first time a typed value is asked about.
class StoredLookAlikes {
 public:
  // `opened` is read while this lives; null stands for a document without members.
  explicit StoredLookAlikes(const bson_t* opened) : opened_(opened) {}

  // Whether `edited` reads exactly like one of them (see sameJson).
  bool readsLikeOne(const platform::JsonNode& edited);

 private:
  void gather();

  const bson_t* opened_;
  // By the first member's name and, when it is a string, its text: a typed value is compared
  // with the few that can be equal, however many the document holds.
  std::optional<std::unordered_map<std::string, std::vector<platform::JsonNode>>> byFirstMember_;
};

// Why a value that stands for such a document, changed or copied, cannot be saved, in words that
// follow its place; `typeName` is its first member's name.
std::string lookAlikeReason(std::string_view typeName);

}  // namespace zanfo::document_editor
