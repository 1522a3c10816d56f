#include "save_refusals.h"

#include <algorithm>
#include <unordered_set>
#include <variant>

#include "platform/extended_json_types.h"
#include "platform/mongo/bson_document.h"
#include "save_array_view.h"
#include "save_json_text.h"
#include "save_numbers.h"
#include "save_shown.h"

namespace zanfo::fuzzing {
namespace {

using platform::JsonNode;

constexpr const char* kSave = "Cannot save: ";
constexpr const char* kLookAlike = "it stands for an embedded document whose first member is named";
// Past these the pairing's search for a common run gives up (the save's bound is 512 differences
// and about 2^23 steps, (elements) × (differences)); a margin below them leaves room for how it
// counts.
constexpr std::size_t kManyDifferences = 256;
constexpr std::size_t kManySteps = std::size_t{1} << 21;

bool namesTwice(const JsonNode& node) {
  if (node.isObject()) {
    std::unordered_set<std::string_view> names;
    for (const platform::JsonMember& member : node.members) {
      if (!names.insert(member.name).second || namesTwice(member.value)) return true;
    }
  }
  return node.isArray() && std::any_of(node.elements.begin(), node.elements.end(),
                                       [](const JsonNode& element) { return namesTwice(element); });
}

// A name that libmongoc's checks of an update may refuse: empty, not UTF-8, or with an overlong
// NUL.
bool isOddName(std::string_view name) {
  return name.empty() || !bson_utf8_validate(name.data(), name.size(), false) ||
         name.find("\xC0\x80") != std::string_view::npos;
}

bool holdsOddName(const StoredNode& node) {
  return std::any_of(node.children.begin(), node.children.end(), [](const StoredNode& child) {
    return (!child.partOfCode && child.parent->type == BSON_TYPE_DOCUMENT &&
            isOddName(child.key)) ||
           holdsOddName(child);
  });
}

bool holdsOddName(const JsonNode& node) {
  return std::any_of(node.members.begin(), node.members.end(),
                     [](const platform::JsonMember& member) {
                       return isOddName(member.name) || holdsOddName(member.value);
                     }) ||
         std::any_of(node.elements.begin(), node.elements.end(),
                     [](const JsonNode& element) { return holdsOddName(element); });
}

bool readsAsTyped(const JsonNode& value) {
  std::string text = "{\"v\":";
  writeJson(text, value);
  text += '}';
  return std::holds_alternative<platform::BsonDocument>(platform::parseJsonObject(text));
}

}  // namespace

RefusalRules::RefusalRules(const StoredDocument& stored, const EditedDocument& edited)
    : stored_(stored), namesTwice_(fuzzing::namesTwice(edited.json())) {
  const JsonNode& json = edited.json();
  for (std::size_t i = 0; i < json.members.size(); ++i) {
    const Provenance& made = edited.made().children[i];
    if (made.made == Made::kKept) continue;
    const std::string& name = json.members[i].name;
    const StoredNode* at = stored.root().childNamed(name);
    const std::string key = at != nullptr ? std::string(at->key) : name;
    if (name.empty() || name.find('.') != std::string::npos || name.starts_with('$')) {
      allow(kSave, {"an update"});
    }
    if ((at != nullptr && holdsOddName(*at)) || holdsOddName(json.members[i].value)) {
      // Names libmongoc refuses to send: refused in words that name the member, or saved.
      allow(kSave, {name, key});
    }
    walk(json.members[i].value, made, at, false, std::string(kSave) + "\"" + key);
  }
}

void RefusalRules::allow(std::string start, std::vector<std::string> words) {
  allowed_.push_back({std::move(start), std::move(words)});
}

bool RefusalRules::allows(const std::string& error) const {
  return std::any_of(allowed_.begin(), allowed_.end(), [&](const Allowed& allowed) {
    return error.starts_with(allowed.start) &&
           std::any_of(allowed.words.begin(), allowed.words.end(), [&](const std::string& word) {
             return error.find(word, allowed.start.size()) != std::string::npos;
           });
  });
}

// `displaced`: the value is inside an element that the pairing may pair with another stored
// element than its own, so it may be read at another place than the one it was shown at.
void RefusalRules::walk(const JsonNode& edited, const Provenance& made, const StoredNode* at,
                        bool displaced, const std::string& start) {
  if (made.made == Made::kKept && !displaced) return;
  if (edited.isNumber()) {
    std::vector<NumberPlace> places{NumberPlace::kNone, NumberPlace::kInt32, NumberPlace::kInt64,
                                    NumberPlace::kDouble, NumberPlace::kDecimal128};
    if (!displaced) {
      places = {at == nullptr || at->partOfCode ? NumberPlace::kNone : numberPlaceOf(at->type)};
    }
    if (std::any_of(places.begin(), places.end(),
                    [&](NumberPlace place) { return outcomesOf(edited.text, place).refusable; })) {
      allow(start, {edited.text});
    }
    return;
  }
  if (edited.isArray()) {
    const StoredNode* array = at != nullptr && at->type == BSON_TYPE_ARRAY ? at : nullptr;
    const ArrayView view = viewOf(edited, made, array);
    const std::size_t total = edited.elements.size() + (array ? array->children.size() : 0);
    if (view.differences > kManyDifferences || view.differences * total > kManySteps) {
      allow(start, {"too many changes", "smaller steps"});
    }
    for (std::size_t i = 0; i < edited.elements.size(); ++i) {
      walk(edited.elements[i], made.children[i], view.origin[i],
           displaced || (!view.kept[i] && !view.pinned[i]), start);
    }
    return;
  }
  if (!edited.isObject()) return;
  if (std::any_of(edited.members.begin(), edited.members.end(),
                  [](const platform::JsonMember& member) {
                    return member.name.find('\0') != std::string::npos;
                  })) {
    allow(kSave, {"NUL character"});
  }
  const bool typedValue = platform::namesBsonType(edited) || platform::isCodeWithScope(edited);
  if (typedValue) {
    const bool showsItsOwn = at != nullptr && !at->partOfCode && sameShown(edited, *at->shown);
    if ((at != nullptr && at->lookAlike) ||
        (!(showsItsOwn && !displaced) &&
         std::any_of(
             stored_.lookAlikes().begin(), stored_.lookAlikes().end(),
             [&](const StoredNode* lookAlike) { return sameShown(edited, *lookAlike->shown); }))) {
      allow(kSave, {kLookAlike});
    }
  }
  if (platform::isCodeWithScope(edited) && !(at != nullptr && at->lookAlike)) {
    if (edited.find("$code")->text.find('\0') != std::string::npos) allow(kSave, {"NUL character"});
    const bool overCode = at != nullptr && at->type == BSON_TYPE_CODEWSCOPE;
    const std::size_t place = edited.members[0].name == "$scope" ? 0 : 1;
    const StoredNode* scope = overCode ? &at->children[1] : nullptr;
    const JsonNode& members = edited.members[place].value;
    for (std::size_t i = 0; i < members.members.size(); ++i) {
      walk(members.members[i].value, made.children[place].children[i],
           scope != nullptr ? scope->childNamed(members.members[i].name) : nullptr, displaced,
           start);
    }
    return;
  }
  if (platform::namesBsonType(edited)) {
    if (!readsAsTyped(edited)) allow(start, {""});
    return;
  }
  const StoredNode* document = at != nullptr && at->type == BSON_TYPE_DOCUMENT ? at : nullptr;
  for (std::size_t i = 0; i < edited.members.size(); ++i) {
    bool repeated = false;
    const StoredNode* member =
        document != nullptr ? document->childNamed(edited.members[i].name, &repeated) : nullptr;
    if (repeated) allow(kSave, {"twice"});
    walk(edited.members[i].value, made.children[i], member, displaced, start);
  }
}

}  // namespace zanfo::fuzzing
