/*
 * Turns the editor's text into a "$set" update of the members whose bytes differ from the opened
 * document. setUpdateFor parses the text, indexes the opened top-level members by shown name,
 * merges each edited member over its stored value and compares the outcome with the stored bytes.
 * Differing members gather in one document, which has to pass the size check before it is wrapped.
 * The first refusal ends the work and returns only its message, so no partial update gets out.
 */
#include "screens/document_editor/document_update.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "platform/json_tree.h"
#include "platform/mongo/bson_document.h"
#include "platform/quoted_text.h"
#include "screens/document_editor/document_size.h"
#include "screens/document_editor/shown_value.h"
#include "screens/document_editor/value_merge.h"

namespace zanfo::document_editor {
namespace {

using platform::inQuotes;
using platform::JsonNode;

DocumentUpdate refused(std::string error) {
  return {DocumentUpdate::Outcome::kInvalid, {}, std::move(error), {}};
}

// "an array", "a number", ... as a reason reads them.
std::string kindOf(const JsonNode& value) {
  // Expects a value that is not an object: an object would fall to the default and be called a
  // number.
  switch (value.kind) {
    case JsonNode::Kind::kNull:
      return "null";
    case JsonNode::Kind::kFalse:
    case JsonNode::Kind::kTrue:
      return "true or false";
    case JsonNode::Kind::kArray:
      return "an array";
    case JsonNode::Kind::kString:
      return "a string";
    default:
      return "a number";
  }
}

// The path of the first member name that an object of the text holds twice ("o.a", "l[2].b").
std::optional<std::string> repeatedName(const JsonNode& value) {
  if (value.isArray()) {
    for (std::size_t i = 0; i < value.elements.size(); ++i) {
      if (auto inner = repeatedName(value.elements[i])) {
        // Appended piece by piece: GCC 12 at -O3 warns falsely on "[" + std::to_string(i).
        std::string path = "[";
        path += std::to_string(i);
        // A dot goes in only before a name, not between brackets: a repeated "b" in element 0 of
        // element 2 reads "[2][0].b".
        path += inner->starts_with('[') ? "]" : "].";
        return path + *inner;
      }
    }
  }
  if (!value.isObject()) return std::nullopt;
  // All names of this object are checked before its values are entered, so a repetition here is
  // reported ahead of a nested one.
  std::unordered_set<std::string_view> names;
  for (const platform::JsonMember& member : value.members) {
    if (!names.insert(member.name).second) return member.name;
  }
  for (const platform::JsonMember& member : value.members) {
    if (auto inner = repeatedName(member.value)) {
      return member.name + (inner->starts_with('[') ? "" : ".") + *inner;
    }
  }
  return std::nullopt;
}

// Why "$set" cannot write a member of this name at its own name, if it cannot.
std::optional<std::string> unaddressable(const std::string& name) {
  if (name.empty()) return "an update cannot set a member whose name is empty";
  if (name.find('.') != std::string::npos) {
    return "an update reads the \".\" in this name as a path into other members, so it cannot "
           "set this member";
  }
  if (name.starts_with('$')) {
    return "an update reads a name that starts with \"$\" as an operator, so it cannot set this "
           "member";
  }
  return std::nullopt;
}

// The stored document's top-level members but "_id", by the names the editor showed.
struct StoredTopLevel {
  std::vector<std::string> names;  // in stored order, each once
  // Enough to reopen the element with bson_iter_init_from_data_at_offset, but only over the same
  // bytes it was taken from.
  struct Place {
    std::uint32_t offset = 0;
    std::uint32_t keyLength = 0;
  };
  std::unordered_map<std::string, Place> places;
  std::unordered_set<std::string> repeated;
};

StoredTopLevel storedTopLevel(const bson_t& opened) {
  StoredTopLevel stored;
  bson_iter_t iter;
  if (!bson_iter_init(&iter, &opened)) return stored;
  while (bson_iter_next(&iter)) {
    std::string name = shownText({bson_iter_key(&iter), bson_iter_key_len(&iter)});
    // The editor does not show "_id", so indexing it would report it as removed on each save.
    if (name == "_id") continue;
    const StoredTopLevel::Place place{bson_iter_offset(&iter), bson_iter_key_len(&iter)};
    // The first member with a shown name keeps the place; a later one only marks the name as
    // repeated, which setUpdateFor passes to memberNameRefusal.
    if (stored.places.emplace(name, place).second) {
      stored.names.push_back(std::move(name));
    } else {
      stored.repeated.insert(std::move(name));
    }
  }
  return stored;
}

// The bytes of one value, as a document of that one member.
platform::BsonBytes memberBytes(std::string_view name, const bson_iter_t& value) {
  // Wrapped under the same key as the merged value, so that comparing the two documents' bytes
  // compares just type and value.
  platform::BsonDocument one(bson_new());
  platform::appendExactly(*one.get(), name, value);
  return platform::bytesOf(*one.get());
}

}  // namespace

DocumentUpdate setUpdateFor(std::string_view content, const platform::BsonBytes& opened) {
  const platform::JsonTreeReading read = platform::readJsonTree(content);
  if (!read.value) return refused("Invalid JSON: " + read.error.describe());
  const JsonNode& edited = *read.value;
  if (!edited.isObject()) {
    return refused("Invalid JSON: a document is a JSON object, not " + kindOf(edited));
  }
  if (const std::optional<std::string> name = repeatedName(edited)) {
    return refused("Cannot save: the member " + inQuotes(*name) + " appears twice");
  }

  // Read only where hasOpened is true or a place was found; without a readable document the index
  // is empty and each member counts as new.
  bson_t openedView;
  const bool hasOpened = platform::viewBson(opened, openedView);
  const StoredTopLevel stored = hasOpened ? storedTopLevel(openedView) : StoredTopLevel{};
  StoredLookAlikes lookAlikes(hasOpened ? &openedView : nullptr);
  platform::BsonDocument set(bson_new());
  // Holds views of the names in `edited`, which outlives it. Names go in before the comparison, so
  // that unchanged members are not taken for removed ones.
  std::unordered_set<std::string_view> kept;
  for (const platform::JsonMember& member : edited.members) {
    kept.insert(member.name);
    // Applies to unchanged members too, unlike the unaddressable check further down.
    if (std::optional<std::string> why =
            memberNameRefusal(member.name, stored.repeated.contains(member.name))) {
      return refused("Cannot save: " + inQuotes(member.name) + ": " + *why);
    }
    bson_iter_t storedValue;
    const auto place = stored.places.find(member.name);
    const bool isStored =
        place != stored.places.end() &&
        bson_iter_init_from_data_at_offset(&storedValue, bson_get_data(&openedView), openedView.len,
                                           place->second.offset, place->second.keyLength);
    // A stored member keeps its name's bytes, whatever the editor showed of them.
    const std::string_view key =
        isStored ? std::string_view(bson_iter_key(&storedValue), bson_iter_key_len(&storedValue))
                 : std::string_view(member.name);
    // A null stored value makes the merge treat the member as new.
    ValueMerge merge(key, isStored ? &storedValue : nullptr, lookAlikes);
    platform::BsonDocument merged(bson_new());
    if (!merge.append(*merged.get(), member.value))
      return refused("Cannot save: " + merge.refusal());
    // Compared after merging, so retyping or reformatting a value that merges to the same bytes
    // sends nothing. With {a: 1, b: 2} opened and b edited to 3, only b goes on.
    if (isStored && platform::bytesOf(*merged.get()) == memberBytes(key, storedValue)) continue;
    // Asked only once a member is known to differ: a stored "a.b" left alone does not block saving
    // the other members.
    if (const std::optional<std::string> why = unaddressable(member.name)) {
      return refused("Cannot save: " + inQuotes(member.name) + ": " + *why);
    }
    if (!bson_concat(set.get(), merged.get()))
      return refused(std::string("Cannot save: ") + platform::kDocumentTooLarge);
  }

  DocumentUpdate update;
  // Done before the empty check because kUnchanged carries the names as well: opening {a: 1, b: 2}
  // and deleting b from the text leaves `set` empty and `removed` holding "b".
  for (const std::string& name : stored.names) {
    if (!kept.contains(name)) update.removed.push_back(name);
  }
  if (bson_empty(set.get())) {
    update.outcome = DocumentUpdate::Outcome::kUnchanged;
    return update;
  }
  // Stands in for an unreadable opened document, so that the size is 5 bytes plus the set members.
  // When there is one, openedView still contains "_id", which therefore counts.
  bson_t none = BSON_INITIALIZER;
  if (std::optional<std::string> why = oversizeRefusal(hasOpened ? openedView : none, *set.get())) {
    return refused("Cannot save: " + std::move(*why));
  }
  // The size check above measures the document the update would produce; this append can still
  // fail on the size of the update itself.
  platform::BsonDocument whole(bson_new());
  if (!bson_append_document(whole.get(), "$set", 4, set.get())) {
    return refused(std::string("Cannot save: ") + platform::kDocumentTooLarge);
  }
  update.outcome = DocumentUpdate::Outcome::kSend;
  update.update = platform::bytesOf(*whole.get());
  return update;
}

std::string removedMembersNote(const std::vector<std::string>& removed) {
  // An empty list would give this heading alone, so ask for the note only when names were removed.
  std::string note = "Removing a member is not saved:";
  for (std::size_t i = 0; i < removed.size(); ++i) {
    note += (i == 0 ? " " : ", ") + inQuotes(removed[i]);
  }
  return note;
}

}  // namespace zanfo::document_editor
