/*
 * Turns an edited JSON tree into the outcomes a save may have for it: given bytes, a tree of
 * parts, a refusal, or a choice among these. TypingRules::of settles values left as shown and
 * passes the rest to typed(), which picks by JSON kind; objects call of() again for their members,
 * so the expectation follows the edited tree downwards. An array over a stored array goes to the
 * array readers instead, which are handed the rules themselves to type single elements with.
 */
#include "save_typing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <variant>

#include "platform/extended_json_types.h"
#include "platform/mongo/bson_document.h"
#include "save_array_view.h"
#include "save_json_text.h"
#include "save_reading_stretches.h"
#include "save_shown.h"

namespace zanfo::fuzzing {
namespace {

using platform::JsonNode;

constexpr const char* kTypedNumber = "a typed number is stored as the rules say at its place";

// The key is left out, so a value has the same bytes under any name or index: true is 08 01.
std::string valueBytes(bson_type_t type, std::string_view value) {
  std::string bytes(1, static_cast<char>(type));
  bytes.append(value);
  return bytes;
}

std::string stringBytes(const std::string& text) {
  // The length counts the closing NUL: "ab" gives type 02, then 03 00 00 00, then 61 62 00. A NUL
  // within the text is kept, as the length tells where the string ends.
  const auto length = static_cast<std::uint32_t>(text.size() + 1);
  char little[4];
  std::memcpy(little, &length, 4);  // BSON lengths are little-endian, as this machine
  std::string value(little, 4);
  value += text;
  value += '\0';
  return valueBytes(BSON_TYPE_UTF8, value);
}

// The value of `{"v": ...}` as the extended JSON reader reads it, as a type byte and the value's
// bytes.
std::optional<std::string> readValue(const std::string& text) {
  platform::JsonObjectParse read = platform::parseJsonObject(text);
  const auto* document = std::get_if<platform::BsonDocument>(&read);
  bson_iter_t iter;
  if (document == nullptr || !bson_iter_init_find(&iter, document->get(), "v")) {
    return std::nullopt;
  }
  // d1 is where the value starts and next_off where the next element does, so the bytes between
  // are the whole value: four for an Int32, none for a null.
  return valueBytes(
      bson_iter_type(&iter),
      std::string_view(reinterpret_cast<const char*>(iter.raw + iter.d1), iter.next_off - iter.d1));
}

// Looks at this object's own names only; nested objects are checked when the rules reach them.
// BSON ends a key at its first NUL, so such a name cannot be stored.
bool holdsNul(const JsonNode& object) {
  return std::any_of(object.members.begin(), object.members.end(),
                     [](const platform::JsonMember& member) {
                       return member.name.find('\0') != std::string::npos;
                     });
}

const Provenance* childOf(const Provenance* made, std::size_t place) {
  return made != nullptr && place < made->children.size() ? &made->children[place] : nullptr;
}

Expectation nulRefused() {
  return refused({{false, {"NUL character"}}}, "a name with a NUL character is refused");
}

// Readings to enumerate for a long array: each costs about as much as its elements, and one
// array should cost no more than a short one's every reading.
std::uint64_t mostReadingsFor(std::size_t elements) {
  // 2^18 is shared out over the elements: 999 of them get 262144 / 1000 = 262 readings. The + 1
  // avoids dividing by zero, and the longest arrays still get one reading.
  return std::max<std::uint64_t>(1, (std::uint64_t{1} << 18) / (elements + 1));
}

}  // namespace

Expectation numberAt(const std::string& typed, NumberPlace place) {
  const NumberOutcomes outcomes = outcomesOf(typed, place);
  std::vector<Expectation> choices;
  for (const std::string& value : outcomes.values)
    choices.push_back(exactly(value, kTypedNumber));
  if (outcomes.anyDecimal128Of) {
    Expectation decimal;
    decimal.kind = Expectation::Kind::kDecimal;
    decimal.decimal = *outcomes.anyDecimal128Of;
    decimal.property = kTypedNumber;
    choices.push_back(std::move(decimal));
  }
  if (outcomes.refusable) choices.push_back(refused({{true, {typed}}}, kTypedNumber));
  return eitherOf(std::move(choices));
}

std::optional<std::string> TypingRules::readOnce(const JsonNode& value) {
  std::string text = "{\"v\":";
  writeJson(text, value);
  text += '}';
  const auto found = readValues_.find(text);
  if (found != readValues_.end()) return found->second;
  // Failures are remembered too, as nullopt. The text is read before it is moved into the map.
  std::optional<std::string> read = readValue(text);
  readValues_.emplace(std::move(text), read);
  return read;
}

Expectation TypingRules::of(const JsonNode& edited, const Provenance* made, const StoredNode* at,
                            NumberPlace place) {
  // Comes first, so outside code a value shown like the one it stands over must keep exactly those
  // bytes, even if it was brought from elsewhere.
  if (at != nullptr && !at->partOfCode && sameShown(edited, *at->shown)) {
    return exactly(at->bytes(), "a value left as shown keeps its stored bytes");
  }
  // One of two answers for a value brought from elsewhere: an Int64 7 moved onto a Double 3 may
  // stay that Int64 or be stored as a 7 typed there.
  Expectation typed = this->typed(edited, made, at, place);
  // Shown alike, left as shown: its own bytes are as right as those of the value it stands over.
  if (made != nullptr && made->made == Made::kKept && made->origin != nullptr &&
      !made->origin->partOfCode) {
    return eitherOf({exactly(made->origin->bytes(), "a value left as shown keeps its stored bytes"),
                     std::move(typed)});
  }
  return typed;
}

Expectation TypingRules::typed(const JsonNode& edited, const Provenance* made, const StoredNode* at,
                               NumberPlace place) {
  // A typed value that reads like an embedded document stored as a look-alike stays that
  // document, or is refused.
  if (platform::namesBsonType(edited)) {
    std::vector<Expectation> kept;
    // Look-alikes that show the same may differ in bytes, so each match is a choice. This must
    // precede the switch, where object() would treat the value as a typed one.
    for (const StoredNode* lookAlike : stored_.lookAlikes()) {
      if (!sameShown(edited, *lookAlike->shown)) continue;
      kept.push_back(exactly(
          lookAlike->bytes(),
          "a look-alike moved or copied is kept as the embedded document it was, or refused"));
    }
    if (!kept.empty()) {
      kept.push_back(refused({{false, {kLookAlikeWords}}},
                             "a look-alike moved or copied is kept as the embedded document it "
                             "was, or refused"));
      return eitherOf(std::move(kept));
    }
  }
  switch (edited.kind) {
    case JsonNode::Kind::kNumber:
      // A stored value decides over the place passed in, which counts only where the number stands
      // over nothing.
      if (at != nullptr) place = at->partOfCode ? NumberPlace::kNone : numberPlaceOf(at->type);
      return numberAt(edited.text, place);
    case JsonNode::Kind::kString:
      return exactly(stringBytes(edited.text), "a typed string is stored with the bytes typed");
    case JsonNode::Kind::kTrue:
    case JsonNode::Kind::kFalse:
      // The length is given because "\0" taken as a C string would be empty.
      return exactly(valueBytes(BSON_TYPE_BOOL, edited.kind == JsonNode::Kind::kTrue
                                                    ? std::string_view("\1", 1)
                                                    : std::string_view("\0", 1)),
                     "a typed boolean is stored as typed");
    case JsonNode::Kind::kNull:
      return exactly(valueBytes(BSON_TYPE_NULL, {}), "a typed null is stored as typed");
    case JsonNode::Kind::kArray:
      return array(edited, made, at != nullptr && at->type == BSON_TYPE_ARRAY ? at : nullptr);
    case JsonNode::Kind::kObject:
      break;
  }
  return object(edited, made, at);
}

Expectation TypingRules::object(const JsonNode& edited, const Provenance* made,
                                const StoredNode* at) {
  const bool overLookAlike = at != nullptr && at->lookAlike;
  // Asked before the type names, so that code with scope is built from its parts and not read
  // whole like other typed values.
  if (platform::isCodeWithScope(edited) && !overLookAlike) return codeWithScope(edited, made, at);
  if (holdsNul(edited)) return nulRefused();
  if (platform::namesBsonType(edited)) {
    if (overLookAlike) {
      return refused({{false, {kLookAlikeWords}}},
                     "a change to an embedded document that looks like a typed value is refused");
    }
    if (std::optional<std::string> read = readOnce(edited)) {
      Expectation value =
          exactly(std::move(*read), "a typed value is stored as the extended JSON reader reads it");
      value.kind = Expectation::Kind::kValue;
      return value;
    }
    return refused({{true, {""}}}, "a typed value that does not read is refused");
  }
  return document(edited, made, at != nullptr && at->type == BSON_TYPE_DOCUMENT ? at : nullptr);
}

Expectation TypingRules::document(const JsonNode& edited, const Provenance* made,
                                  const StoredNode* at) {
  // Needed here as well as in object(), since codeWithScope() sends its scope straight to this
  // method.
  if (holdsNul(edited)) return nulRefused();
  Expectation document;
  document.kind = Expectation::Kind::kDocument;
  document.property = "an edited object is stored as an embedded document";
  document.keys.reserve(edited.members.size());
  document.parts.reserve(edited.members.size());
  for (std::size_t i = 0; i < edited.members.size(); ++i) {
    const std::string& name = edited.members[i].name;
    bool repeated = false;
    // Matched by name, not place, so reordered members are still typed against their own stored
    // values, while keys and parts follow the edited order.
    const StoredNode* stored = at != nullptr ? at->childNamed(name, &repeated) : nullptr;
    if (repeated) {
      return refused({{false, {"twice"}}},
                     "a name that the stored document holds twice is refused");
    }
    document.keys.push_back(stored != nullptr ? std::string(stored->key) : name);
    document.parts.push_back(of(edited.members[i].value, childOf(made, i), stored));
  }
  return document;
}

Expectation TypingRules::codeWithScope(const JsonNode& edited, const Provenance* made,
                                       const StoredNode* at) {
  const bool overCode = at != nullptr && at->type == BSON_TYPE_CODEWSCOPE;
  const std::string& typedCode = edited.find("$code")->text;
  // The two members may come in either order: {"$scope":{},"$code":"f"} gives 0.
  const std::size_t place = edited.members[0].name == "$scope" ? 0 : 1;
  Expectation code = document(edited.members[place].value, childOf(made, place),
                              overCode ? &at->children[1] : nullptr);
  // A refused scope refuses the whole, so it is returned untouched; otherwise the scope's keys and
  // parts stay and the code text joins them as bytes.
  if (code.kind != Expectation::Kind::kDocument) return code;
  code.kind = Expectation::Kind::kCode;
  code.property = "code with its scope is stored as code with scope";
  // Code left as shown keeps its bytes, those that are not UTF-8 too.
  code.bytes = overCode && at->children[0].shown->text == typedCode
                   ? std::string(at->children[0].value)
                   : typedCode;
  if (typedCode.find('\0') == std::string::npos) return code;
  return eitherOf({std::move(code), nulRefused()});
}

Expectation TypingRules::array(const JsonNode& edited, const Provenance* made,
                               const StoredNode* at) {
  // With no stored array beneath, numbers among the elements are typed with no place, though a
  // moved element may still keep its own bytes.
  if (at == nullptr) {
    Expectation array;
    array.kind = Expectation::Kind::kArray;
    array.property = "an edited array is stored as an array";
    array.parts.reserve(edited.elements.size());
    for (std::size_t i = 0; i < edited.elements.size(); ++i)
      array.parts.push_back(of(edited.elements[i], childOf(made, i), nullptr));
    return array;
  }
  const std::size_t n = edited.elements.size();
  const std::size_t m = at->children.size();
  ArrayReading reading;
  // Short arrays are read with no limit set here; longer ones with few differences get a limited
  // number of readings. A verdict of kBeyond then sends the edit to the stretches reader.
  if (n <= kReferenceSide && m <= kReferenceSide) {
    reading = readArray(edited, *at, *this);
  } else if (differencesOf(edited, *at, kExactDifferences) <= kExactDifferences) {
    reading = readArray(edited, *at, *this, mostReadingsFor(n + m));
  }
  if (reading.verdict == ArrayReading::Verdict::kBeyond)
    reading = readInStretches(edited, *at, *this);
  switch (reading.verdict) {
    case ArrayReading::Verdict::kStored: {
      Expectation array;
      array.kind = Expectation::Kind::kArray;
      array.property = "an edited array is stored as an array";
      array.parts = std::move(reading.elements);
      return array;
    }
    case ArrayReading::Verdict::kRefused:
      return refused(std::move(reading.refusals),
                     "an array edit whose best readings would store an element differently is "
                     "refused");
    case ArrayReading::Verdict::kBeyond:
      break;
  }
  // No reading was reached, so the trees are handed on by pointer for the looser checks; they must
  // stay alive as long as this expectation.
  Expectation bounded;
  bounded.kind = Expectation::Kind::kBounded;
  bounded.property = "an edited array is stored as an array";
  bounded.edited = &edited;
  bounded.made = made;
  bounded.at = at;
  return bounded;
}

}  // namespace zanfo::fuzzing
