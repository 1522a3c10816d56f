#include "screens/document_editor/array_reading/shown_kinds.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_bound.h"
#include "platform/mongo/bson_json_writer.h"
#include "screens/document_editor/array_reading/element_bytes.h"
#include "screens/document_editor/array_reading/hashed_numbers.h"
#include "screens/document_editor/built_against.h"
#include "screens/document_editor/shown_value.h"

namespace zanfo::document_editor {
namespace {

using platform::JsonNode;

// Stored elements as the editor shows them, written and read back together, up to kShownTogether
// of them or kShownTogetherBytes of BSON at a time: far less than one by one when they are many,
// and little more held than those shown.
constexpr std::size_t kShownTogether = 4096;
constexpr std::size_t kShownTogetherBytes = std::size_t{64} << 10;

// How many values a JSON text holds at most: each but the outermost follows a comma or opens an
// array or object (one more is counted for each one that is empty).
std::size_t valuesIn(std::string_view json) {
  std::size_t values = 1;
  bool inString = false;
  for (std::size_t k = 0; k < json.size(); ++k) {
    const char c = json[k];
    if (inString) {
      if (c == '\\') {
        ++k;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == ',' || c == '[' || c == '{') {
      ++values;
    }
  }
  return values;
}

// What reading a JSON text holds at most, beside the text: for each value a node and a member
// twice over (vectors grow by doubling) and what the reader keeps of it (its place, a number's
// token); for each character of the text, the strings read (their room grows by doubling too),
// the reader's token and its copy of the text.
constexpr std::size_t kReadBytesForEachValue = 2 * sizeof(platform::JsonMember) + 64;
constexpr std::size_t kReadBytesForEachCharacter = 6;

}  // namespace

bool showStoredElements(const StoredMembers& stored, const std::size_t* at, std::size_t count,
                        ReadingBudget& budget, const ShownElement& shown) {
  // The BSON of the elements together (type, "v" and its end, value), and at most what its text
  // holds.
  std::size_t bytes = 0;
  std::size_t bound = platform::kRelaxedJsonBraces;
  for (std::size_t k = 0; k < count; ++k) {
    const StoredBytes element = storedBytesAt(stored, at[k]);
    bytes += 3 + element.value.size();
    bound += platform::relaxedJsonMemberBound(1, element.type, element.value.size());
  }
  HeldBytes taken(budget);
  // The BSON of the elements together grows by doubling.
  if (!taken.take(2 * (bytes + 5))) return false;
  platform::BsonDocument together(bson_new());
  bool copied = true;
  for (std::size_t k = 0; k < count && copied; ++k) {
    bson_iter_t element;
    copied = stored.at(at[k], element) && platform::appendExactly(*together.get(), "v", element);
  }
  // The text is given the room its bound says and written once; the reading of it is taken for
  // what was written.
  std::optional<JsonNode> read;
  if (copied) {
    if (!taken.take(bound)) return false;
    std::string written;
    written.reserve(bound);
    if (platform::appendRelaxedJson(written, *together.get())) {
      if (!taken.take(kReadBytesForEachCharacter * written.size() +
                      kReadBytesForEachValue * valuesIn(written))) {
        return false;
      }
      read = std::move(platform::readJsonTree(written).value);
    }
  }
  if (read && read->members.size() == count) {
    for (std::size_t k = 0; k < count; ++k) {
      if (!shown(k, read->members[k].value)) return false;
    }
    return true;
  }
  if (count > 1) {
    for (std::size_t k = 0; k < count; ++k) {
      if (!showStoredElements(stored, at + k, 1, budget,
                              [&](std::size_t, JsonNode& one) { return shown(k, one); })) {
        return false;
      }
    }
    return true;
  }
  JsonNode empty;
  empty.kind = JsonNode::Kind::kObject;
  return shown(0, empty);
}

namespace {

// What it holds for each element of both arrays, at most: its value and kind (8 bytes), its
// kind's first element, twice over as the kinds are found, and value (20), its value's counts,
// first stored element and likeness (25), and values and kinds numbered anew for a stretch
// (stretch_parts.h: 16).
constexpr std::size_t kBytesForEachElement = 72;

// What a value shown holds: each node with its text, and each member's name.
std::size_t treeBytes(const JsonNode& node) {
  std::size_t bytes = sizeof(JsonNode) + node.text.size();
  for (const JsonNode& element : node.elements)
    bytes += treeBytes(element);
  for (const platform::JsonMember& member : node.members)
    bytes += member.name.size() + treeBytes(member.value);
  return bytes;
}

// Numbers the elements [from, end) by kind in `kindOf`, each kind's first in `firsts`: `hashAt`
// and `alike` tell kinds apart. False past the budget.
template <typename HashAt, typename Alike>
bool numberByKind(std::size_t from, std::size_t end, HashAt hashAt, Alike alike,
                  std::vector<int>& kindOf, std::vector<std::size_t>& firsts,
                  ReadingBudget& budget) {
  HashedNumbers kinds(&budget);
  if (!kinds.reserve(end - from)) return false;
  for (std::size_t at = from; at < end; ++at) {
    const std::size_t hash = hashAt(at);
    std::optional<std::uint32_t> kind =
        kinds.find(hash, [&](std::uint32_t k) { return alike(at, firsts[k]); });
    if (!kind) {
      kind = static_cast<std::uint32_t>(firsts.size());
      if (!kinds.add(hash, *kind)) return false;
      firsts.push_back(at);
    }
    kindOf[at] = static_cast<int>(*kind);
  }
  return true;
}

}  // namespace

ShownKinds::ShownKinds(const std::vector<JsonNode>& edited, const StoredMembers& stored,
                       std::size_t front, std::size_t back, ReadingBudget& budget)
    : edited_(edited),
      stored_(stored),
      front_(front),
      back_(back),
      held_(budget),
      values_(&budget) {
  ready_ = held_.take(kBytesForEachElement * (edited.size() + stored.size())) && numberKinds() &&
           numberValues();
  if (ready_) countValues();
}

bool ShownKinds::numberKinds() {
  const std::size_t n = edited_.size();
  const std::size_t m = stored_.size();
  editedKind.assign(n, -1);
  storedKind.assign(m, -1);
  const auto editedHash = [&](std::size_t i) {
    return hashOf(edited_[i], NumbersCompared::kAsTyped);
  };
  const auto typedAlikeAt = [&](std::size_t i, std::size_t k) {
    return sameJson(edited_[i], edited_[k], NumbersCompared::kAsTyped);
  };
  const auto storedHash = [&](std::size_t j) { return hashOfBytes(storedBytesAt(stored_, j)); };
  const auto sameBytes = [&](std::size_t j, std::size_t k) {
    return storedBytesAt(stored_, j) == storedBytesAt(stored_, k);
  };
  return numberByKind(front_, n - back_, editedHash, typedAlikeAt, editedKind, editedKindFirst_,
                      held_.budget()) &&
         numberByKind(front_, m - back_, storedHash, sameBytes, storedKind, storedKindFirst_,
                      held_.budget());
}

bool ShownKinds::numberValues() {
  // Each kind's shown value, alike values one number.
  const std::size_t editedKinds = editedKindFirst_.size();
  kindValue_.reserve(editedKinds + storedKindFirst_.size());
  for (const std::size_t first : editedKindFirst_) {
    const std::optional<std::uint32_t> value =
        values_.numberOf(edited_[first], hashOf(edited_[first]));
    if (!value) return false;
    kindValue_.push_back(static_cast<int>(*value));
  }
  const std::size_t storedKinds = storedKindFirst_.size();
  storedKindIsContainer.assign(storedKinds, false);
  const auto number = [&](std::size_t kind, JsonNode& shown) {
    storedKindIsContainer[kind] = shown.isObject() || shown.isArray();
    if (!notePartsOf(shown)) return false;
    const std::size_t hash = hashOf(shown);
    std::optional<std::uint32_t> value = values_.find(shown, hash);
    if (!value) {
      if (!held_.take(treeBytes(shown))) return false;
      storedOnly_.push_back(std::move(shown));
      value = values_.add(storedOnly_.back(), hash);
      if (!value) return false;
    }
    kindValue_.push_back(static_cast<int>(*value));
    return true;
  };
  for (std::size_t from = 0, end = 0; from < storedKinds; from = end) {
    std::size_t bytes = storedBytesAt(stored_, storedKindFirst_[from]).value.size();
    for (end = from + 1; end < storedKinds && end - from < kShownTogether; ++end) {
      bytes += storedBytesAt(stored_, storedKindFirst_[end]).value.size();
      if (bytes > kShownTogetherBytes) break;
    }
    if (!showStoredElements(
            stored_, storedKindFirst_.data() + from, end - from, held_.budget(),
            [&](std::size_t k, JsonNode& shown) { return number(from + k, shown); })) {
      return false;
    }
  }
  std::sort(storedParts_.begin(), storedParts_.end());
  storedParts_.erase(std::unique(storedParts_.begin(), storedParts_.end()), storedParts_.end());
  return true;
}

void ShownKinds::countValues() {
  const std::size_t n = edited_.size();
  const std::size_t m = stored_.size();
  const std::size_t editedKinds = editedKindFirst_.size();
  const std::size_t count = values_.count();
  editedTimes.assign(count, 0);
  storedTimes.assign(count, 0);
  firstStored_.assign(count, SIZE_MAX);
  storedAlike.assign(count, true);
  editedValue.assign(n, -1);
  storedValue.assign(m, -1);
  for (std::size_t i = front_; i < n - back_; ++i) {
    const int v = kindValue_[static_cast<std::size_t>(editedKind[i])];
    editedValue[i] = v;
    ++editedTimes[static_cast<std::size_t>(v)];
  }
  for (std::size_t j = front_; j < m - back_; ++j) {
    const int v = kindValue_[editedKinds + static_cast<std::size_t>(storedKind[j])];
    storedValue[j] = v;
    ++storedTimes[static_cast<std::size_t>(v)];
  }
  for (std::size_t k = 0; k < storedKindFirst_.size(); ++k) {
    const auto v = static_cast<std::size_t>(kindValue_[editedKinds + k]);
    if (firstStored_[v] == SIZE_MAX) {
      firstStored_[v] = storedKindFirst_[k];
    } else {
      storedAlike[v] = false;  // two kinds of one value: alike in shown value, not in bytes
    }
  }
  keptInAll = front_ + back_;
  for (std::size_t v = 0; v < count; ++v)
    keptInAll += std::min(editedTimes[v], storedTimes[v]);
}

bool ShownKinds::endsStandApart() {
  if (front_ + back_ == 0) return true;
  const std::size_t n = edited_.size();
  const std::size_t m = stored_.size();
  // An element of an equal end shows what its edited element is: where that value also stands
  // between the ends, its stored elements must be alike in bytes, and none of its edited
  // elements changed, for the ends to stand apart.
  const auto standsApart = [&](std::size_t i, std::size_t j) {
    const std::optional<std::uint32_t> value = values_.find(edited_[i], hashOf(edited_[i]));
    if (!value) return true;
    const std::size_t v = *value;
    if (firstStored_[v] != SIZE_MAX &&
        !(storedBytesAt(stored_, j) == storedBytesAt(stored_, firstStored_[v]))) {
      storedAlike[v] = false;
    }
    // Where edited elements of the value outnumber stored ones, one of them is changed, and
    // which one it is tells the bytes at its place: the end is not apart.
    return storedAlike[v] && editedTimes[v] <= storedTimes[v];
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

bool ShownKinds::notePartsOf(const JsonNode& shown) {
  const std::size_t parts = shown.members.size() + shown.elements.size();
  if (parts == 0) return true;
  // Taken for the room it may grow to: it doubles.
  if (!held_.take(2 * parts * sizeof(std::uint64_t))) return false;
  for (const platform::JsonMember& member : shown.members)
    storedParts_.push_back(memberPart(member));
  for (const JsonNode& element : shown.elements)
    storedParts_.push_back(hashOf(element));
  return true;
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
