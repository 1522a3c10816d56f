/*
 * Decides whether a BSON value sent by a save is one that an Expectation permits. value() sets the
 * path and hands over to matches(), which picks a check by the expectation's kind and goes down
 * through members(), elements() and bounded(), each calling matches() again for its parts. They
 * share where_, the path to the value in hand, and failure_, the last mismatch's words, which a
 * later alternative may overwrite. bounded() is the loosest check: it first tests elements whose
 * outcome is settled, then matches bytes class by class, then tries the remaining elements against
 * candidates.
 */
#include "save_sent_check.h"

#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "bson_compare.h"
#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"
#include "save_array_view.h"
#include "save_fewest_moves.h"
#include "save_shown.h"

namespace zanfo::fuzzing {
namespace {

using platform::JsonNode;

// The view points into the buffer the iterator walks, so it must not outlive that buffer.
std::string_view keyOf(const bson_iter_t& iter) {
  return {bson_iter_key(&iter), bson_iter_key_len(&iter)};
}

// Restores a failure path when it goes out of scope.
class Deeper {
 public:
  // The old length is taken before the step is appended, so leaving the scope cuts exactly that
  // step: "a" becomes "a.b" and goes back to length 1. Early returns are covered too.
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

// "an Int32", "a Double", ... for a failure's words.
std::string typeName(const bson_iter_t& iter) {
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

std::string storedAs(const bson_iter_t& sent) {
  return "stored as " + typeName(sent);
}

// A value as the editor shows it.
std::optional<JsonNode> shownOf(const bson_iter_t& value) {
  // The JSON writer takes a document, not a lone value, so the value is wrapped as the single
  // member "v", written, read back as a tree and taken out again.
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
  // The offset and key length are what libbson needs to reopen an element directly, without
  // walking the array from its start.
  std::uint32_t offset = 0;
  std::uint32_t keyLength = 0;
  std::string bytes;
};

// The elements of a sent array, each at its place; none when an element is not named by it.
struct SentArray {
  // Points into the sent value's own buffer, so a SentArray is usable only while that buffer
  // lives.
  const std::uint8_t* data = nullptr;
  std::uint32_t length = 0;
  std::vector<SentElement> elements;

  // There is no range check here: callers compare elements.size() with the expected count before
  // they index.
  bson_iter_t at(std::size_t i) const {
    bson_iter_t element;
    bson_iter_init_from_data_at_offset(&element, data, length, elements[i].offset,
                                       elements[i].keyLength);
    return element;
  }
};

std::optional<SentArray> readSentArray(const bson_iter_t& sent) {
  SentArray array;
  bson_iter_array(&sent, &array.length, &array.data);
  bson_iter_t iter;
  // bson_iter_array leaves the pointer null when the iterator is not on an array.
  if (array.data == nullptr || !bson_iter_init_from_data(&iter, array.data, array.length)) {
    return std::nullopt;
  }
  while (bson_iter_next(&iter)) {
    // The number of elements read so far is the name the next one must have, so names "0", "1"
    // pass while "0", "2" give nothing.
    if (keyOf(iter) != std::to_string(array.elements.size())) return std::nullopt;
    array.elements.push_back({bson_iter_offset(&iter), bson_iter_key_len(&iter), sentBytes(iter)});
  }
  return array;
}

}  // namespace

// Whether two edited values read alike to the letter: the same kinds, texts and names all the way
// down, so that either stands for the other wherever it is.
bool sameToTheLetter(const JsonNode& a, const JsonNode& b) {
  // Stricter than sameShown: 1.5 and 1.50 differ here, as their texts do. Comparing the sizes
  // first keeps the loops below within both nodes.
  if (a.kind != b.kind || a.text != b.text || a.elements.size() != b.elements.size() ||
      a.members.size() != b.members.size()) {
    return false;
  }
  for (std::size_t k = 0; k < a.elements.size(); ++k) {
    if (!sameToTheLetter(a.elements[k], b.elements[k])) return false;
  }
  for (std::size_t k = 0; k < a.members.size(); ++k) {
    if (a.members[k].name != b.members[k].name ||
        !sameToTheLetter(a.members[k].value, b.members[k].value)) {
      return false;
    }
  }
  return true;
}

// Whether another element of the edited array reads alike to the letter to element i.
bool typedAlikeElsewhere(const JsonNode& edited, std::size_t i) {
  for (std::size_t k = 0; k < edited.elements.size(); ++k) {
    if (k != i && sameToTheLetter(edited.elements[k], edited.elements[i])) return true;
  }
  return false;
}

// Takes everything from the value's first byte to the next element, behind the type byte. An Int32
// of 5 gives five bytes: the type, then 05 00 00 00. The type byte keeps an Int64 and a Date with
// the same eight bytes apart.
std::string sentBytes(const bson_iter_t& sent) {
  std::string bytes(1, static_cast<char>(bson_iter_type(&sent)));
  bytes.append(reinterpret_cast<const char*>(sent.raw + sent.d1), sent.next_off - sent.d1);
  return bytes;
}

// Lays out a BSON document by hand: four length bytes, the type, the name "v" with its zero byte,
// the value and a closing zero. For an Int32 that is 4 + 1 + 2 + 4 + 1 = 12 bytes. Empty input
// gets a zero type byte, since front() may not be called on it.
std::string valueDocument(std::string_view bytes) {
  std::string document(4, '\0');
  document += bytes.empty() ? '\0' : bytes.front();
  document += "v";
  document += '\0';
  if (!bytes.empty()) document.append(bytes.substr(1));
  document += '\0';
  // The length counts its own four bytes and the closing zero, so it can be filled in only once
  // the rest is in place.
  const auto length = static_cast<std::uint32_t>(document.size());
  std::memcpy(document.data(), &length, 4);  // BSON lengths are little-endian, as this machine
  return document;
}

// Returns false in every case, so a check can end in "condition || fail(...)". The path is copied
// into the message at once, before the callers' Deeper scopes shorten it.
bool SentCheck::fail(const char* property, const std::string& detail) {
  failure_ = std::string(property) + " (at " + where_ + ")";
  if (!detail.empty()) failure_ += ": " + detail;
  return false;
}

// Read failure() only after a false answer: a check that passes on a later alternative can leave
// the words of an earlier one behind.
bool SentCheck::value(const Expectation& expected, const bson_iter_t& sent,
                      const std::string& name) {
  where_ = name;
  failure_.clear();
  return matches(expected, sent);
}

bool SentCheck::matches(const Expectation& expected, const bson_iter_t& sent) {
  using Kind = Expectation::Kind;
  switch (expected.kind) {
    case Kind::kBytes:
      return sentBytes(sent) == expected.bytes || fail(expected.property, storedAs(sent));
    case Kind::kValue: {
      // This string must outlive the comparison, because the static bson_t and its iterator read
      // from it without a copy.
      const std::string document = valueDocument(expected.bytes);
      bson_t view;
      bson_iter_t value;
      return (bson_init_static(&view, reinterpret_cast<const std::uint8_t*>(document.data()),
                               document.size()) &&
              bson_iter_init_find(&value, &view, "v") &&
              testsupport::detail::sameValue(value, sent)) ||
             fail(expected.property, storedAs(sent));
    }
    // The type is part of the expectation: an Int32 of the same numeric value fails before any
    // decimal is compared.
    case Kind::kDecimal: {
      bson_decimal128_t value;
      return (BSON_ITER_HOLDS_DECIMAL128(&sent) && bson_iter_decimal128(&sent, &value) &&
              decimalOf(value) == expected.decimal) ||
             fail(expected.property, storedAs(sent));
    }
    // Reaching this with a sent value is itself the failure, whatever the value is.
    case Kind::kRefused:
      return fail(expected.property, storedAs(sent));
    case Kind::kEither: {
      // Each failed choice overwrites failure_, so the first one's words are kept and put back
      // when no choice fits. The path needs no such care, as each nested check restores it.
      std::string first;
      for (const Expectation& choice : expected.parts) {
        if (matches(choice, sent)) return true;
        if (first.empty()) first = failure_;
      }
      failure_ = first;
      return false;
    }
    case Kind::kDocument: {
      bson_iter_t members;
      if (!BSON_ITER_HOLDS_DOCUMENT(&sent) || !bson_iter_recurse(&sent, &members)) {
        return fail(expected.property, storedAs(sent));
      }
      // The local iterator hides the method of the same name, hence "this->".
      return this->members(expected, members);
    }
    case Kind::kCode: {
      bson_iter_t scope;
      if (!BSON_ITER_HOLDS_CODEWSCOPE(&sent)) return fail(expected.property, storedAs(sent));
      // For code with scope, `bytes` holds just the code's text, while `keys` and `parts` describe
      // the scope, which is then checked like an object's members.
      if (testsupport::detail::codeOf(sent) != expected.bytes) {
        return fail("code is stored as typed, or with its bytes where it is left as shown");
      }
      if (!testsupport::detail::scopeOf(sent, scope)) return fail("the scope reads");
      return members(expected, scope);
    }
    case Kind::kArray:
      if (!BSON_ITER_HOLDS_ARRAY(&sent)) return fail(expected.property, storedAs(sent));
      return elements(expected, sent);
    case Kind::kBounded:
      if (!BSON_ITER_HOLDS_ARRAY(&sent)) return fail(expected.property, storedAs(sent));
      return bounded(expected, sent);
  }
  // Reached only by a kind outside the cases above, as each of them returns.
  return fail("an expectation of a known kind");
}

// `keys` and `parts` run side by side, and `sent` advances one member per step, so order counts: a
// text of a, b fails on a sent b, a at its first member.
bool SentCheck::members(const Expectation& expected, bson_iter_t& sent) {
  for (std::size_t i = 0; i < expected.parts.size(); ++i) {
    const std::string& key = expected.keys[i];
    const Deeper deeper(where_, "." + key);
    if (!bson_iter_next(&sent)) return fail("an object keeps every member of the text");
    if (keyOf(sent) != key) {
      return fail("a member is stored at its name, a stored one at its bytes");
    }
    if (!matches(expected.parts[i], sent)) return false;
  }
  // One more step past the last expected member finds any extra one. The path is back at the
  // object by now, so the failure names the object.
  return !bson_iter_next(&sent) || fail("an object holds no member that the text does not");
}

bool SentCheck::elements(const Expectation& expected, const bson_iter_t& sent) {
  const std::optional<SentArray> array = readSentArray(sent);
  if (!array) return fail("an array's elements are named by their places");
  // Equal counts are needed before the loop, since at() does not check its index.
  if (array->elements.size() != expected.parts.size()) {
    return fail("the array holds the elements of the text");
  }
  for (std::size_t i = 0; i < expected.parts.size(); ++i) {
    const Deeper deeper(where_, std::string("[").append(std::to_string(i)).append("]"));
    if (!matches(expected.parts[i], array->at(i))) return false;
  }
  return true;
}

// `edited` and `at` must be set, as both are dereferenced, while `made` may be null. The passes
// below depend on their order: the byte counts must be complete before an unmatched element can be
// judged.
bool SentCheck::bounded(const Expectation& expected, const bson_iter_t& sent) {
  const JsonNode& edited = *expected.edited;
  const Provenance* made = expected.made;
  const StoredNode* at = expected.at;
  const std::optional<SentArray> array = readSentArray(sent);
  if (!array) return fail("an array's elements are named by their places");
  const std::size_t n = edited.elements.size();
  if (array->elements.size() != n) return fail("the array holds the elements of the text");
  const FewestMoves fewest = fewestMovesOf(edited, made, *at, typing_);
  // Here a refusal was the only right outcome, so an array that was sent fails without a look at
  // its elements.
  if (fewest.verdict == FewestMoves::Verdict::kDiffer) {
    return fail(
        "an array edit whose readings with the fewest moves store an element "
        "differently is refused, past the exact reading too");
  }
  const ArrayView view = viewOf(edited, made, at);
  // Where they all store the same bytes, those are stored.
  for (const AgreedElement& agreed : fewest.agreed) {
    const std::size_t i = agreed.edited;
    const Deeper deeper(where_, std::string("[").append(std::to_string(i)).append("]"));
    const bson_iter_t sentElement = array->at(i);
    if (agreed.kept) {
      if (sentBytes(sentElement) == agreed.over->bytes()) continue;
      return fail(
          "an element kept among stored elements that show alike keeps the bytes that every "
          "reading with the fewest moves gives it",
          storedAs(sentElement));
    }
    // The provenance's children follow the edited elements index by index; without provenance each
    // element is typed with none.
    const Provenance* elementMade = made != nullptr ? &made->children[i] : nullptr;
    if (!matches(typing_.of(edited.elements[i], elementMade, agreed.over, view.sharedPlace),
                 sentElement)) {
      failure_ += " (every reading with the fewest moves stores it so, past the exact reading too)";
      return false;
    }
  }

  // The bytes of each class's stored elements that are not yet taken.
  std::vector<std::unordered_map<std::string, std::size_t>> available(view.spare.size());
  // Counts equal byte strings within a class, so two stored elements with the same bytes can serve
  // two sent ones but not a third.
  for (std::size_t j = 0; j < view.storedClass.size(); ++j)
    ++available[static_cast<std::size_t>(view.storedClass[j])][at->children[j].bytes()];
  // Each success uses up one stored element's bytes. A negative class has nothing to take from and
  // so matches nothing.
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
  // `keptOfClass` counts just the elements left as shown, while `matched` counts every element
  // that found its bytes, typed ones included.
  std::vector<std::size_t> keptOfClass(view.spare.size(), 0);
  std::vector<std::size_t> matched(view.spare.size(), 0);
  for (std::size_t i = 0; i < n; ++i) {
    if (view.kept[i]) ++keptOfClass[static_cast<std::size_t>(view.editedClass[i])];
    if (take(view.editedClass[i], array->elements[i].bytes)) {
      explained[i] = true;
      ++matched[static_cast<std::size_t>(view.editedClass[i])];
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (!view.kept[i] || explained[i]) continue;
    const auto number = static_cast<std::size_t>(view.editedClass[i]);
    // With three kept elements in a class and two matches, some kept bytes were lost, and this
    // fails. With three matches, one of them by a typed element, the kept element left over goes
    // on to the next pass.
    if (matched[number] < keptOfClass[number]) {
      const Deeper deeper(where_, std::string("[").append(std::to_string(i)).append("]"));
      return fail("every element left as shown keeps its bytes wherever it moves");
    }
  }

  for (std::size_t i = 0; i < n; ++i) {
    if (explained[i]) continue;
    const Deeper deeper(where_, std::string("[").append(std::to_string(i)).append("]"));
    const JsonNode& element = edited.elements[i];
    const Provenance* elementMade = made != nullptr ? &made->children[i] : nullptr;
    const bson_iter_t sentElement = array->at(i);
    const StoredNode* own = view.origin[i];
    if (view.kept[i]) {
      // Its bytes went to an element typed alike: it still holds its type and its value, or, as
      // copies typed alike stand for each other, it is the copy that was changed.
      const std::optional<JsonNode> shown = shownOf(sentElement);
      // The type is compared besides the shown value because numbers of different types, such as
      // an Int32 and an Int64, can show alike. A kept element must have an origin, as `own` is
      // dereferenced here.
      if (bson_iter_type(&sentElement) == own->type && shown && sameShown(*shown, *own->shown)) {
        continue;
      }
      // With a twin in the edited array, this element may be the changed copy, so it is judged
      // below like any changed element.
      if (!typedAlikeElsewhere(edited, i)) {
        return fail("an element left as shown keeps its type and value wherever it moves",
                    storedAs(sentElement));
      }
    }
    std::string firstFailure;
    // Candidates are not used up: two changed elements may both match against the same stored one.
    // The first failure is saved because later candidates overwrite failure_.
    const bool paired = candidatesOf(view, i, element).anyOf([&](const StoredNode* stored) {
      const Expectation candidate = typing_.of(element, elementMade, stored, view.sharedPlace);
      if (matches(candidate, sentElement)) return true;
      if (firstFailure.empty()) firstFailure = failure_;
      return false;
    });
    // No saved words here means that no candidate gave a reason, so a general one is reported.
    if (!paired && firstFailure.empty()) {
      return fail("a changed element stands for a stored element it may replace, or is new");
    }
    if (!paired) {
      failure_ = firstFailure;
      return false;
    }
  }
  return true;
}

}  // namespace zanfo::fuzzing
