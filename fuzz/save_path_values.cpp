/*
 * Compares what was typed with what is stored by taking both to the same form. A stored value goes
 * through shownJson, which writes it as JSON and reads it back as a tree, and meansTyped then
 * walks that tree beside the typed one. Plain numbers are compared as exact decimals, and values
 * that name a BSON type are written by writeJson, read as extended JSON and compared as BSON.
 * valueBytes stands apart from this and serves comparisons of the stored bytes themselves.
 */
#include "save_path_values.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <variant>

#include "bson_compare.h"
#include "platform/extended_json_types.h"
#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"
#include "platform/mongo/json_text.h"
#include "screens/document_editor/shown_value.h"

namespace zanfo::fuzzing {
namespace {

using platform::isCodeWithScope;
using platform::JsonNode;
using platform::namesBsonType;

// A number's exact value: digits × 10^exponent, without leading or trailing zeros.
struct Decimal {
  // Comparing field by field works only in this normal form, where one value has one spelling: 100
  // is "1" with exponent 2. Zero has no digits and exponent 0, and its sign is ignored.
  bool negative = false;
  std::string digits;
  std::int64_t exponent = 0;

  bool sameValue(const Decimal& other) const {
    return digits == other.digits && exponent == other.exponent &&
           (digits.empty() || negative == other.negative);
  }
};

// Reads a JSON number or a Decimal128's text ("1.10", "-1.2E+6000"); none for "NaN" and others.
// The save path's own reader of edited numbers is what this target checks, so the oracle keeps a
// reader of its own: sharing one would let a fault in it agree with itself.
std::optional<Decimal> decimalOf(std::string_view text) {
  Decimal decimal;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) decimal.negative = text[i++] == '-';
  std::int64_t fractionDigits = 0;
  bool inFraction = false;
  bool anyDigit = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    // A second point is not taken here and fails the digit check below, as do the letters of "NaN"
    // and "Infinity".
    if (text[i] == '.' && !inFraction) {
      inFraction = true;
      continue;
    }
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    anyDigit = true;
    if (inFraction) ++fractionDigits;
    // Leading zeros are dropped but still counted as fraction digits: "0.05" keeps "5" and gets
    // exponent -2.
    if (!decimal.digits.empty() || text[i] != '0') decimal.digits.push_back(text[i]);
  }
  // Rejects an empty text, a lone sign and a lone point, which would otherwise read as zero.
  if (!anyDigit) return std::nullopt;
  std::int64_t exponent = 0;
  if (i < text.size()) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    for (; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      // Capped at every digit, so that a long exponent cannot overflow the sum.
      exponent = std::min<std::int64_t>(1'000'000'000, exponent * 10 + (text[i] - '0'));
    }
    if (negativeExponent) exponent = -exponent;
  }
  // The digits are taken as a whole number, so the exponent makes up for the point: "1.10" is 110
  // with exponent -2, then 11 with -1 once the zero is stripped; "-1.2E+6000" is 12 with 5999.
  decimal.exponent = exponent - fractionDigits;
  while (!decimal.digits.empty() && decimal.digits.back() == '0') {
    decimal.digits.pop_back();
    ++decimal.exponent;
  }
  if (decimal.digits.empty()) decimal.exponent = 0;
  return decimal;
}

// The digits of a shown number: a plain number, or a wrapper that carries them as text.
std::optional<std::string> numberTextOf(const JsonNode& shown) {
  // The text as written, not a double, so that digits a double cannot hold still count.
  if (shown.isNumber()) return shown.text;
  if (!shown.isObject() || shown.members.size() != 1 || !shown.members[0].value.isString()) {
    return std::nullopt;
  }
  const std::string& name = shown.members[0].name;
  if (name == "$numberLong" || name == "$numberDecimal" || name == "$numberInt" ||
      name == "$numberDouble") {
    return shown.members[0].value.text;
  }
  return std::nullopt;
}

// The value as the extended JSON reader reads it, as the only member of a document.
std::optional<platform::BsonBytes> readValue(const JsonNode& value) {
  // The reader takes an object, so the value is wrapped as "v", the name sameReadValue looks up.
  std::string text = "{\"v\":";
  writeJson(text, value);
  text += '}';
  platform::JsonObjectParse read = platform::parseJsonObject(text);
  const auto* document = std::get_if<platform::BsonDocument>(&read);
  if (document == nullptr) return std::nullopt;
  return platform::bytesOf(*document->get());
}

