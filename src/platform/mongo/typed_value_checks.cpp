#include "platform/mongo/typed_value_checks.h"

#include <bson/bson.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/double_range.h"
#include "platform/mongo/civil_date.h"
#include "platform/mongo/typed_value_forms.h"
#include "platform/quoted_text.h"

namespace zanfo::platform {
namespace {

using Json = nlohmann::ordered_json;

// A timestamp's part that libbson would keep modulo 2^32.
std::optional<std::string> timestampPartProblem(const Json& timestamp, const char* part) {
  const auto value = timestamp.find(part);
  if (value == timestamp.end() || !value->is_number_unsigned()) return std::nullopt;
  if (value->get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max()) {
    return std::nullopt;
  }
  return "the timestamp's " + inQuotes(part) + " is " + value->dump() + ", beyond 4294967295";
}

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::optional<std::string> subtypeProblem(const Json* subtype) {
  if (subtype == nullptr || !subtype->is_string()) return std::nullopt;
  const std::string& text = subtype->get_ref<const std::string&>();
  if (!text.empty() && text.size() <= 2 && isHexDigit(text.front()) && isHexDigit(text.back())) {
    return std::nullopt;
  }
  return "the binary subtype " + inQuotes(text) + " is not one or two hexadecimal digits";
}

std::optional<std::string> optionsProblem(const Json* options) {
  if (options == nullptr || !options->is_string()) return std::nullopt;
  for (const char option : options->get_ref<const std::string&>()) {
    if (std::string_view("ilmsux").find(option) == std::string_view::npos) {
      return "the regular expression option " + inQuotes(std::string(1, option)) +
             " is none of i, l, m, s, u, x";
    }
  }
  return std::nullopt;
}

// A date written "YYYY-MM-DD[THH:MM[:SS...]]" with a field out of its range; libbson reads the
// fields as numbers and carries the excess into the next one. Other forms are libbson's to judge.
std::optional<std::string> dateProblem(const Json& date) {
  if (!date.is_string()) return std::nullopt;
  const std::string_view text = date.get_ref<const std::string&>();
  const std::optional<int> year = digitsAt(text, 0, 4);
  if (!year || text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  // An hour, minute or second that is not two digits is left to libbson.
  const auto atMost = [text](std::size_t at, int most) {
    return digitsAt(text, at, 2).value_or(0) <= most;
  };
  const int month = digitsAt(text, 5, 2).value_or(-1);
  const int day = digitsAt(text, 8, 2).value_or(-1);
  bool exists = month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(*year, month);
  if (exists && text.size() >= 16 && text[10] == 'T' && text[13] == ':') {
    exists = atMost(11, 23) && atMost(14, 59);
    if (exists && text.size() >= 19 && text[16] == ':') exists = atMost(17, 59);
  }
  if (exists) return std::nullopt;
  return "the date " + inQuotes(text) + " does not exist";
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// "-"?, digits, an optional fraction and an optional exponent, as JSON writes a number.
bool isDecimalNumberText(std::string_view text) {
  std::size_t at = text.starts_with('-') ? 1 : 0;
  const auto digits = [&text, &at] {
    const std::size_t from = at;
    while (at < text.size() && isDigit(text[at]))
      ++at;
    return at > from;
  };
  if (!digits()) return false;
  if (at < text.size() && text[at] == '.') {
    ++at;
    if (!digits()) return false;
  }
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (!digits()) return false;
  }
  return at == text.size();
}

// libbson reads a double's text with strtod and keeps whatever it read: "1.5x" as 1.5, "" and
// "0x" as 0, "1e-400" as 0.
std::optional<std::string> doubleTextProblem(const Json& object) {
  const Json& value = object.begin().value();
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  if (text == "Infinity" || text == "-Infinity" || text == "NaN") return std::nullopt;
  if (!isDecimalNumberText(text)) return typedValueForm(object);
  // Read as libbson reads it, whose strtod the extended JSON reader keeps to the "C" locale.
  const double number = readDouble(text);
  // Beyond a double's range libbson refuses the text itself.
  if (number != 0 || text.find_first_of("123456789") == std::string::npos ||
      !std::isfinite(number)) {
    return std::nullopt;
  }
  return inQuotes(text) + " cannot be stored exactly: a double holds it as 0";
}

// libbson stores a Decimal128 text it cannot read as NaN.
std::optional<std::string> decimalTextProblem(const Json& object) {
  const Json& value = object.begin().value();
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  bson_decimal128_t decimal;
  if (bson_decimal128_from_string_w_len(text.data(), static_cast<int>(text.size()), &decimal)) {
    return std::nullopt;
  }
  return typedValueForm(object);
}

const Json* memberOf(const Json& object, const char* name) {
  const auto member = object.find(name);
  return member != object.end() ? &*member : nullptr;
}

// libbson takes code and a DBPointer's collection as C strings, which end at a NUL.
std::optional<std::string> nulProblem(const Json* text, const char* what) {
  if (text == nullptr || !text->is_string() ||
      text->get_ref<const std::string&>().find('\0') == std::string::npos) {
    return std::nullopt;
  }
  return std::string(what) + " holds a NUL character";
}

}  // namespace

std::optional<std::string> typedValueProblem(const Json& object) {
  if (!object.is_object() || object.empty()) return std::nullopt;
  const std::string& type = object.begin().key();
  const Json& value = object.begin().value();
  if (type == "$timestamp" && value.is_object()) {
    if (auto problem = timestampPartProblem(value, "t")) return problem;
    return timestampPartProblem(value, "i");
  }
  if (type == "$binary") {
    // {"$binary": {"base64": ..., "subType": ...}}, or the older {"$binary": ..., "$type": ...}.
    return value.is_object() ? subtypeProblem(memberOf(value, "subType"))
                             : subtypeProblem(memberOf(object, "$type"));
  }
  if (type == "$regularExpression" && value.is_object()) {
    return optionsProblem(memberOf(value, "options"));
  }
  if (type == "$type" && object.contains("$binary")) return subtypeProblem(&value);
  if (type == "$regex") return optionsProblem(memberOf(object, "$options"));
  if (type == "$options") return optionsProblem(&value);
  if (type == "$date") {
    // libbson reads a count of milliseconds beyond 64 bits modulo 2^64.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return typedValueForm(object);
    }
    return dateProblem(value);
  }
  if (type == "$numberDouble") return doubleTextProblem(object);
  if (type == "$numberDecimal") return decimalTextProblem(object);
  if (type == "$code" || type == "$scope") return nulProblem(memberOf(object, "$code"), "its code");
  if (type == "$dbPointer" && value.is_object()) {
    return nulProblem(memberOf(value, "$ref"), "the DBPointer's collection");
  }
  return std::nullopt;
}

}  // namespace zanfo::platform
