// Saving an edited document. Any stored document (its BSON elements from the input) is shown as
// the editor shows it and edited in one way the input picks: left as it is, one value replaced by
// a text, or one array's elements changed (one removed, a typed value inserted, two swapped, one
// moved to the end). The text is saved against the stored BSON.
//
// A save refuses with a reason, sends nothing, or sets the one member that holds the edit, at its
// own name. Applied as the server applies "$set", it leaves every value beside the edit with the
// bytes it had at its place; in the edited array every element left as shown keeps its bytes
// wherever it moved (or those of a stored element that shows the same), and a typed value is
// stored as typed. A text that shows the stored values sends nothing; an edit that moves elements
// is refused only for what the document's names do to an update. The filter of the save is the
// stored "_id" as it is stored.
#include <bson/bson.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bson_compare.h"
#include "fuzz_check.h"
#include "platform/extended_json_types.h"
#include "platform/json_tree.h"
#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"
#include "platform/mongo/json_text.h"
#include "save_path_values.h"
#include "screens/document_editor/document_update.h"
#include "screens/document_editor/shown_value.h"
#include "screens/workspace/document_id.h"
#include "screens/workspace/document_identity.h"
#include "screens/workspace/format_json.h"

namespace {

using namespace zanfo;

using fuzzing::check;
using platform::JsonNode;

template <typename T>
T read(const std::uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

using Path = std::vector<std::size_t>;  // member or element places from the top

// The nodes of the shown tree that an edit can take: scalars to replace, arrays to change.
void gather(const JsonNode& node, Path& path, std::vector<Path>& scalars,
            std::vector<Path>& arrays) {
  if (node.isArray()) arrays.push_back(path);
  if (!node.isObject() && !node.isArray()) {
    scalars.push_back(path);
    return;
  }
  const std::size_t count = node.isObject() ? node.members.size() : node.elements.size();
  for (std::size_t i = 0; i < count; ++i) {
    path.push_back(i);
    gather(node.isObject() ? node.members[i].value : node.elements[i], path, scalars, arrays);
    path.pop_back();
  }
}

JsonNode& child(JsonNode& node, std::size_t index) {
  return node.isObject() ? node.members[index].value : node.elements[index];
}

JsonNode& at(JsonNode& root, const Path& path) {
  JsonNode* node = &root;
  for (const std::size_t index : path)
    node = &child(*node, index);
  return *node;
}

enum class Op : std::uint8_t { kNone, kReplace, kRemove, kInsert, kSwap, kMoveToEnd };
constexpr int kOps = 6;

// One edit of the shown tree.
struct Edit {
  Op op = Op::kNone;
  Path path;  // to the replaced value, or to the changed array
  JsonNode edited;
  const JsonNode* typed = nullptr;  // in `edited`: the value typed, if one was
  // The changed array: for each of its elements, its place in the stored array, or -1 for the
  // typed one.
  std::vector<std::int64_t> origins;
};

// The text of a tree with the value at `replaced` written as `replacement`, which may read as
// anything or nothing.
void writeSpliced(std::string& out, const JsonNode& node, const JsonNode* replaced,
                  std::string_view replacement) {
  if (&node == replaced) {
    out.append(replacement);
    return;
  }
  if (!node.isObject() && !node.isArray()) {
    fuzzing::writeJson(out, node);
    return;
  }
  out += node.isObject() ? '{' : '[';
  const std::size_t count = node.isObject() ? node.members.size() : node.elements.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out += ',';
    if (node.isObject()) {
      platform::appendJsonString(out, node.members[i].name);
      out += ':';
    }
    writeSpliced(out, node.isObject() ? node.members[i].value : node.elements[i], replaced,
                 replacement);
  }
  out += node.isObject() ? '}' : ']';
}

std::string_view keyOf(const bson_iter_t& iter) {
  return {bson_iter_key(&iter), bson_iter_key_len(&iter)};
}

bool sameBytes(const bson_iter_t& a, const bson_iter_t& b) {
  return bson_iter_type(&a) == bson_iter_type(&b) && testsupport::detail::sameScalar(a, b);
}

// The filter that Save and Delete send selects the stored "_id" by its very bytes.
void checkIdFilter(const bson_t& stored, const platform::FoundDocument& found) {
  const workspace::ExactIdFilter filter = workspace::exactIdFilterOf(found);
  bson_iter_t id;
  const bool hasId = bson_iter_init_find(&id, &stored, "_id");
  check(filter.filter.has_value() == hasId && filter.error.empty() == hasId,
        "a document with an _id has a filter, one without says why it has none");
  if (!hasId) return;
  bson_t view;
  bson_iter_t member;
  check(platform::viewBson(*filter.filter, view) && bson_iter_init(&member, &view) &&
            bson_iter_next(&member) && keyOf(member) == "_id",
        "the filter is on _id");
  bson_iter_t value = member;
  bson_iter_t first;
  if (BSON_ITER_HOLDS_DOCUMENT(&id) && bson_iter_recurse(&id, &first) && bson_iter_next(&first) &&
      bson_iter_key(&first)[0] == '$') {
    bson_iter_t equal;
    check(BSON_ITER_HOLDS_DOCUMENT(&member) && bson_iter_recurse(&member, &equal) &&
              bson_iter_next(&equal) && keyOf(equal) == "$eq" && !bson_iter_next(&value),
          "an _id that reads as an operator is asked for with \"$eq\"");
    bson_iter_recurse(&member, &value);
    bson_iter_next(&value);
  }
  check(sameBytes(value, id), "the filter holds the stored _id's bytes");
  check(!bson_iter_next(&member), "the filter asks for nothing but the _id");
}

// Why a save may refuse an edit that typed nothing that can be wrong: what the document's names
// do to an update, or a change inside an embedded document that JSON shows as a typed value.
bool isRefusalOfTheDocument(const std::string& error) {
  for (const char* reason : {"appears twice", "holds this name twice", "an update reads",
                             "an update cannot set", "it stands for an embedded document"}) {
    if (error.find(reason) != std::string::npos) return true;
  }
  return false;
}

// A typed value that every place stores: a string, true, false, null or a small whole number.
bool isPlain(const JsonNode& typed) {
  if (typed.isNumber()) {
    return typed.isWholeNumberText() && typed.text.size() <= 9 && typed.text != "-0";
  }
  return !typed.isObject() && !typed.isArray();
}

// Whether an object on the way to the edit stands for a typed value: a change below it changes
// that value, which may be refused.
bool passesTypedValue(const JsonNode& shown, const Path& path) {
  const JsonNode* node = &shown;
  for (std::size_t depth = 0; depth < path.size(); ++depth) {
    if (depth > 0 && platform::namesBsonType(*node)) return true;
    node = node->isObject() ? &node->members[path[depth]].value : &node->elements[path[depth]];
  }
  return false;
}

class EditCheck {
 public:
  explicit EditCheck(const Edit& edit) : edit_(edit) {}

