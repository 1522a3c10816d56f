/*
 * Keeps an edited document as two trees of one form, the JSON values and the provenance of each,
 * and makes every edit on both so that child i of one describes child i of the other. Callers
 * usually pick a place with count and nth, then pass its path to an edit. A path is a list of
 * positions, so an edit that shifts elements can make an older path point elsewhere. Origins point
 * into the stored document, which must outlive this one.
 */
#include "save_edited_tree.h"

#include <algorithm>
#include <cstdint>

#include "platform/extended_json_types.h"
#include "save_json_text.h"

namespace zanfo::fuzzing {
namespace {

using platform::JsonNode;

// What the shown value of a stored one is made of. A value that JSON shows as an object
// ({"$numberLong": ...}, {"$date": ...}) has parts that are no stored values themselves.
Provenance shownProvenance(const StoredNode* stored, const JsonNode& shown) {
  Provenance made{stored, Made::kKept, {}};
  const std::size_t count = shown.isObject() ? shown.members.size() : shown.elements.size();
  // The parts have stored values of their own only if the numbers agree. A stored int64 has no
  // children but may show as {"$numberLong": "5"} with one member, so that member gets a null
  // origin.
  const bool ownParts = stored != nullptr && stored->children.size() == count;
  made.children.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    made.children.push_back(
        shownProvenance(ownParts ? &stored->children[i] : nullptr,
                        shown.isObject() ? shown.members[i].value : shown.elements[i]));
  }
  return made;
}

JsonNode& childOf(JsonNode& node, std::size_t place) {
  return node.isObject() ? node.members[place].value : node.elements[place];
}

bool hasName(const JsonNode& object, const std::string& name) {
  return std::any_of(object.members.begin(), object.members.end(),
                     [&](const platform::JsonMember& member) { return member.name == name; });
}

}  // namespace

Provenance typedProvenance(const JsonNode& typed, const StoredNode* replaced) {
  Provenance made{replaced, Made::kTyped, {}};
  const std::size_t count = typed.isObject() ? typed.members.size() : typed.elements.size();
  made.children.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // The replaced value is not passed down: only the top of a typed value has an origin, and its
    // parts have none.
    made.children.push_back(
        typedProvenance(typed.isObject() ? typed.members[i].value : typed.elements[i]));
  }
  return made;
}

EditedDocument::EditedDocument(const StoredDocument& stored) {
  json_.kind = JsonNode::Kind::kObject;
  made_.origin = &stored.root();
  made_.made = Made::kKept;
  const JsonNode& shown = stored.shown();
  for (std::size_t i = 0; i < shown.members.size(); ++i) {
    // The skip leaves "_id" out of both trees, so places here differ from those in the stored
    // root: with "_id", a and b stored, a is at 0 here and at 1 there.
    if (shown.members[i].name == "_id") continue;
    json_.members.push_back(shown.members[i]);
    made_.children.push_back(shownProvenance(&stored.root().children[i], shown.members[i].value));
  }
}

std::string EditedDocument::text() const {
  std::string text;
  writeJson(text, json_);
  return text;
}

bool EditedDocument::walk(const JsonNode& node, Path& path, Places kind, std::size_t& left) const {
  const bool container = node.isObject() || node.isArray();
  // A value JSON shows as an object ({"$numberLong": "5"}) is typed over as a whole, or in part.
  const bool scalar =
      !container || (platform::namesBsonType(node) && !platform::isCodeWithScope(node));
  // Code with scope is not scalar, so kObjects has to exclude it by name; the node itself counts
  // as kValues alone, but its parts are still walked.
  const bool counts =
      kind == Places::kValues || (kind == Places::kArrays && node.isArray()) ||
      (kind == Places::kScalars && scalar) ||
      (kind == Places::kObjects && node.isObject() && !scalar && !platform::isCodeWithScope(node));
  // The document itself, at the empty path, is not a place. A walk from a deeper path does count
  // the value it starts on.
  if (!path.empty() && counts) {
    // Each earlier place took one from left, so index 2 passes two places and stops on the third.
    // Returning before pop_back leaves the path there.
    if (left == 0) return true;
    --left;
  }
  if (!container) return false;
  const std::size_t children = node.isObject() ? node.members.size() : node.elements.size();
  for (std::size_t i = 0; i < children; ++i) {
    path.push_back(i);
    if (walk(node.isObject() ? node.members[i].value : node.elements[i], path, kind, left)) {
      return true;
    }
    path.pop_back();
  }
  return false;
}

std::size_t EditedDocument::count(Places kind, const Path& under) const {
  // The walk starts with more than it can use up, so it covers everything, and what was taken from
  // left is the count.
  std::size_t left = SIZE_MAX;
  Path path = under;
  walk(at(under), path, kind, left);
  return SIZE_MAX - left;
}

Path EditedDocument::nth(Places kind, std::size_t index, const Path& under) const {
  // An index at or past count() gives back `under` unchanged, which looks like a valid answer, so
  // the caller must check the range first.
  Path path = under;
  walk(at(under), path, kind, index);
  return path;
}

