/*
 * Decides whether edited JSON still says what the editor showed for a stored BSON value, walking
 * the two side by side. showsStoredValue picks a comparison by BSON type; documents and arrays go
 * through showsMembers, which calls back into it for their children. Types without a case of their
 * own are written out, read back by shownJsonOf and compared as JSON by sameJson. No state is kept
 * between calls.
 */
#include "screens/document_editor/shown_value.h"

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/double_range.h"
#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_integers.h"
#include "platform/mongo/bson_json_writer.h"
#include "platform/mongo/json_text.h"

namespace zanfo::document_editor {
namespace {

using platform::JsonNode;

bool sameDouble(double a, double b) {
  // Comparing bits keeps 0.0 and -0.0 apart, which == would merge. The second test makes NaNs
  // alike whatever their payload bits.
  return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

bool sameNumber(const JsonNode& a, const JsonNode& b) {
  const bool wholeA = a.isWholeNumberText();
  // 1 and 1.0 differ here although they are equal as doubles: one is a whole number, the other is
  // not.
  if (wholeA != b.isWholeNumberText()) return false;
  // Whole numbers are compared as digits because a double would lose some: 9007199254740993 and
  // 9007199254740992 read as the same double.
  return wholeA ? a.text == b.text
                : sameDouble(platform::readDouble(a.text), platform::readDouble(b.text));
}

// {"<name>": "<text>"}, as the writer shows the special values.
bool isWrapper(const JsonNode& edited, std::string_view name, std::string_view text) {
  return edited.isObject() && edited.members.size() == 1 && edited.members[0].name == name &&
         edited.members[0].value.isString() && edited.members[0].value.text == text;
}

// Expects a value that is not finite: a finite one would come out as an infinity.
const char* specialDoubleText(double value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

bool showsDouble(const JsonNode& edited, double stored) {
  if (!std::isfinite(stored)) return isWrapper(edited, "$numberDouble", specialDoubleText(stored));
  // The writer always shows a double with a fraction or an exponent.
  return edited.isNumber() && !edited.isWholeNumberText() &&
         sameDouble(platform::readDouble(edited.text), stored);
}

bool showsInt64(const JsonNode& edited, std::int64_t stored) {
  const std::string digits = std::to_string(stored);
  // A small int64 must stand in its wrapper, since bare digits are what an int32 matches: a stored
  // int64 5 is matched by {"$numberLong": "5"} and not by 5, while 5000000000 is matched by its
  // bare digits.
  if (platform::fitsInt32(stored)) {
    return isWrapper(edited, "$numberLong", digits);
  }
  return edited.isWholeNumberText() && edited.text == digits;
}

// Walks both sides in step, so a member moved, added or dropped makes the whole differ.
bool showsMembers(const JsonNode& edited, const bson_iter_t& stored, bool isArray) {
  bson_iter_t child;
  if (!bson_iter_recurse(&stored, &child)) return false;
  std::size_t index = 0;
  const std::size_t count = isArray ? edited.elements.size() : edited.members.size();
  while (bson_iter_next(&child)) {
    // The stored side has more children than the edited one; stopping here also keeps the index
    // below within bounds.
    if (index == count) return false;
    if (isArray) {
      if (!showsStoredValue(edited.elements[index], child)) return false;
    } else {
      const platform::JsonMember& member = edited.members[index];
      // The stored name is turned into its shown form first, so a name that is not UTF-8 can still
      // match what the user saw.
      if (member.name != shownText({bson_iter_key(&child), bson_iter_key_len(&child)}) ||
          !showsStoredValue(member.value, child)) {
        return false;
      }
    }
    ++index;
  }
  // Fails when the edited side has children left after the stored ones ran out.
  return index == count;
}

}  // namespace

bool sameJson(const JsonNode& a, const JsonNode& b, NumbersCompared numbers) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case JsonNode::Kind::kNumber:
      // 1.10 and 1.1 are the same by value but differ as typed.
      return numbers == NumbersCompared::kAsTyped ? a.text == b.text : sameNumber(a, b);
    case JsonNode::Kind::kString:
      return a.text == b.text;
    case JsonNode::Kind::kArray:
      if (a.elements.size() != b.elements.size()) return false;
      for (std::size_t i = 0; i < a.elements.size(); ++i) {
        if (!sameJson(a.elements[i], b.elements[i], numbers)) return false;
      }
      return true;
    case JsonNode::Kind::kObject:
      if (a.members.size() != b.members.size()) return false;
      for (std::size_t i = 0; i < a.members.size(); ++i) {
        if (a.members[i].name != b.members[i].name ||
            !sameJson(a.members[i].value, b.members[i].value, numbers)) {
          return false;
        }
      }
      return true;
    // Null, true and false hold nothing beyond their kind, which was compared above.
    default:
      return true;
  }
}

std::string shownText(std::string_view bytes) {
  // With NUL allowed libbson also takes the overlong "\xC0\x80" for it, which the writer shows
  // as two U+FFFD; text with a NUL takes the writer's own way.
  if (bson_utf8_validate(bytes.data(), bytes.size(), /*allow_null=*/false)) {
    return std::string(bytes);
  }
  // The writer's quoted literal is parsed back, which undoes its escapes and leaves the text as a
  // reader of the JSON gets it.
  std::string literal;
  platform::appendJsonString(literal, bytes);
  return nlohmann::json::parse(literal).get<std::string>();
}

JsonNode shownJsonOf(const bson_iter_t& stored) {
  // The writer takes a whole document, so the value is wrapped as the one member "v" and taken out
  // again after reading.
  platform::BsonDocument one(bson_new());
  std::string written;
  if (!platform::appendExactly(*one.get(), "v", stored) ||
      !platform::appendRelaxedJson(written, *one.get())) {
    JsonNode empty;
    empty.kind = JsonNode::Kind::kObject;
    return empty;
  }
  platform::JsonTreeReading read = platform::readJsonTree(written);
  return std::move(read.value->members.front().value);
}

bool showsStoredValue(const JsonNode& edited, const bson_iter_t& stored) {
  switch (bson_iter_type(&stored)) {
    case BSON_TYPE_DOCUMENT:
      return edited.isObject() && showsMembers(edited, stored, false);
    case BSON_TYPE_ARRAY:
      return edited.isArray() && showsMembers(edited, stored, true);
    case BSON_TYPE_UTF8: {
      std::uint32_t length = 0;
      const char* text = bson_iter_utf8(&stored, &length);
      return edited.isString() && edited.text == shownText({text, length});
    }
    case BSON_TYPE_INT32:
      // Digits are compared as text, so -0 does not count as a stored 0.
      return edited.isWholeNumberText() && edited.text == std::to_string(bson_iter_int32(&stored));
    case BSON_TYPE_INT64:
      return showsInt64(edited, bson_iter_int64(&stored));
    case BSON_TYPE_DOUBLE:
      return showsDouble(edited, bson_iter_double(&stored));
    case BSON_TYPE_BOOL:
      return edited.kind ==
             (bson_iter_bool(&stored) ? JsonNode::Kind::kTrue : JsonNode::Kind::kFalse);
    case BSON_TYPE_NULL:
      return edited.kind == JsonNode::Kind::kNull;
    default:
      // The other types are objects of extended JSON, as rare as they are small.
      return edited.isObject() && sameJson(edited, shownJsonOf(stored));
  }
}

}  // namespace zanfo::document_editor