  // Along the edit's path from `depth`: every value beside it keeps its bytes at its place.
  void along(const bson_iter_t& before, const bson_iter_t& after, const JsonNode& edited,
             std::size_t depth) const {
    if (depth == edit_.path.size()) {
      atTheEdit(before, after, edited);
      return;
    }
    if (BSON_ITER_HOLDS_CODEWSCOPE(&before)) {
      // Shown as {"$code": ..., "$scope": {...}}.
      if (edit_.path[depth] == 0) {
        check(fuzzing::meansTyped(edited, after), "code edited is stored as typed");
        return;
      }
      check(BSON_ITER_HOLDS_CODEWSCOPE(&after), "code with scope on the edit's way stays one");
      check(testsupport::detail::codeOf(before) == testsupport::detail::codeOf(after),
            "code beside an edit in its scope is kept");
      bson_iter_t scopeBefore;
      bson_iter_t scopeAfter;
      check(testsupport::detail::scopeOf(before, scopeBefore) &&
                testsupport::detail::scopeOf(after, scopeAfter),
            "the scopes read");
      members(scopeBefore, scopeAfter, edited.members[1].value, depth + 1, false);
      return;
    }
    if (!BSON_ITER_HOLDS_DOCUMENT(&before) && !BSON_ITER_HOLDS_ARRAY(&before)) {
      check(fuzzing::meansTyped(edited, after), "a typed value edited is stored as typed");
      return;
    }
    check(bson_iter_type(&before) == bson_iter_type(&after),
          "a container on the edit's way keeps its type");
    bson_iter_t childBefore;
    bson_iter_t childAfter;
    check(bson_iter_recurse(&before, &childBefore) && bson_iter_recurse(&after, &childAfter),
          "the containers on the edit's way read");
    members(childBefore, childAfter, edited, depth, BSON_ITER_HOLDS_ARRAY(&before));
  }

