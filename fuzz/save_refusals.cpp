#include "save_refusals.h"

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "save_array_view.h"

namespace zanfo::fuzzing {
namespace {

using platform::JsonNode;

constexpr const char* kSave = "Cannot save: ";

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

// The types and names of a stored value, all through: what a refusal of a value typed over it
// can depend on (where a typed value shows a stored one it keeps its bytes, and refuses nothing).
void appendShape(std::string& out, const StoredNode& node) {
  out += static_cast<char>(node.type);
  out += node.lookAlike ? 'L' : '-';
  out += std::to_string(node.children.size());
  for (const StoredNode& child : node.children) {
    out += std::to_string(child.key.size());
    out += ':';
    out.append(child.key);
    appendShape(out, child);
  }
}

// The most shapes of stored elements a bounded array's element is typed against for its refusals.
constexpr std::size_t kMostShapes = 16;

// A stored array's elements numbered by shape, each shape once: thousands of changed elements may
// each stand for any of thousands of stored ones, and only one of each shape is typed against.
class ArrayShapes {
 public:
  explicit ArrayShapes(const StoredNode& array) {
    std::unordered_map<std::string, std::size_t> numbers;
    for (const StoredNode& element : array.children) {
      std::string shape;
      appendShape(shape, element);
      shapeOf_.push_back(numbers.emplace(std::move(shape), numbers.size()).first->second);
    }
    count_ = numbers.size();
  }

  // The number of an element's shape; one of its own for none (a new element).
  std::size_t of(const StoredNode* element) const {
    return element != nullptr ? shapeOf_[element->place] : count_;
  }

  // Of these elements of the array, the first of each shape, in their order.
  std::span<const StoredNode* const> firstOfEach(std::span<const StoredNode* const> elements) {
    const auto [found, added] = firsts_.try_emplace(elements.data());
    if (added) {
      std::vector<bool> seen(count_, false);
      for (const StoredNode* element : elements) {
        if (seen[of(element)]) continue;
        seen[of(element)] = true;
        found->second.push_back(element);
      }
    }
    return found->second;
  }