const JsonNode& EditedDocument::at(const Path& path) const {
  const JsonNode* node = &json_;
  for (const std::size_t place : path)
    node = node->isObject() ? &node->members[place].value : &node->elements[place];
  return *node;
}

void EditedDocument::replace(const Path& path, const JsonNode& typed) {
  JsonNode* node = &json_;
  Provenance* made = &made_;
  for (const std::size_t place : path) {
    // The mark is set before each step down, so it reaches the values around the target but not
    // the target, which becomes typed below and keeps its origin. Typed values stay typed, and the
    // top stays kKept.
    if (made->made == Made::kKept && made != &made_) made->made = Made::kChanged;
    node = &childOf(*node, place);
    made = &made->children[place];
  }
  *node = typed;
  *made = typedProvenance(typed, made->origin);
}

std::pair<JsonNode*, Provenance*> EditedDocument::changedValue(const Path& path) {
  JsonNode* node = &json_;
  Provenance* made = &made_;
  for (const std::size_t place : path) {
    node = &childOf(*node, place);
    made = &made->children[place];
    // Here the mark comes after the step, so the target is marked too, unlike in replace. The
    // pointers hold until an edit moves the vectors they point into.
    if (made->made == Made::kKept) made->made = Made::kChanged;
  }
  return {node, made};
}

void EditedDocument::insert(const Path& array, std::size_t place, const JsonNode& typed) {
  auto [node, made] = changedValue(array);
  const auto at = static_cast<std::ptrdiff_t>(place);
  node->elements.insert(node->elements.begin() + at, typed);
  made->children.insert(made->children.begin() + at, typedProvenance(typed));
}

void EditedDocument::remove(const Path& array, std::size_t place) {
  auto [node, made] = changedValue(array);
  const auto at = static_cast<std::ptrdiff_t>(place);
  node->elements.erase(node->elements.begin() + at);
  made->children.erase(made->children.begin() + at);
}

void EditedDocument::removeEvery(const Path& array, std::size_t first, std::size_t step) {
  auto [node, made] = changedValue(array);
  const auto compact = [&](auto& items) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
      // With five elements, first 1 and step 2, those at 1 and 3 go. Testing i >= first before
      // subtracting avoids unsigned wrap-around, and step must not be 0.
      if (i >= first && (i - first) % step == 0) continue;
      if (kept != i) items[kept] = std::move(items[i]);
      ++kept;
    }
    items.resize(kept);
  };
  compact(node->elements);
  compact(made->children);
}

void EditedDocument::move(const Path& array, std::size_t from, std::size_t to) {
  auto [node, made] = changedValue(array);
  const auto rotate = [&](auto& items) {
    const auto first = items.begin();
    // `to` is the place after the move: in [a, b, c, d], 0 to 2 gives [b, c, a, d] and 3 to 1
    // gives [a, d, b, c]. The moved element's provenance travels with it and stays kKept if it
    // was.
    if (from < to) {
      std::rotate(first + static_cast<std::ptrdiff_t>(from),
                  first + static_cast<std::ptrdiff_t>(from) + 1,
                  first + static_cast<std::ptrdiff_t>(to) + 1);
    } else if (to < from) {
      std::rotate(first + static_cast<std::ptrdiff_t>(to),
                  first + static_cast<std::ptrdiff_t>(from),
                  first + static_cast<std::ptrdiff_t>(from) + 1);
    }
  };
  rotate(node->elements);
  rotate(made->children);
}

void EditedDocument::swap(const Path& array, std::size_t a, std::size_t b) {
  auto [node, made] = changedValue(array);
  std::swap(node->elements[a], node->elements[b]);
  std::swap(made->children[a], made->children[b]);
}

void EditedDocument::reverse(const Path& array, std::size_t from, std::size_t end) {
  auto [node, made] = changedValue(array);
  const auto first = static_cast<std::ptrdiff_t>(from);
  const auto last = static_cast<std::ptrdiff_t>(end);
  std::reverse(node->elements.begin() + first, node->elements.begin() + last);
  std::reverse(made->children.begin() + first, made->children.begin() + last);
}

void EditedDocument::moveToEnd(const Path& array, std::size_t from, std::size_t end) {
  auto [node, made] = changedValue(array);
  const auto first = static_cast<std::ptrdiff_t>(from);
  const auto middle = static_cast<std::ptrdiff_t>(end);
  // Rotating brings what follows `end` to the front of the range: [a, b, c, d] with 0 and 2
  // becomes [c, d, a, b].
  std::rotate(node->elements.begin() + first, node->elements.begin() + middle,
              node->elements.end());
  std::rotate(made->children.begin() + first, made->children.begin() + middle,
              made->children.end());
}

void EditedDocument::addMember(const JsonNode& typed, const Path& object) {
  auto [node, made] = changedValue(object);
  std::string name;
  do {
    // The counter is shared by the whole document and never goes back, and names already present
    // are passed over: if the object has "added0", the first new member is "added1".
    name = "added" + std::to_string(added_++);
  } while (hasName(*node, name));
  node->members.push_back({name, typed});
  made->children.push_back(typedProvenance(typed));
}

}  // namespace zanfo::fuzzing