 private:
  void members(bson_iter_t& before, bson_iter_t& after, const JsonNode& edited, std::size_t depth,
               bool isArray) const {
    for (std::size_t i = 0;; ++i) {
      const bool more = bson_iter_next(&before);
      check(more == bson_iter_next(&after), "no member comes or goes beside the edit");
      if (!more) return;
      if (!isArray) check(keyOf(before) == keyOf(after), "names are kept");
      if (i == edit_.path[depth]) {
        along(before, after, isArray ? edited.elements[i] : edited.members[i].value, depth + 1);
      } else {
        check(sameBytes(before, after), "a value beside the edit keeps its bytes");
      }
    }
  }

  void atTheEdit(const bson_iter_t& before, const bson_iter_t& after,
                 const JsonNode& edited) const {
    if (edit_.op == Op::kReplace) {
      check(fuzzing::meansTyped(edited, after), "a value typed is stored as typed");
      return;
    }
    check(BSON_ITER_HOLDS_ARRAY(&before) && BSON_ITER_HOLDS_ARRAY(&after),
          "an array edited stays an array");
    // Each element's bytes and how it shows (bson_iter_t is too aligned to keep in a vector).
    std::vector<std::string> storedBytes;
    std::vector<JsonNode> storedShown;
    std::vector<std::string> sentBytes;
    std::vector<JsonNode> sentShown;
    bson_iter_t element;
    check(bson_iter_recurse(&before, &element), "the arrays read");
    while (bson_iter_next(&element)) {
      storedBytes.push_back(fuzzing::valueBytes(element));
      storedShown.push_back(shown(element));
    }
    check(bson_iter_recurse(&after, &element), "the arrays read");
    while (bson_iter_next(&element)) {
      const std::size_t i = sentBytes.size();
      check(i < edit_.origins.size(), "the array holds no more elements than the text");
      if (edit_.origins[i] < 0) {
        check(fuzzing::meansTyped(*edit_.typed, element), "an element typed is stored as typed");
      }
      sentBytes.push_back(fuzzing::valueBytes(element));
      sentShown.push_back(shown(element));
    }
    check(sentBytes.size() == edit_.origins.size(), "the array holds the elements of the text");
    for (std::size_t i = 0; i < sentShown.size(); ++i) {
      if (edit_.origins[i] < 0) continue;
      check(document_editor::sameJson(sentShown[i],
                                      storedShown[static_cast<std::size_t>(edit_.origins[i])]),
            "an element left as shown is stored as it was shown, at its new place");
    }
    // Stored elements that show alike stand for each other; each kept one keeps its bytes in
    // one of the places that show it.
    std::vector<std::size_t> likeFirst(storedShown.size());
    for (std::size_t j = 0; j < storedShown.size(); ++j) {
      likeFirst[j] = j;
      for (std::size_t k = 0; k < j; ++k) {
        if (document_editor::sameJson(storedShown[k], storedShown[j])) {
          likeFirst[j] = likeFirst[k];
          break;
        }
      }
    }
    std::map<std::size_t, std::size_t> kept;
    for (const std::int64_t origin : edit_.origins) {
      if (origin >= 0) ++kept[likeFirst[static_cast<std::size_t>(origin)]];
    }
    for (const auto& [like, count] : kept) {
      std::map<std::string, std::int64_t> alike;
      for (std::size_t j = 0; j < storedBytes.size(); ++j) {
        if (likeFirst[j] == like) ++alike[storedBytes[j]];
      }
      std::size_t matched = 0;
      for (std::size_t i = 0; i < sentBytes.size(); ++i) {
        if (!document_editor::sameJson(sentShown[i], storedShown[like])) continue;
        auto bytes = alike.find(sentBytes[i]);
        if (bytes != alike.end() && bytes->second > 0) {
          --bytes->second;
          ++matched;
        }
      }
      check(matched >= count, "every element left as shown keeps its bytes wherever it moves");
    }
  }

