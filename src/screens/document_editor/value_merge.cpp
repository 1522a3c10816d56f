/*
 * Writes an edited JSON value as BSON against the value stored in its place, so that parts left as
 * shown keep their stored bytes. From append, appendValue either copies an unchanged value or goes
 * by the JSON kind; objects and arrays match their children with stored ones and come back to it.
 * Arrays first pair their elements, and that pairing can run trial writes through the same code.
 * Failure travels up as false, with the reason and the path to the spot in refusal_. The trial
 * allowance and the reading budget are shared by the arrays of one merge.
 */
#include "screens/document_editor/value_merge.h"

#include <algorithm>
#include <utility>

#include "platform/extended_json_types.h"
#include "platform/mongo/bson_document.h"
#include "platform/mongo/extended_json_reader.h"
#include "platform/mongo/first_member_rules.h"
#include "platform/quoted_text.h"
#include "screens/document_editor/array_reading/element_pairing.h"
#include "screens/document_editor/built_against.h"
#include "screens/document_editor/edited_numbers.h"
#include "screens/document_editor/look_alikes.h"
#include "screens/document_editor/shown_value.h"
#include "screens/document_editor/stored_members.h"

namespace zanfo::document_editor {
namespace {

using platform::isCodeWithScope;
using platform::JsonNode;
using platform::kDocumentTooLarge;
using platform::namesBsonType;

// Appends code with its scope from the code's bytes as they are: libbson's own call takes the
// code as a C string, which would end it at a NUL.
bool appendCodeWithScopeBytes(bson_t& out, std::string_view key, std::string_view code,
                              const bson_t& scope) {
  const auto le32 = [](std::string& bytes, std::size_t value) {
    const std::uint32_t little = BSON_UINT32_TO_LE(static_cast<std::uint32_t>(value));
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
  };
  // The value's length counts its own four bytes, the code's length field, the code with its NUL,
  // and the scope. For code of 1 byte and an empty scope of 5 bytes this is 4 + 4 + 1 + 1 + 5 =
  // 15; under a key of 1 byte the document then takes 4 + 1 + 1 + 1 + 15 + 1 = 23.
  const std::size_t valueLength = 4 + 4 + code.size() + 1 + scope.len;
  const std::size_t documentLength = 4 + 1 + key.size() + 1 + valueLength + 1;
  // Checked before the lengths are narrowed to 32 bits by le32.
  if (documentLength > static_cast<std::size_t>(BSON_MAX_SIZE)) return false;
  std::string bytes;
  bytes.reserve(documentLength);
  le32(bytes, documentLength);
  bytes += static_cast<char>(BSON_TYPE_CODEWSCOPE);
  bytes.append(key);
  bytes += '\0';
  le32(bytes, valueLength);
  // A BSON string's length includes its closing NUL, and a reader goes by this length, so a NUL
  // inside the code does not end it.
  le32(bytes, code.size() + 1);
  bytes.append(code);
  bytes += '\0';
  bytes.append(reinterpret_cast<const char*>(bson_get_data(&scope)), scope.len);
  bytes += '\0';
  // A view over the local bytes, without a copy; bson_concat copies the member into the output
  // before they go.
  bson_t one;
  return bson_init_static(&one, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                          bytes.size()) &&
         bson_concat(&out, &one);
}

}  // namespace

std::optional<std::string> memberNameRefusal(std::string_view name, bool storedTwice) {
  if (name.find('\0') != std::string_view::npos) {
    return "its name holds a NUL character, which no member name can";
  }
  if (storedTwice) return "the stored document holds this name twice";
  return std::nullopt;
}

ValueMerge::ValueMerge(std::string_view name, const bson_iter_t* stored,
                       StoredLookAlikes& lookAlikes, std::optional<std::size_t> readingBytes)
    : name_(name),
      lookAlikes_(lookAlikes),
      readingBudget_(readingBytes.value_or(ReadingBudget::forDocument(
          stored != nullptr ? stored->next_off - stored->d1 : std::uint32_t{0}))) {
  if (stored != nullptr) {
    stored_ = *stored;
    hasStored_ = true;
  }
}

bool ValueMerge::append(bson_t& out, const JsonNode& edited) {
  // The root of the path has no parent; an index of -1 marks a place known by name instead of by
  // number.
  const Place top{nullptr, name_, -1};
  return appendValue(out, name_, edited, hasStored_ ? &stored_ : nullptr, top);
}

bool ValueMerge::appendValue(bson_t& out, std::string_view key, const JsonNode& edited,
                             const bson_iter_t* stored, const Place& place) {
  const char* k = key.data();
  const int length = static_cast<int>(key.size());
  // Comes before the choice by kind, so an unchanged value keeps its stored type and bytes: a
  // stored double 1.1 typed as 1.10 is copied. It also lets an untouched look-alike of a typed
  // value through, which appendTyped would refuse.
  if (stored != nullptr && showsStoredValue(edited, *stored)) {
    return platform::appendExactly(out, key, *stored) || refuse(place, kDocumentTooLarge);
  }
  bool appended = false;
  switch (edited.kind) {
    case JsonNode::Kind::kNull:
      appended = bson_append_null(&out, k, length);
      break;
    case JsonNode::Kind::kFalse:
    case JsonNode::Kind::kTrue:
      appended = bson_append_bool(&out, k, length, edited.kind == JsonNode::Kind::kTrue);
      break;
    case JsonNode::Kind::kString:
      appended = bson_append_utf8(&out, k, length, edited.text.data(),
                                  static_cast<int>(edited.text.size()));
      break;
    case JsonNode::Kind::kNumber: {
      std::optional<std::string> problem =
          appendEditedNumber(out, key, edited.text, numericTypeAt(stored));
      return !problem || refuse(place, std::move(*problem));
    }
    case JsonNode::Kind::kArray: {
      bson_t child;
      if (!bson_append_array_begin(&out, k, length, &child))
        return refuse(place, kDocumentTooLarge);
      // Over a stored value that is not an array, the elements are written as new ones.
      const bool elements = appendElements(
          child, edited, stored != nullptr && BSON_ITER_HOLDS_ARRAY(stored) ? stored : nullptr,
          place);
      // The array is closed even when an element failed, since libbson keeps the parent tied to
      // the open child until then. The return below tests the elements first, so an element's own
      // refusal is not overwritten by the one for size.
      const bool closed = bson_append_array_end(&out, &child);
      return elements && (closed || refuse(place, kDocumentTooLarge));
    }
    case JsonNode::Kind::kObject: {
      // Code with its scope is merged with the stored code; over an embedded document that only
      // looks like code, or as a copy of one, it is a typed value, which appendTyped refuses.
      const bool overLookAlike = stored != nullptr && platform::readsAsTypedValue(*stored);
      if (isCodeWithScope(edited) && !overLookAlike && !lookAlikes_.readsLikeOne(edited)) {
        return appendCodeWithScope(out, key, edited, stored, place);
      }
      if (namesBsonType(edited)) return appendTyped(out, key, edited, stored, place);
      const std::uint8_t* data = nullptr;
      std::uint32_t dataLength = 0;
      // Any other stored type leaves data null, which StoredMembers takes as no members, so the
      // edited ones are all new.
      if (stored != nullptr && BSON_ITER_HOLDS_DOCUMENT(stored)) {
        bson_iter_document(stored, &dataLength, &data);
      }
      bson_t child;
      if (!bson_append_document_begin(&out, k, length, &child))
        return refuse(place, kDocumentTooLarge);
      const bool members = appendMembers(child, edited, data, dataLength, place);
      const bool closed = bson_append_document_end(&out, &child);
      return members && (closed || refuse(place, kDocumentTooLarge));
    }
  }
  return appended || refuse(place, kDocumentTooLarge);
}

bool ValueMerge::appendMembers(bson_t& out, const JsonNode& edited, const std::uint8_t* stored,
                               std::uint32_t storedLength, const Place& place) {
  // The output follows the edited members and their order; a stored member missing from the edit
  // is simply not written.
  StoredMembers members(stored, storedLength);
  for (const platform::JsonMember& member : edited.members) {
    const Place memberPlace{&place, member.name, -1};
    bson_iter_t storedMember;
    const StoredMembers::Found found = members.find(member.name, storedMember);
    // A repeated name is refused because the edit cannot tell which stored member it means. A
    // document left unchanged does not come here: appendValue has already copied it whole.
    if (std::optional<std::string> why =
            memberNameRefusal(member.name, found == StoredMembers::Found::kRepeated)) {
      return refuse(memberPlace, std::move(*why));
    }
    const bool isStored = found == StoredMembers::Found::kOne;
    // A stored member keeps its name's bytes, whatever the editor showed of them.
    const std::string_view key =
        isStored ? std::string_view(bson_iter_key(&storedMember), bson_iter_key_len(&storedMember))
                 : std::string_view(member.name);
    if (!appendValue(out, key, member.value, isStored ? &storedMember : nullptr, memberPlace)) {
      return false;
    }
  }
  return true;
}

bool ValueMerge::appendElements(bson_t& out, const JsonNode& edited, const bson_iter_t* stored,
                                const Place& place) {
  const std::uint8_t* data = nullptr;
  std::uint32_t dataLength = 0;
  ElementTrials trials;
  trials.budget = &readingBudget_;
  if (stored != nullptr) {
    bson_iter_array(stored, &dataLength, &data);
    bson_iter_t storedElements;
    if (bson_iter_recurse(stored, &storedElements)) {
      trials.newNumberType = numberTypeOfNewElements(storedElements);
    }
  }
  const StoredMembers elements(data, dataLength);
  // Tells the pairing what edited element i would become if written over stored element j, or as a
  // new one when j is no stored index. It goes through appendElement, as the final write does, so
  // a trial shows what that write would give.
  trials.storedAs = [&](std::size_t i, std::size_t j) {
    bson_iter_t storedElement;
    const bool found = elements.at(j, storedElement);
    return trialBytes(edited.elements[i], found ? &storedElement : nullptr, trials.newNumberType,
                      place);
  };
  const ElementPairing pairing = pairElements(edited.elements, elements, trials);
  if (!pairing.refusal.empty()) return refuse(place, pairing.refusal);
  const std::vector<ElementPair>& pairs = pairing.pairs;
  for (std::size_t i = 0; i < edited.elements.size(); ++i) {
    const Place elementPlace{&place, {}, static_cast<std::int64_t>(i)};
    const std::string key = std::to_string(i);
    bson_iter_t storedElement;
    // A partner index outside the stored array finds nothing, which marks the element as new.
    const bool found = elements.at(pairs[i].stored, storedElement);
    // Stored bytes are copied under the new position's key: stored element 3 that now stands
    // second is written with the key "1".
    if (found && pairs[i].keepsStoredBytes) {
      if (!platform::appendExactly(out, key, storedElement))
        return refuse(elementPlace, kDocumentTooLarge);
      continue;
    }
    if (!appendElement(out, key, edited.elements[i], found ? &storedElement : nullptr,
                       trials.newNumberType, elementPlace)) {
      return false;
    }
  }
  return true;
}

bool ValueMerge::appendElement(bson_t& out, std::string_view key, const JsonNode& edited,
                               const bson_iter_t* stored, bson_type_t newNumberType,
                               const Place& place) {
  // A new number has no stored one to take its type from, so it gets the type chosen for the whole
  // array. Other new elements go the usual way.
  if (stored == nullptr && edited.isNumber()) {
    std::optional<std::string> problem = appendEditedNumber(out, key, edited.text, newNumberType);
    return !problem || refuse(place, std::move(*problem));
  }
  return appendValue(out, key, edited, stored, place);
}

std::optional<std::string> ValueMerge::trialBytes(const JsonNode& edited, const bson_iter_t* stored,
                                                  bson_type_t newNumberType, const Place& place) {
  // Trials within trials (arrays of arrays) could multiply without end: what they may write
  // together is bounded, each counted at least as a small value.
  constexpr std::int64_t kLeastTrialBytes = 64;
  // No outcome is given once the allowance is spent. The check comes before the write, so the last
  // trial may take the allowance below zero.
  if (trialBytesLeft_ <= 0) return std::nullopt;
  platform::BsonDocument one(bson_new());
  // The merge's own refusal is put aside during the trial and restored after it, so that a trial
  // that fails leaves no message behind.
  std::string refusal = std::move(refusal_);
  const bool appended = appendElement(*one.get(), "v", edited, stored, newNumberType, place);
  const std::string trialRefusal = std::exchange(refusal_, std::move(refusal));
  // An int32 under "v" makes a document of 4 + 1 + 2 + 4 + 1 = 12 bytes but is charged as 64, so
  // many tiny trials use up the allowance too.
  trialBytesLeft_ -= std::max<std::int64_t>(one.get()->len, kLeastTrialBytes);
  // A refused trial is still an outcome that can be compared with others, unlike the empty result
  // for a spent allowance.
  if (!appended) return refusedOutcome(trialRefusal);
  bson_iter_t value;
  if (!bson_iter_init(&value, one.get()) || !bson_iter_next(&value)) {
    return refusedOutcome(platform::kDocumentTooLarge);
  }
  return storedValueBytes(value);
}

bool ValueMerge::appendCodeWithScope(bson_t& out, std::string_view key, const JsonNode& edited,
                                     const bson_iter_t* stored, const Place& place) {
  // Needs an object that isCodeWithScope accepted, as the caller has checked: both members are
  // used without a test here.
  const std::string& typedCode = edited.find("$code")->text;
  std::string_view code = typedCode;
  const std::uint8_t* scopeData = nullptr;
  std::uint32_t scopeLength = 0;
  if (stored != nullptr && BSON_ITER_HOLDS_CODEWSCOPE(stored)) {
    std::uint32_t codeLength = 0;
    const char* storedCode = bson_iter_codewscope(stored, &codeLength, &scopeLength, &scopeData);
    // Code left as shown keeps its bytes, those that are not UTF-8 too.
    if (shownText({storedCode, codeLength}) == typedCode) code = {storedCode, codeLength};
  }
  // The pointers are equal only while the typed code is in use. Stored code kept above may hold a
  // NUL, as it is written by its length.
  if (code.data() == typedCode.data() && code.find('\0') != std::string_view::npos) {
    return refuse(place, "its code holds a NUL character");
  }
  platform::BsonDocument scope(bson_new());
  // The scope is merged member by member like a document. It gets the place of the code itself, so
  // a refusal for scope member y of f names f.y, without "$scope".
  if (!appendMembers(*scope.get(), *edited.find("$scope"), scopeData, scopeLength, place)) {
    return false;
  }
  return appendCodeWithScopeBytes(out, key, code, *scope.get()) || refuse(place, kDocumentTooLarge);
}

bool ValueMerge::appendTyped(bson_t& out, std::string_view key, const JsonNode& edited,
                             const bson_iter_t* stored, const Place& place) {
  // An embedded document that looked like a typed value, changed: which of the two the edited
  // text means, nothing can tell.
  if ((stored != nullptr && platform::readsAsTypedValue(*stored)) ||
      lookAlikes_.readsLikeOne(edited)) {
    return refuse(place, lookAlikeReason(edited.members[0].name));
  }
  std::string failure;
  if (!platform::appendExtendedJsonValue(out, key, edited, failure)) {
    return refuse(place, failure);
  }
  return true;
}

std::string ValueMerge::describe(const Place& place) {
  std::vector<const Place*> chain;
  // The chain runs from the innermost place to the root and is then read backwards: items, index 2
  // and price give items[2].price.
  for (const Place* p = &place; p != nullptr; p = p->parent)
    chain.push_back(p);
  std::string text;
  for (auto p = chain.rbegin(); p != chain.rend(); ++p) {
    if ((*p)->index >= 0) {
      text += '[';
      text += std::to_string((*p)->index);
      text += ']';
    } else {
      // The root name takes no dot before it, and an index follows its array's name directly.
      if (p != chain.rbegin()) text += '.';
      text += (*p)->name;
    }
  }
  return platform::inQuotes(text);
}

// Returns false so that callers can refuse and return in one expression. It replaces any earlier
// reason, so a caller must not call it again for a failure already refused further down. The path
// is turned into text at once, because the places live on the callers' stacks.
bool ValueMerge::refuse(const Place& place, std::string why) {
  refusal_ = describe(place) + ": " + std::move(why);
  return false;
}

}  // namespace zanfo::document_editor
