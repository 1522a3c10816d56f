#include "screens/document_editor/array_reading/shown_kinds.h"

#include <functional>
#include <unordered_map>

#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"
#include "screens/document_editor/array_reading/element_resemblance.h"
#include "screens/document_editor/array_reading/value_classes.h"
#include "screens/document_editor/built_against.h"
#include "screens/document_editor/shown_value.h"

namespace zanfo::document_editor {
namespace {

using platform::JsonNode;

// The stored elements at `at` as the editor shows them, in that order: written and read back
// together, which costs far less than one by one when they are many.
std::vector<JsonNode> shownElements(const StoredMembers& stored,
                                    const std::vector<std::size_t>& at) {
  std::vector<JsonNode> shown(at.size());
  platform::BsonDocument together(bson_new());
  bool copied = true;
  for (std::size_t k = 0; k < at.size() && copied; ++k) {
    bson_iter_t element;
    copied = stored.at(at[k], element) && platform::appendExactly(*together.get(), "v", element);
  }
  std::string written;
  if (copied && platform::appendRelaxedJson(written, *together.get())) {
    platform::JsonTreeReading read = platform::readJsonTree(written);
    if (read.value && read.value->members.size() == at.size()) {
      for (std::size_t k = 0; k < at.size(); ++k)
        shown[k] = std::move(read.value->members[k].value);
      return shown;
    }
  }
  for (std::size_t k = 0; k < at.size(); ++k) {
    bson_iter_t element;
    if (stored.at(at[k], element)) shown[k] = shownJsonOf(element);
  }
  return shown;
}

// Whether two edited values were typed alike, to the letter: then each is stored as the other
// would be wherever it stands.
bool typedAlike(const JsonNode& a, const JsonNode& b) {
  if (a.kind != b.kind || a.text != b.text || a.elements.size() != b.elements.size() ||
      a.members.size() != b.members.size()) {
    return false;
  }
  for (std::size_t k = 0; k < a.elements.size(); ++k) {
    if (!typedAlike(a.elements[k], b.elements[k])) return false;
  }
  for (std::size_t k = 0; k < a.members.size(); ++k) {
    if (a.members[k].name != b.members[k].name ||
        !typedAlike(a.members[k].value, b.members[k].value)) {
      return false;
    }
  }
  return true;
}

// A hash that agrees with typedAlike.
std::size_t typedHashOf(const JsonNode& node) {
  std::size_t hash = static_cast<std::size_t>(node.kind);
  mixHash(hash, std::hash<std::string>{}(node.text));
  for (const JsonNode& element : node.elements)
    mixHash(hash, typedHashOf(element));
  for (const platform::JsonMember& member : node.members) {
    mixHash(hash, std::hash<std::string>{}(member.name));
    mixHash(hash, typedHashOf(member.value));
  }
  return hash;
}

}  // namespace

std::string storedElementBytes(const StoredMembers& stored, std::size_t j) {
  bson_iter_t element;
  return stored.at(j, element) ? storedValueBytes(element) : std::string();
}

ShownKinds::ShownKinds(const std::vector<JsonNode>& edited, const StoredMembers& stored,
                       std::size_t front, std::size_t back)
    : edited_(edited), stored_(stored), front_(front), back_(back) {
  const std::size_t n = edited.size();
  const std::size_t m = stored.size();
  editedKind.assign(n, -1);
  storedKind.assign(m, -1);
  std::vector<std::size_t> editedKindFirst;
  std::unordered_map<std::size_t, std::vector<int>> editedKindsByHash;
  for (std::size_t i = front; i < n - back; ++i) {
    std::vector<int>& kinds = editedKindsByHash[typedHashOf(edited[i])];
    for (const int kind : kinds) {
      if (typedAlike(edited[i], edited[editedKindFirst[static_cast<std::size_t>(kind)]])) {
        editedKind[i] = kind;
        break;
      }
    }
    if (editedKind[i] < 0) {
      editedKind[i] = static_cast<int>(editedKindFirst.size());
      kinds.push_back(editedKind[i]);
      editedKindFirst.push_back(i);
    }
  }
  std::vector<std::size_t> storedKindFirst;
  std::unordered_map<std::string, int> storedKindByBytes;
  for (std::size_t j = front; j < m - back; ++j) {
    const auto [kind, added] = storedKindByBytes.try_emplace(
        storedElementBytes(stored, j), static_cast<int>(storedKindFirst.size()));
    if (added) {
      storedKindFirst.push_back(j);
      storedKindBytes_.push_back(kind->first);
    }
    storedKind[j] = kind->second;
  }
  storedKindShown = shownElements(stored, storedKindFirst);
  std::vector<const JsonNode*> values;
  values.reserve(editedKindFirst.size() + storedKindShown.size());
  for (const std::size_t i : editedKindFirst)
    values.push_back(&edited[i]);
  for (const JsonNode& shown : storedKindShown)
    values.push_back(&shown);
  const ValueClasses classes = classesOf(values);
  const std::size_t editedKinds = editedKindFirst.size();
  const auto count = static_cast<std::size_t>(classes.count);
  editedTimes_.assign(count, 0);
  storedTimes_.assign(count, 0);
  firstEdited_.assign(count, nullptr);
  firstShown_.assign(count, nullptr);
  firstBytes_.assign(count, nullptr);
  storedAlike.assign(count, true);
  editedValue.assign(n, -1);
  storedValue.assign(m, -1);
  for (std::size_t i = front; i < n - back; ++i) {
    const int v = classes.of[static_cast<std::size_t>(editedKind[i])];
    editedValue[i] = v;
    ++editedTimes_[static_cast<std::size_t>(v)];
  }
  for (std::size_t k = 0; k < editedKinds; ++k) {
    const auto v = static_cast<std::size_t>(classes.of[k]);
    if (firstEdited_[v] == nullptr) firstEdited_[v] = &edited[editedKindFirst[k]];
  }
  for (std::size_t j = front; j < m - back; ++j) {
    const int v = classes.of[editedKinds + static_cast<std::size_t>(storedKind[j])];
    storedValue[j] = v;
    ++storedTimes_[static_cast<std::size_t>(v)];
  }
  for (std::size_t k = 0; k < storedKindFirst.size(); ++k) {
    const auto v = static_cast<std::size_t>(classes.of[editedKinds + k]);
    if (firstShown_[v] == nullptr) {
      firstShown_[v] = &storedKindShown[k];
      firstBytes_[v] = &storedKindBytes_[k];
    } else {
      storedAlike[v] = false;  // two kinds of one value: alike in shown value, not in bytes
    }
  }
  keptInAll = front + back;
  for (std::size_t v = 0; v < count; ++v)
    keptInAll += std::min(editedTimes_[v], storedTimes_[v]);
}

bool ShownKinds::endsStandApart() {
  if (front_ + back_ == 0) return true;
  const std::size_t n = edited_.size();
  const std::size_t m = stored_.size();
  const std::size_t count = storedAlike.size();
  // An element of an equal end shows what its edited element is: where that value also stands
  // between the ends, its stored elements must be alike in bytes, and none of its edited
  // elements changed, for the ends to stand apart.
  const auto firstOf = [&](std::size_t v) -> const JsonNode& {
    return firstEdited_[v] != nullptr ? *firstEdited_[v] : *firstShown_[v];
  };
  std::unordered_map<std::size_t, std::vector<std::size_t>> valueByHash;
  for (std::size_t v = 0; v < count; ++v)
    valueByHash[hashOf(firstOf(v))].push_back(v);
  const auto standsApart = [&](std::size_t i, std::size_t j) {
    const auto found = valueByHash.find(hashOf(edited_[i]));
    if (found == valueByHash.end()) return true;
    for (const std::size_t v : found->second) {
      if (!sameJson(edited_[i], firstOf(v))) continue;
      if (firstBytes_[v] != nullptr && storedElementBytes(stored_, j) != *firstBytes_[v]) {
        storedAlike[v] = false;
      }
      // Where edited elements of the value outnumber stored ones, one of them is changed, and
      // which one it is tells the bytes at its place: the end is not apart.
      return storedAlike[v] && editedTimes_[v] <= storedTimes_[v];
    }
    return true;
  };
  for (std::size_t k = 0; k < front_; ++k) {
    if (!standsApart(k, k)) return false;
  }
  for (std::size_t k = 0; k < back_; ++k) {
    if (!standsApart(n - 1 - k, m - 1 - k)) return false;
  }
  return true;
}

ReadingPart ShownKinds::partOf(std::size_t editedFrom, std::size_t editedEnd,
                               std::size_t storedFrom, std::size_t storedEnd,
                               ReadingBudget& budget) const {
  ReadingPart part;
  std::unordered_map<int, int> local;
  const auto number = [&](int value) {
    return local.try_emplace(value, static_cast<int>(local.size())).first->second;
  };
  std::unordered_map<int, int> editedKinds;
  for (std::size_t i = editedFrom; i < editedEnd; ++i) {
    part.editedValue.push_back(number(editedValue[i]));
    const auto [kind, added] =
        editedKinds.try_emplace(editedKind[i], static_cast<int>(editedKinds.size()));
    if (added) {
      part.editedKindValue.push_back(part.editedValue.back());
      part.editedKindFirst.push_back(i - editedFrom);
    }
    part.editedKind.push_back(kind->second);
  }
  std::unordered_map<int, int> storedKinds;
  for (std::size_t j = storedFrom; j < storedEnd; ++j) {
    part.storedValue.push_back(number(storedValue[j]));
    const auto [kind, added] =
        storedKinds.try_emplace(storedKind[j], static_cast<int>(storedKinds.size()));
    if (added) {
      part.storedKindValue.push_back(part.storedValue.back());
      part.storedKindFirst.push_back(j - storedFrom);
    }
    part.storedKind.push_back(kind->second);
  }
  part.countRoles(local.size());
  // Only an object over an object, or an array over an array, has anything in common.
  const auto holdsContainers = [](const JsonNode& node) {
    return node.isObject() || node.isArray();
  };
  bool editedContainers = false;
  for (const std::size_t first : part.editedKindFirst)
    editedContainers = editedContainers || holdsContainers(edited_[editedFrom + first]);
  bool storedContainers = false;
  for (const std::size_t first : part.storedKindFirst) {
    storedContainers =
        storedContainers ||
        holdsContainers(storedKindShown[static_cast<std::size_t>(storedKind[storedFrom + first])]);
  }
  part.mayHaveInCommon = editedContainers && storedContainers;
  part.inCommon = [this, editedFrom, storedFrom, &budget](
                      std::size_t i, std::size_t j) -> std::optional<std::int64_t> {
    const JsonNode& edited = edited_[editedFrom + i];
    const JsonNode& shown = storedKindShown[static_cast<std::size_t>(storedKind[storedFrom + j])];
    // Comparing two arrays holds a few words for each of their elements while it counts.
    const std::size_t bytes = 64 * (edited.elements.size() + shown.elements.size() + 1);
    if (!budget.take(bytes)) return std::nullopt;
    const std::optional<std::int64_t> common = resemblance(edited, shown);
    budget.giveBack(bytes);
    return common;
  };
  return part;
}

}  // namespace zanfo::document_editor