  static JsonNode shown(const bson_iter_t& value) {
    std::optional<JsonNode> node = fuzzing::shownJson(value);
    check(node.has_value(), "a stored element shows as JSON");
    return std::move(*node);
  }

  const Edit& edit_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > (1u << 16)) return 0;
  const std::size_t length = std::min<std::size_t>(read<std::uint16_t>(data), size - 2);
  // The elements as one document: its length in front, its terminating zero behind.
  std::vector<std::uint8_t> bytes(length + 5);
  const auto total = static_cast<std::uint32_t>(bytes.size());
  std::memcpy(bytes.data(), &total, 4);  // BSON lengths are little-endian, as this machine
  if (length > 0) std::memcpy(bytes.data() + 4, data + 2, length);
  bytes.back() = 0;
  bson_t stored;
  if (!bson_init_static(&stored, bytes.data(), bytes.size())) return 0;
  std::string json;
  if (!platform::appendRelaxedJson(json, stored)) return 0;
  const platform::BsonBytes opened = platform::bytesOf(stored);
  checkIdFilter(stored, {json, opened});

  const std::string shownText = workspace::formatJson(workspace::stripId(json));
  const platform::JsonTreeReading tree = platform::readJsonTree(shownText);
  check(tree.value && tree.value->isObject(), "the editor's text reads back as one object");
  const JsonNode& shown = *tree.value;

