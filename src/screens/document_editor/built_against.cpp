/*
 * Sorts an edited JSON value by what its stored form depends on, then reduces a stored value to a
 * key for that dependence. builtAgainstOf picks the category, and builtAgainstKey reads the stored
 * value only as far as that category needs. Keys are comparable only under the same category and
 * newNumberType.
 */
#include "screens/document_editor/built_against.h"

#include "platform/extended_json_types.h"
#include "platform/mongo/first_member_rules.h"
#include "screens/document_editor/edited_numbers.h"

namespace zanfo::document_editor {
std::string storedValueBytes(const bson_iter_t& stored) {
  std::string bytes(1, static_cast<char>(bson_iter_type(&stored)));
  // The name lies before d1 and is left out; the type byte in front keeps an empty array apart
  // from an empty document, whose value bytes are equal.
  bytes.append(reinterpret_cast<const char*>(stored.raw + stored.d1), stored.next_off - stored.d1);
  return bytes;
}

BuiltAgainst builtAgainstOf(const platform::JsonNode& edited) {
  switch (edited.kind) {
    case platform::JsonNode::Kind::kNumber:
      return BuiltAgainst::kNumericType;
    case platform::JsonNode::Kind::kArray:
      return BuiltAgainst::kArray;
    case platform::JsonNode::Kind::kObject:
      // Asked before namesBsonType, so an object passing both tests is still kCode.
      if (platform::isCodeWithScope(edited)) return BuiltAgainst::kCode;
      return platform::namesBsonType(edited) ? BuiltAgainst::kLookAlike : BuiltAgainst::kDocument;
    default:
      return BuiltAgainst::kNothing;
  }
}

std::string builtAgainstKey(BuiltAgainst against, const bson_iter_t* stored,
                            bson_type_t newNumberType) {
  const bool lookAlike = stored != nullptr && platform::readsAsTypedValue(*stored);
  switch (against) {
    case BuiltAgainst::kNothing:
      return {};
    case BuiltAgainst::kNumericType:
      // The key is the type's number in decimal: a new element with BSON_TYPE_INT32 gives "16".
      return std::to_string(stored != nullptr ? numericTypeAt(stored) : newNumberType);
    case BuiltAgainst::kLookAlike:
      return lookAlike ? "look-alike" : "";
    case BuiltAgainst::kCode:
      if (lookAlike) return "look-alike";
      return stored != nullptr && BSON_ITER_HOLDS_CODEWSCOPE(stored) ? storedValueBytes(*stored)
                                                                     : "";
    case BuiltAgainst::kDocument:
      return stored != nullptr && BSON_ITER_HOLDS_DOCUMENT(stored) ? storedValueBytes(*stored) : "";
    case BuiltAgainst::kArray:
      return stored != nullptr && BSON_ITER_HOLDS_ARRAY(stored) ? storedValueBytes(*stored) : "";
  }
  return {};
}

}  // namespace zanfo::document_editor