 private:
  std::vector<std::size_t> shapeOf_;
  std::size_t count_ = 0;
  // By the list they were asked of (a view's lists live as long as it does).
  std::map<const StoredNode* const*, std::vector<const StoredNode*>> firsts_;
};

// Elements an edit touches (changed and left over) from which the save's reading may pass its
// bound other than by elements outside the in-order run.
constexpr std::size_t kManyTouched = 64;

// Whether the save may read the array past its bound, and refuse it as too many changes: where
// more than kExactDifferences elements stand outside the in-order run; or where the edit touches
// kManyTouched elements or more (changed ones and left-overs) in unequal numbers, so that many
// readings with the fewest moves set aside different elements (which are new or removed), which
// is how the save's other bounds (the ways it searches, the kinds of its best ends, its memory)
// are reached. Smaller edits are held to a reading within the bound, as the hunt holds them
// (save_hunt.h).
bool mayPassTheBound(const JsonNode& edited, const StoredNode& stored, const ArrayView& view) {
  const std::size_t n = edited.elements.size();
  const std::size_t m = stored.children.size();
  if ((n > kReferenceSide || m > kReferenceSide) &&
      differencesOf(edited, stored, kExactDifferences) > kExactDifferences) {
    return true;
  }
  std::size_t kept = 0;
  for (std::size_t v = 0; v < view.editedTimes.size(); ++v)
    kept += std::min(view.editedTimes[v], view.storedTimes[v]);
  return n > kept && m > kept && n != m && (n - kept) + (m - kept) >= kManyTouched;
}

}  // namespace

bool namesAMemberTwice(const JsonNode& text) {
  if (text.isObject()) {
    std::unordered_set<std::string_view> names;
    for (const platform::JsonMember& member : text.members) {
      if (!names.insert(member.name).second || namesAMemberTwice(member.value)) return true;
    }
  }
  return text.isArray() &&
         std::any_of(text.elements.begin(), text.elements.end(),
                     [](const JsonNode& element) { return namesAMemberTwice(element); });
}

RefusalRules::RefusalRules(const StoredDocument& stored, const EditedDocument& edited,
                           TypingRules& typing, const std::vector<Expectation>& expected)
    : typing_(typing), namesTwice_(namesAMemberTwice(edited.json())) {
  const JsonNode& json = edited.json();
  for (std::size_t i = 0; i < json.members.size(); ++i) {
    if (edited.made().children[i].made == Made::kKept) continue;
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
    collect(expected[i], std::string(kSave) + "\"" + key);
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

void RefusalRules::collect(const Expectation& expected, const std::string& start) {
  for (const Refusal& refusal : expected.refusals)
    allow(refusal.inMember ? start : kSave, refusal.words);
  if (expected.kind == Expectation::Kind::kBounded) collectBounded(expected, start);
  for (const Expectation& part : expected.parts)
    collect(part, start);
}

// An array the reference cannot read: refused past the bound, or where a changed element could
// stand for stored elements that would store it differently, or where any stored element it may
// stand for refuses it.
void RefusalRules::collectBounded(const Expectation& expected, const std::string& start) {
  const JsonNode& edited = *expected.edited;
  const ArrayView view = viewOf(edited, expected.made, expected.at);
  if (mayPassTheBound(edited, *expected.at, view)) allow(start, {kBoundWords});
  // Kept elements of a value whose stored elements differ in bytes (a NaN and a -NaN, strings
  // with different bytes that are not UTF-8): which one each keeps may differ between readings.
  std::vector<std::set<std::string>> bytesOfClass(view.spare.size());
  for (std::size_t j = 0; j < view.storedClass.size(); ++j) {
    bytesOfClass[static_cast<std::size_t>(view.storedClass[j])].insert(
        expected.at->children[j].bytes());
  }
  // A value that stands more often edited than stored (and stored at all): which of its copies is
  // changed may differ between readings, whichever one was typed or copied.
  bool differ = false;
  for (std::size_t v = 0; v < view.editedTimes.size(); ++v)
    differ = differ || (view.storedTimes[v] > 0 && view.editedTimes[v] > view.storedTimes[v]);
  ArrayShapes shapes(*expected.at);
  for (std::size_t i = 0; i < edited.elements.size(); ++i) {
    if (view.kept[i]) {
      const int number = view.editedClass[i];
      differ = differ || (number >= 0 && bytesOfClass[static_cast<std::size_t>(number)].size() > 1);
      continue;
    }
    const JsonNode& element = edited.elements[i];
    const Provenance* made = expected.made != nullptr ? &expected.made->children[i] : nullptr;
    const Candidates candidates = candidatesOf(view, i, element);
    // Typed over stored elements of one shape, an element refuses alike, but it may still store
    // differently: only those of a shape not seen yet are typed against, and where any is left
    // out, the readings may differ.
    Candidates firsts = candidates;
    firsts.others = shapes.firstOfEach(candidates.others);
    std::vector<std::size_t> tried;
    std::set<std::string> outcomes;
    firsts.anyOf([&](const StoredNode* stored) {
      const std::size_t shape = shapes.of(stored);
      if (std::find(tried.begin(), tried.end(), shape) != tried.end()) return false;
      tried.push_back(shape);
      const Expectation candidate = typing_.of(element, made, stored, view.sharedPlace);
      outcomes.insert(keyOf(candidate));
      collect(candidate, start);
      return tried.size() == kMostShapes;
    });
    differ = differ || outcomes.size() > 1 ||
             (candidates.size() > 1 && tried.size() < candidates.size());
  }
  if (differ) allow(start, {kAmbiguityWords, kLookAlikeStoredWords});
}

}  // namespace zanfo::fuzzing