  // The edit: [op][a][b][c] and the text typed, if any.
  const std::uint8_t* rest = data + 2 + length;
  const std::size_t restSize = size - 2 - length;
  constexpr std::size_t kEditHeader = 7;
  Edit edit;
  edit.edited = shown;
  std::string typedText;
  std::size_t a = 0;
  std::size_t b = 0;
  std::size_t c = 0;
  if (restSize >= kEditHeader) {
    edit.op = static_cast<Op>(rest[0] % kOps);
    a = read<std::uint16_t>(rest + 1);
    b = read<std::uint16_t>(rest + 3);
    c = read<std::uint16_t>(rest + 5);
    typedText.assign(reinterpret_cast<const char*>(rest + kEditHeader), restSize - kEditHeader);
  }
  std::vector<Path> scalars;
  std::vector<Path> arrays;
  Path path;
  gather(shown, path, scalars, arrays);
  const bool typesAValue = edit.op == Op::kReplace || edit.op == Op::kInsert;
  const platform::JsonTreeReading typed = platform::readJsonTree(typedText);
  if (typesAValue && !typed.value && edit.op == Op::kInsert) return 0;
  if (edit.op == Op::kReplace) {
    if (scalars.empty()) return 0;
    edit.path = scalars[a % scalars.size()];
    if (!typed.value) {
      // Not one value: the text as typed in its place, which may read as anything or nothing.
      std::string text;
      writeSpliced(text, shown, &at(edit.edited, edit.path), typedText);
      const document_editor::DocumentUpdate update = document_editor::setUpdateFor(text, opened);
      check((update.outcome == document_editor::DocumentUpdate::Outcome::kInvalid) ==
                !update.error.empty(),
            "only a refusal has a reason");
      if (!platform::readJsonTree(text).value) {
        check(update.error.starts_with("Invalid JSON: "), "a text that does not read is refused");
      }
      return 0;
    }
    at(edit.edited, edit.path) = *typed.value;
    edit.typed = &at(edit.edited, edit.path);
  } else if (edit.op != Op::kNone) {
    if (arrays.empty()) return 0;
    edit.path = arrays[a % arrays.size()];
    JsonNode& array = at(edit.edited, edit.path);
    const std::size_t count = array.elements.size();
    if (count == 0 && edit.op != Op::kInsert) return 0;
    for (std::size_t i = 0; i < count; ++i)
      edit.origins.push_back(static_cast<std::int64_t>(i));
    const std::size_t i = b % (edit.op == Op::kInsert ? count + 1 : count);
    switch (edit.op) {
      case Op::kRemove:
        edit.origins.erase(edit.origins.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      case Op::kInsert:
        edit.origins.insert(edit.origins.begin() + static_cast<std::ptrdiff_t>(i), -1);
        break;
      case Op::kSwap:
        std::swap(edit.origins[i], edit.origins[c % count]);
        break;
      default:
        edit.origins.erase(edit.origins.begin() + static_cast<std::ptrdiff_t>(i));
        edit.origins.push_back(static_cast<std::int64_t>(i));
        break;
    }
    const std::vector<JsonNode> before = array.elements;
    array.elements.clear();
    for (const std::int64_t origin : edit.origins) {
      array.elements.push_back(origin < 0 ? *typed.value
                                          : before[static_cast<std::size_t>(origin)]);
    }
    for (std::size_t k = 0; k < edit.origins.size(); ++k) {
      if (edit.origins[k] < 0) edit.typed = &array.elements[k];
    }
  }
  std::string text;
  fuzzing::writeJson(text, edit.edited);

  using Outcome = document_editor::DocumentUpdate::Outcome;
  const document_editor::DocumentUpdate update = document_editor::setUpdateFor(text, opened);
  check((update.outcome == Outcome::kInvalid) == !update.error.empty(),
        "only a refusal has a reason");
  if (!platform::readJsonTree(text).value) {
    // A value typed deep in a deep document: the whole nests too deep.
    check(update.error.starts_with("Invalid JSON: "), "a text that does not read is refused");
    return 0;
  }
  if (update.outcome == Outcome::kInvalid) {
    check(update.error.starts_with("Cannot save: "), "a text that reads is refused for a value");
  }
  if (document_editor::sameJson(edit.edited, shown)) {
    check(!update.sends(), "a text that shows the stored values sends nothing");
  }
  const bool onlyTheDocumentCanRefuse =
      edit.op == Op::kRemove || edit.op == Op::kSwap || edit.op == Op::kMoveToEnd ||
      (typesAValue && isPlain(*edit.typed) && !passesTypedValue(edit.edited, edit.path));
  if (update.outcome == Outcome::kInvalid && onlyTheDocumentCanRefuse) {
    check(isRefusalOfTheDocument(update.error),
          "an edit that types nothing wrong is refused only for the document's names");
  }
  if (!update.sends()) return 0;

  bson_t sent;
  bson_iter_t set;
  bson_iter_t members;
  check(platform::viewBson(update.update, sent) && bson_iter_init_find(&set, &sent, "$set") &&
            BSON_ITER_HOLDS_DOCUMENT(&set) && bson_iter_recurse(&set, &members),
        "an update is one \"$set\" of members");
  check(edit.op != Op::kNone, "a text left as it was shown sends nothing");

  // Only the member that holds the edit is set, at its own name.
  std::size_t place = 0;
  bson_iter_t before;
  bson_iter_t editedMember;
  bool found = false;
  bson_iter_init(&before, &stored);
  while (bson_iter_next(&before)) {
    if (keyOf(before) == "_id") continue;
    if (place++ == edit.path.front()) {
      editedMember = before;
      found = true;
      break;
    }
  }
  check(found && bson_iter_next(&members), "an edit sends its member");
  check(keyOf(members) == keyOf(editedMember), "only the edited member is sent, at its name");
  EditCheck(edit).along(editedMember, members, edit.edited.members[edit.path.front()].value, 1);
  check(!bson_iter_next(&members), "an edit sends its one member");
  return 0;
}
