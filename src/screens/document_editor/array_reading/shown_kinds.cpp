#include "screens/document_editor/array_reading/shown_kinds.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"
#include "screens/document_editor/array_reading/element_bytes.h"
#include "screens/document_editor/array_reading/hashed_numbers.h"
#include "screens/document_editor/array_reading/value_classes.h"
#include "screens/document_editor/built_against.h"
#include "screens/document_editor/shown_value.h"

namespace zanfo::document_editor {
namespace {

using platform::JsonNode;

// Stored elements as the editor shows them, written and read back together, a few thousand at a
// time: far less than one by one when they are many, and little more held than those shown.
constexpr std::size_t kShownTogether = 4096;

std::vector<JsonNode> shownElements(const StoredMembers& stored, const std::size_t* at,
                                    std::size_t count) {
  std::vector<JsonNode> shown(count);
  platform::BsonDocument together(bson_new());
  bool copied = true;
  for (std::size_t k = 0; k < count && copied; ++k) {
    bson_iter_t element;
    copied = stored.at(at[k], element) && platform::appendExactly(*together.get(), "v", element);
  }
  std::string written;
  if (copied && platform::appendRelaxedJson(written, *together.get())) {
    platform::JsonTreeReading read = platform::readJsonTree(written);
    if (read.value && read.value->members.size() == count) {
      for (std::size_t k = 0; k < count; ++k)
        shown[k] = std::move(read.value->members[k].value);
      return shown;
    }
  }
  for (std::size_t k = 0; k < count; ++k) {
    bson_iter_t element;
    if (stored.at(at[k], element)) shown[k] = shownJsonOf(element);
  }
  return shown;
}

}  // namespace

ShownKinds::ShownKinds(const std::vector<JsonNode>& edited, const StoredMembers& stored,
                       std::size_t front, std::size_t back)
    : edited_(edited), stored_(stored), front_(front), back_(back) {
  const std::size_t n = edited.size();
  const std::size_t m = stored.size();
  editedKind.assign(n, -1);
  storedKind.assign(m, -1);
  std::vector<std::size_t> editedKindFirst;
  HashedNumbers editedKindTable(n - front - back);
  for (std::size_t i = front; i < n - back; ++i) {
    const std::size_t hash = typedHashOf(edited[i]);
    const std::optional<std::uint32_t> kind = editedKindTable.find(
        hash, [&](std::uint32_t k) { return typedAlike(edited[i], edited[editedKindFirst[k]]); });
    if (kind) {
      editedKind[i] = static_cast<int>(*kind);
      continue;
    }
    editedKind[i] = static_cast<int>(editedKindFirst.size());
    editedKindTable.add(hash, static_cast<std::uint32_t>(editedKindFirst.size()));
    editedKindFirst.push_back(i);
  }
  std::vector<std::size_t> storedKindFirst;
  HashedNumbers storedKindTable(m - front - back);
  for (std::size_t j = front; j < m - back; ++j) {
    const StoredBytes bytes = storedBytesAt(stored, j);
    const std::size_t hash = hashOfBytes(bytes);
    const std::optional<std::uint32_t> kind = storedKindTable.find(
        hash, [&](std::uint32_t k) { return storedBytesAt(stored, storedKindFirst[k]) == bytes; });
    if (kind) {
      storedKind[j] = static_cast<int>(*kind);
      continue;
    }
    storedKind[j] = static_cast<int>(storedKindFirst.size());
    storedKindTable.add(hash, static_cast<std::uint32_t>(storedKindFirst.size()));
    storedKindFirst.push_back(j);
  }
  // Values: each kind's shown value, alike values one number; a value is shown by an edited
  // element where one shows it, else by the first stored element that does, kept shown.
  const std::size_t editedKinds = editedKindFirst.size();
  editedKindCount_ = editedKinds;
  storedKindFirst_ = storedKindFirst;
  HashedNumbers valueTable(editedKinds + storedKindFirst.size());
  std::vector<int> kindValue(editedKinds + storedKindFirst.size(), -1);
  // The value `node` shows, where one was numbered already.
  const auto valueOf = [&](const JsonNode& node, std::size_t hash) -> std::optional<int> {
    const std::optional<std::uint32_t> found =
        valueTable.find(hash, [&](std::uint32_t v) { return sameJson(node, *shownOf_[v]); });
    if (!found) return std::nullopt;
    return static_cast<int>(*found);
  };
  // A value numbered anew, shown by `node`.
  const auto newValue = [&](const JsonNode* node, std::size_t hash) {
    const auto v = static_cast<std::uint32_t>(shownOf_.size());
    shownOf_.push_back(node);
    valueTable.add(hash, v);
    return static_cast<int>(v);
  };
  for (std::size_t k = 0; k < editedKinds; ++k) {
    const JsonNode& node = edited[editedKindFirst[k]];
    const std::size_t hash = hashOf(node);
    kindValue[k] = valueOf(node, hash).value_or(-1);
    if (kindValue[k] < 0) kindValue[k] = newValue(&node, hash);
  }
  storedKindIsContainer.assign(storedKindFirst.size(), false);
  for (std::size_t from = 0; from < storedKindFirst.size(); from += kShownTogether) {
    const std::size_t count = std::min(kShownTogether, storedKindFirst.size() - from);
    std::vector<JsonNode> shown = shownElements(stored, storedKindFirst.data() + from, count);
    for (std::size_t k = 0; k < count; ++k) {
      storedKindIsContainer[from + k] = shown[k].isObject() || shown[k].isArray();
      notePartsOf(shown[k]);
      const std::size_t hash = hashOf(shown[k]);
      int& value = kindValue[editedKinds + from + k];
      value = valueOf(shown[k], hash).value_or(-1);
      if (value >= 0) continue;
      storedOnly_.push_back(std::move(shown[k]));
      value = newValue(&storedOnly_.back(), hash);
    }
  }
  std::sort(storedParts_.begin(), storedParts_.end());
  storedParts_.erase(std::unique(storedParts_.begin(), storedParts_.end()), storedParts_.end());
  const std::size_t count = shownOf_.size();
  editedTimes_.assign(count, 0);
  storedTimes_.assign(count, 0);
  firstStored_.assign(count, SIZE_MAX);
  storedAlike.assign(count, true);
  editedValue.assign(n, -1);
  storedValue.assign(m, -1);
  for (std::size_t i = front; i < n - back; ++i) {
    const int v = kindValue[static_cast<std::size_t>(editedKind[i])];
    editedValue[i] = v;
    ++editedTimes_[static_cast<std::size_t>(v)];
  }
  for (std::size_t j = front; j < m - back; ++j) {
    const int v = kindValue[editedKinds + static_cast<std::size_t>(storedKind[j])];
    storedValue[j] = v;
    ++storedTimes_[static_cast<std::size_t>(v)];
  }
  for (std::size_t k = 0; k < storedKindFirst.size(); ++k) {
    const auto v = static_cast<std::size_t>(kindValue[editedKinds + k]);
    if (firstStored_[v] == SIZE_MAX) {
      firstStored_[v] = storedKindFirst[k];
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
  const auto firstOf = [&](std::size_t v) -> const JsonNode& { return *shownOf_[v]; };
  HashedNumbers values(count);
  for (std::size_t v = 0; v < count; ++v)
    values.add(hashOf(firstOf(v)), static_cast<std::uint32_t>(v));
  const auto standsApart = [&](std::size_t i, std::size_t j) {
    const std::optional<std::uint32_t> value = values.find(
        hashOf(edited_[i]), [&](std::uint32_t v) { return sameJson(edited_[i], firstOf(v)); });
    if (!value) return true;
    const std::size_t v = *value;
    if (firstStored_[v] != SIZE_MAX &&
        !(storedBytesAt(stored_, j) == storedBytesAt(stored_, firstStored_[v]))) {
      storedAlike[v] = false;
    }
    // Where edited elements of the value outnumber stored ones, one of them is changed, and
    // which one it is tells the bytes at its place: the end is not apart.
    return storedAlike[v] && editedTimes_[v] <= storedTimes_[v];
  };
  for (std::size_t k = 0; k < front_; ++k) {
    if (!standsApart(k, k)) return false;
  }
  for (std::size_t k = 0; k < back_; ++k) {
    if (!standsApart(n - 1 - k, m - 1 - k)) return false;
  }
  return true;
}

namespace {

// What a member counts in common (its name and shown value), or an element (its shown value).
std::uint64_t memberPart(const platform::JsonMember& member) {
  std::size_t hash = std::hash<std::string>{}(member.name);
  mixHash(hash, hashOf(member.value));
  return hash;
}

}  // namespace

void ShownKinds::notePartsOf(const JsonNode& shown) {
  for (const platform::JsonMember& member : shown.members)
    storedParts_.push_back(memberPart(member));
  for (const JsonNode& element : shown.elements)
    storedParts_.push_back(hashOf(element));
}

bool ShownKinds::resemblesNoStored(const JsonNode& edited) const {
  // Counted as resemblance counts: members of an object by name and value, elements of an array
  // by value; a scalar resembles nothing. A hash that matches counts as a part in common.
  const auto stored = [&](std::uint64_t part) {
    return std::binary_search(storedParts_.begin(), storedParts_.end(), part);
  };
  if (edited.isObject()) {
    return std::none_of(
        edited.members.begin(), edited.members.end(),
        [&](const platform::JsonMember& member) { return stored(memberPart(member)); });
  }
  if (edited.isArray()) {
    return std::none_of(edited.elements.begin(), edited.elements.end(),
                        [&](const JsonNode& element) { return stored(hashOf(element)); });
  }
  return true;
}

}  // namespace zanfo::document_editor
