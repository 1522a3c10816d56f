#include "save_refusals.h"

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "save_array_view.h"
#include "save_fewest_moves.h"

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

// The most shapes of stored elements a bounded array's element is typed against for its refusals.
constexpr std::size_t kMostShapes = 16;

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

// Takes `expected` off the front of `text`.
bool consume(std::string_view& text, std::string_view expected) {
  if (!text.starts_with(expected)) return false;
  text.remove_prefix(expected.size());
  return true;
}

// Takes "[<digits>]" off the front of `text`.
bool consumeIndex(std::string_view& text) {
  if (!consume(text, "[")) return false;
  const std::size_t digits = text.find_first_not_of("0123456789");
  if (digits == 0 || digits == std::string_view::npos) return false;
  text.remove_prefix(digits);
  return consume(text, "]");
}

// Whether `words` are the whole refusal of an array past the save's bound.
bool isWholeTooManyChanges(std::string_view words) {
  if (!consume(words, kBoundWords) || !consume(words, ": ")) return false;
  const bool stretch = consume(words, "the ");
  consume(words, "stored ");
  if (stretch ? !consume(words, "elements from ") || !consumeIndex(words) ||
                    !consume(words, " to ") || !consumeIndex(words)
              : !consume(words, "element ") || !consumeIndex(words)) {
    return false;
  }
  return words == kBoundStepWords;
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

void RefusalRules::allowTooManyChanges(std::string start) {
  allowed_.push_back({std::move(start), {}, true});
}

bool RefusalRules::allows(const std::string& error) const {
  return std::any_of(allowed_.begin(), allowed_.end(), [&](const Allowed& allowed) {
    if (!error.starts_with(allowed.start)) return false;
    if (allowed.tooManyChanges) {
      // The place goes on to its closing quote: its words follow.
      const std::size_t words = error.find("\": ", allowed.start.size());
      return words != std::string::npos &&
             isWholeTooManyChanges(std::string_view(error).substr(words + 3));
    }
    return std::any_of(allowed.words.begin(), allowed.words.end(), [&](const std::string& word) {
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
// stand for refuses it. Where every reading with the fewest moves is known to store the same
// bytes, only what they store may refuse it (or the bound).
void RefusalRules::collectBounded(const Expectation& expected, const std::string& start) {
  const JsonNode& edited = *expected.edited;
  const ArrayView view = viewOf(edited, expected.made, expected.at);
  if (mayPassTheBound(edited, *expected.at, view)) allowTooManyChanges(start);
  const FewestMoves fewest = fewestMovesOf(edited, expected.made, *expected.at, typing_);
  if (fewest.verdict == FewestMoves::Verdict::kAgree) {
    for (const AgreedElement& agreed : fewest.agreed) {
      if (agreed.kept) continue;
      const Provenance* made =
          expected.made != nullptr ? &expected.made->children[agreed.edited] : nullptr;
      collect(typing_.of(edited.elements[agreed.edited], made, agreed.over, view.sharedPlace),
              start);
    }
    return;
  }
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
