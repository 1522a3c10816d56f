#include "save_sent_check.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>
#include <variant>

#include "bson_compare.h"
#include "platform/extended_json_types.h"
#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"
#include "save_array_view.h"
#include "save_json_text.h"
#include "save_numbers.h"
#include "save_shown.h"

namespace zanfo::fuzzing {
namespace {

using platform::JsonNode;

std::string_view keyOf(const bson_iter_t& iter) {
  return {bson_iter_key(&iter), bson_iter_key_len(&iter)};
}

// Restores a failure path when it goes out of scope.
class Deeper {
 public:
  Deeper(std::string& where, const std::string& step) : where_(where), length_(where.size()) {
    where_ += step;
  }
  ~Deeper() { where_.resize(length_); }
  Deeper(const Deeper&) = delete;
  Deeper& operator=(const Deeper&) = delete;

 private:
  std::string& where_;
  std::size_t length_;
};

// The value as the extended JSON reader reads it, as the only member of a document.
std::optional<platform::BsonBytes> readValue(const JsonNode& value) {
  std::string text = "{\"v\":";
  writeJson(text, value);
  text += '}';
  platform::JsonObjectParse read = platform::parseJsonObject(text);
  const auto* document = std::get_if<platform::BsonDocument>(&read);
  if (document == nullptr) return std::nullopt;
  return platform::bytesOf(*document->get());
}

// "an Int32", "a Double", ... for a failure's words.
const char* typeName(const bson_iter_t& iter) {
  switch (bson_iter_type(&iter)) {
    case BSON_TYPE_DOUBLE:
      return "a Double";
    case BSON_TYPE_INT32:
      return "an Int32";
    case BSON_TYPE_INT64:
      return "an Int64";
    case BSON_TYPE_DECIMAL128:
      return "a Decimal128";
    case BSON_TYPE_UTF8:
      return "a string";
    case BSON_TYPE_DOCUMENT:
      return "an embedded document";
    case BSON_TYPE_ARRAY:
      return "an array";
    case BSON_TYPE_DATE_TIME:
      return "a Date";
    default:
      return "a value of another type";
  }
}

// A value as the editor shows it.
std::optional<JsonNode> shownOf(const bson_iter_t& value) {
  platform::BsonDocument one(bson_new());
  std::string written;
  if (!platform::appendExactly(*one.get(), "v", value) ||
      !platform::appendRelaxedJson(written, *one.get())) {
    return std::nullopt;
  }
  platform::JsonTreeReading read = platform::readJsonTree(written);
  if (!read.value || read.value->members.size() != 1) return std::nullopt;
  return std::move(read.value->members.front().value);
}

// A sent element, found again by its place in its array's bytes.
struct SentElement {
  std::uint32_t offset = 0;
  std::uint32_t keyLength = 0;
  std::string bytes;
};

}  // namespace

std::string sentBytes(const bson_iter_t& sent) {
  std::string bytes(1, static_cast<char>(bson_iter_type(&sent)));
  bytes.append(reinterpret_cast<const char*>(sent.raw + sent.d1), sent.next_off - sent.d1);
  return bytes;
}

bool SentCheck::fail(const char* property, const std::string& detail) {
  failure_ = std::string(property) + " (at " + where_ + ")";
  if (!detail.empty()) failure_ += ": " + detail;
  return false;
}

bool SentCheck::value(const JsonNode& edited, const Provenance& made, const StoredNode* at,
                      const bson_iter_t& sent, const std::string& name) {
  where_ = name;
  failure_.clear();
  return check(edited, made, at, sent);
}

bool SentCheck::check(const JsonNode& edited, const Provenance& made, const StoredNode* at,
                      const bson_iter_t& sent) {
  const std::string bytes = sentBytes(sent);
  if (at != nullptr && !at->partOfCode && sameShown(edited, *at->shown)) {
    return bytes == at->bytes() || fail("a value left as shown keeps its stored bytes");
  }
  // Shown alike, left as shown: its own bytes are as right as those of the value it is paired
  // with.
  if (made.made == Made::kKept && made.origin != nullptr && !made.origin->partOfCode &&
      bytes == made.origin->bytes()) {
    return true;
  }
  // A typed value that reads like an embedded document stored as a look-alike stays that
  // document, or is refused.
  if (platform::namesBsonType(edited)) {
    bool readsLikeOne = false;
    for (const StoredNode* lookAlike : stored_.lookAlikes()) {
      if (!sameShown(edited, *lookAlike->shown)) continue;
      readsLikeOne = true;
      if (bytes == lookAlike->bytes()) return true;
    }
    if (readsLikeOne) {
      return fail(
          "a look-alike moved or copied is kept as the embedded document it was, or refused",
          std::string("stored as ") + typeName(sent));
    }
  }
  switch (edited.kind) {
    case JsonNode::Kind::kNumber: {
      const NumberPlace place =
          at == nullptr || at->partOfCode ? NumberPlace::kNone : numberPlaceOf(at->type);
      return outcomesOf(edited.text, place).allows(sent) ||
             fail("a typed number is stored as the rules say at its place",
                  edited.text + " stored as " + typeName(sent));
    }
    case JsonNode::Kind::kString: {
      if (!BSON_ITER_HOLDS_UTF8(&sent)) return fail("a typed string is stored as a string");
      std::uint32_t length = 0;
      const char* text = bson_iter_utf8(&sent, &length);
      return std::string_view(text, length) == edited.text ||
             fail("a typed string is stored with the bytes typed");
    }
    case JsonNode::Kind::kTrue:
    case JsonNode::Kind::kFalse:
      return (BSON_ITER_HOLDS_BOOL(&sent) &&
              bson_iter_bool(&sent) == (edited.kind == JsonNode::Kind::kTrue)) ||
             fail("a typed boolean is stored as typed");
    case JsonNode::Kind::kNull:
      return BSON_ITER_HOLDS_NULL(&sent) || fail("a typed null is stored as typed");
    case JsonNode::Kind::kArray:
      if (!BSON_ITER_HOLDS_ARRAY(&sent)) return fail("an edited array is stored as an array");
      return elements(edited, made, at != nullptr && at->type == BSON_TYPE_ARRAY ? at : nullptr,
                      sent);
    case JsonNode::Kind::kObject:
      break;
  }
  const bool overLookAlike = at != nullptr && at->lookAlike;
  if (platform::isCodeWithScope(edited) && !overLookAlike) {
    return codeWithScope(edited, made, at, sent);
  }
  if (platform::namesBsonType(edited)) {
    if (overLookAlike) {
      return fail("a change to an embedded document that looks like a typed value is refused");
    }
    return typedValue(edited, sent);
  }
  bson_iter_t members;
  if (!BSON_ITER_HOLDS_DOCUMENT(&sent) || !bson_iter_recurse(&sent, &members)) {
    return fail("an edited object is stored as an embedded document");
  }
  return this->members(edited, made, at != nullptr && at->type == BSON_TYPE_DOCUMENT ? at : nullptr,
                       members);
}

bool SentCheck::members(const JsonNode& edited, const Provenance& made, const StoredNode* at,
                        bson_iter_t& sent) {
  for (std::size_t i = 0; i < edited.members.size(); ++i) {
    const std::string& name = edited.members[i].name;
    const Deeper deeper(where_, "." + name);
    if (!bson_iter_next(&sent)) return fail("an object keeps every member of the text");
    bool repeated = false;
    const StoredNode* stored = at != nullptr ? at->childNamed(name, &repeated) : nullptr;
    if (repeated) return fail("a name that the stored document holds twice is refused");
    const std::string_view key = stored != nullptr ? stored->key : std::string_view(name);
    if (keyOf(sent) != key)
      return fail("a member is stored at its name, a stored one at its bytes");
    if (!check(edited.members[i].value, made.children[i], stored, sent)) return false;
  }
  return !bson_iter_next(&sent) || fail("an object holds no member that the text does not");
}

bool SentCheck::codeWithScope(const JsonNode& edited, const Provenance& made, const StoredNode* at,
                              const bson_iter_t& sent) {
  if (!BSON_ITER_HOLDS_CODEWSCOPE(&sent)) {
    return fail("code with its scope is stored as code with scope");
  }
  const bool overCode = at != nullptr && at->type == BSON_TYPE_CODEWSCOPE;
  const std::string& typedCode = edited.find("$code")->text;
  // Code left as shown keeps its bytes, those that are not UTF-8 too.
  const std::string_view code = overCode && at->children[0].shown->text == typedCode
                                    ? at->children[0].value
                                    : std::string_view(typedCode);
  if (testsupport::detail::codeOf(sent) != code) {
    return fail("code is stored as typed, or with its bytes where it is left as shown");
  }
  bson_iter_t scope;
  if (!testsupport::detail::scopeOf(sent, scope)) return fail("the scope reads");
  const std::size_t place = edited.members[0].name == "$scope" ? 0 : 1;
  return members(edited.members[place].value, made.children[place],
                 overCode ? &at->children[1] : nullptr, scope);
}

bool SentCheck::typedValue(const JsonNode& edited, const bson_iter_t& sent) {
  const std::optional<platform::BsonBytes> read = readValue(edited);
  if (!read) return fail("a typed value that does not read is refused");
  bson_t view;
  bson_iter_t value;
  return (platform::viewBson(*read, view) && bson_iter_init_find(&value, &view, "v") &&
          testsupport::detail::sameValue(value, sent)) ||
         fail("a typed value is stored as the extended JSON reader reads it");
}

bool SentCheck::elements(const JsonNode& edited, const Provenance& made, const StoredNode* at,
                         const bson_iter_t& sent) {
  const std::uint8_t* data = nullptr;
  std::uint32_t length = 0;
  bson_iter_array(&sent, &length, &data);
  bson_iter_t iter;
  if (data == nullptr || !bson_iter_init_from_data(&iter, data, length)) {
    return fail("the array reads");
  }
  std::vector<SentElement> sentElements;
  while (bson_iter_next(&iter)) {
    if (keyOf(iter) != std::to_string(sentElements.size())) {
      return fail("an array's elements are named by their places");
    }
    sentElements.push_back({bson_iter_offset(&iter), bson_iter_key_len(&iter), sentBytes(iter)});
  }
  const std::size_t n = edited.elements.size();
  if (sentElements.size() != n) return fail("the array holds the elements of the text");
  const auto sentAt = [&](std::size_t i) {
    bson_iter_t element;
    bson_iter_init_from_data_at_offset(&element, data, length, sentElements[i].offset,
                                       sentElements[i].keyLength);
    return element;
  };

  const ArrayView view = viewOf(edited, made, at);
  // The bytes of each class's stored elements that are not yet taken.
  std::vector<std::unordered_map<std::string, std::size_t>> available(view.spare.size());
  for (std::size_t j = 0; j < view.storedClass.size(); ++j)
    ++available[static_cast<std::size_t>(view.storedClass[j])][at->children[j].bytes()];
  const auto take = [&](int number, const std::string& bytes) {
    if (number < 0) return false;
    auto& ofClass = available[static_cast<std::size_t>(number)];
    const auto found = ofClass.find(bytes);
    if (found == ofClass.end() || found->second == 0) return false;
    --found->second;
    return true;
  };
  // Stored values that show alike stand for each other: the elements that show a class take its
  // bytes in any order, so long as as many keep them as were left as shown. (Which of a NaN and a
  // -NaN an element left as shown keeps, when a NaN is typed beside it, nothing can tell.)
  std::vector<bool> explained(n, false);
  std::vector<std::size_t> keptOfClass(view.spare.size(), 0);
  std::vector<std::size_t> matched(view.spare.size(), 0);
  // Taken by elements typed as a stored value shows, which the pairing cannot tell from it.
  std::vector<bool> takenByTyped(view.spare.size(), false);
  for (std::size_t i = 0; i < n; ++i) {
    if (view.kept[i]) ++keptOfClass[static_cast<std::size_t>(view.editedClass[i])];
    if (take(view.editedClass[i], sentElements[i].bytes)) {
      explained[i] = true;
      ++matched[static_cast<std::size_t>(view.editedClass[i])];
      if (!view.kept[i]) takenByTyped[static_cast<std::size_t>(view.editedClass[i])] = true;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (!view.kept[i] || explained[i]) continue;
    const auto number = static_cast<std::size_t>(view.editedClass[i]);
    if (matched[number] < keptOfClass[number]) {
      const Deeper deeper(where_, "[" + std::to_string(i) + "]");
      return fail("every element left as shown keeps its bytes wherever it moves");
    }
  }

  // The stored elements that a changed or typed one may be paired with: those no kept one
  // stands for, one of each numeric type for a number.
  std::vector<const StoredNode*> spare;
  std::map<bson_type_t, const StoredNode*> spareOfType;
  for (std::size_t j = 0; j < view.storedClass.size(); ++j) {
    if (view.spare[static_cast<std::size_t>(view.storedClass[j])] == 0) continue;
    spare.push_back(&at->children[j]);
    spareOfType.emplace(at->children[j].type, &at->children[j]);
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (explained[i]) continue;
    const Deeper deeper(where_, "[" + std::to_string(i) + "]");
    const JsonNode& element = edited.elements[i];
    const Provenance& elementMade = made.children[i];
    const bson_iter_t sentElement = sentAt(i);
    const StoredNode* own = view.origin[i];
    if (view.kept[i]) {
      // Its bytes went to an element typed alike: it still holds its type and its value.
      const std::optional<JsonNode> shown = shownOf(sentElement);
      if (bson_iter_type(&sentElement) != own->type || !shown || !sameShown(*shown, *own->shown)) {
        return fail("an element left as shown keeps its type and value wherever it moves",
                    std::string("stored as ") + typeName(sentElement));
      }
      continue;
    }
    // A copy typed beside it may have taken its own stored element: then it may stand for
    // nothing, or for any that is left.
    const bool ownTaken =
        own != nullptr && takenByTyped[static_cast<std::size_t>(view.storedClass[own->place])];
    std::vector<const StoredNode*> tries;
    if (own != nullptr) tries.push_back(own);
    if (!view.pinned[i]) {
      const bool resemblesOwn =
          own != nullptr && !ownTaken && !isScalarValue(element) && resembles(element, *own);
      if (!resemblesOwn) tries.push_back(nullptr);
      if (isScalarValue(element)) {
        for (const auto& [type, stored] : spareOfType)
          tries.push_back(stored);
      } else {
        for (const StoredNode* stored : spare) {
          if (!resemblesOwn || resembles(element, *stored)) tries.push_back(stored);
        }
      }
    }
    std::string firstFailure;
    bool paired = false;
    for (const StoredNode* stored : tries) {
      if (check(element, elementMade, stored, sentElement)) {
        paired = true;
        break;
      }
      if (firstFailure.empty()) firstFailure = failure_;
    }
    if (!paired) {
      failure_ = firstFailure;
      return false;
    }
  }
  return true;
}

}  // namespace zanfo::fuzzing