// False also when either side does not read, even if both are written alike.
bool sameReadValue(const JsonNode& a, const JsonNode& b) {
  const std::optional<platform::BsonBytes> readA = readValue(a);
  const std::optional<platform::BsonBytes> readB = readValue(b);
  bson_t viewA;
  bson_t viewB;
  bson_iter_t valueA;
  bson_iter_t valueB;
  return readA && readB && platform::viewBson(*readA, viewA) && platform::viewBson(*readB, viewB) &&
         bson_iter_init_find(&valueA, &viewA, "v") && bson_iter_init_find(&valueB, &viewB, "v") &&
         testsupport::detail::sameValue(valueA, valueB);
}

bool meansTypedShown(const JsonNode& typed, const JsonNode& shown) {
  // Only the value counts, not the stored type: a typed 5 matches a shown {"$numberLong":"5"}, and
  // 1.0 matches 1. A stored NaN has no decimal and matches no typed number.
  if (typed.isNumber()) {
    const std::optional<std::string> text = numberTextOf(shown);
    const std::optional<Decimal> want = decimalOf(typed.text);
    const std::optional<Decimal> got = text ? decimalOf(*text) : std::nullopt;
    return want && got && want->sameValue(*got);
  }
  // Asked before namesBsonType, so that the scope comes back through this function and its numbers
  // are compared by value like those of any other object.
  if (isCodeWithScope(typed)) {
    return isCodeWithScope(shown) && typed.find("$code")->text == shown.find("$code")->text &&
           meansTypedShown(*typed.find("$scope"), *shown.find("$scope"));
  }
  if (namesBsonType(typed)) return sameReadValue(typed, shown);
  if (typed.kind != shown.kind) return false;
  if (typed.isObject()) {
    // Equal sizes make the shared index below valid. Members are compared in order, so the same
    // members in another order do not match.
    if (typed.members.size() != shown.members.size()) return false;
    for (std::size_t i = 0; i < typed.members.size(); ++i) {
      if (typed.members[i].name != shown.members[i].name ||
          !meansTypedShown(typed.members[i].value, shown.members[i].value)) {
        return false;
      }
    }
    return true;
  }
  if (typed.isArray()) {
    if (typed.elements.size() != shown.elements.size()) return false;
    for (std::size_t i = 0; i < typed.elements.size(); ++i) {
      if (!meansTypedShown(typed.elements[i], shown.elements[i])) return false;
    }
    return true;
  }
  // Strings, null, true and false are what is left by now.
  return document_editor::sameJson(typed, shown);
}

}  // namespace

std::optional<JsonNode> shownJson(const bson_iter_t& value) {
  platform::BsonDocument one(bson_new());
  std::string written;
  // The writer takes whole documents, so the value is put alone into one and taken out of the tree
  // again below.
  if (!platform::appendExactly(*one.get(), "v", value) ||
      !platform::appendRelaxedJson(written, *one.get())) {
    return std::nullopt;
  }
  platform::JsonTreeReading read = platform::readJsonTree(written);
  if (!read.value || read.value->members.size() != 1) return std::nullopt;
  return std::move(read.value->members.front().value);
}

void writeJson(std::string& out, const JsonNode& node) {
  switch (node.kind) {
    case JsonNode::Kind::kNull:
      out += "null";
      return;
    case JsonNode::Kind::kFalse:
      out += "false";
      return;
    case JsonNode::Kind::kTrue:
      out += "true";
      return;
    case JsonNode::Kind::kNumber:
      // The number's own text is written, so 1.10 stays 1.10 and no digit is lost to a double.
      out += node.text;
      return;
    case JsonNode::Kind::kString:
      platform::appendJsonString(out, node.text);
      return;
    case JsonNode::Kind::kArray:
      out += '[';
      for (std::size_t i = 0; i < node.elements.size(); ++i) {
        if (i > 0) out += ',';
        writeJson(out, node.elements[i]);
      }
      out += ']';
      return;
    case JsonNode::Kind::kObject:
      out += '{';
      for (std::size_t i = 0; i < node.members.size(); ++i) {
        if (i > 0) out += ',';
        platform::appendJsonString(out, node.members[i].name);
        out += ':';
        writeJson(out, node.members[i].value);
      }
      out += '}';
      return;
  }
}

std::string valueBytes(const bson_iter_t& value) {
  // The type goes first because different types can share a payload: an int64 of 1 and a date of 1
  // ms hold the same eight bytes.
  std::string bytes(1, static_cast<char>(bson_iter_type(&value)));
  bytes.append(reinterpret_cast<const char*>(value.raw + value.d1), value.next_off - value.d1);
  return bytes;
}

bool meansTyped(const JsonNode& typed, const bson_iter_t& stored) {
  const std::optional<JsonNode> shown = shownJson(stored);
  return shown && meansTypedShown(typed, *shown);
}

}  // namespace zanfo::fuzzing
