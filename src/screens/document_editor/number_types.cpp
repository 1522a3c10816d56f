#include "screens/document_editor/number_types.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "platform/extended_json_types.h"

namespace zanfo::document_editor {
namespace {

using Json = nlohmann::ordered_json;

enum class NumberType { kNone, kInt32, kInt64, kDouble, kDecimal128 };

bool fitsInt32(std::int64_t value) {
  return value >= std::numeric_limits<std::int32_t>::min() &&
         value <= std::numeric_limits<std::int32_t>::max();
}

// The type a value of the opened document has, as the application's writer shows it.
NumberType numberTypeOf(const Json& value) {
  if (value.is_number_float()) return NumberType::kDouble;
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    return fitsInt32(value.get<std::int64_t>()) ? NumberType::kInt32 : NumberType::kInt64;
  }
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    return number <= std::numeric_limits<std::int32_t>::max() ? NumberType::kInt32
                                                              : NumberType::kInt64;
  }
  if (!value.is_object() || value.size() != 1) return NumberType::kNone;
  const std::string& key = value.begin().key();
  if (key == "$numberInt") return NumberType::kInt32;
  if (key == "$numberLong") return NumberType::kInt64;
  if (key == "$numberDouble") return NumberType::kDouble;
  if (key == "$numberDecimal") return NumberType::kDecimal128;
  return NumberType::kNone;
}

// The whole number a plain JSON number stands for exactly, if it is one that fits 64 bits.
std::optional<std::int64_t> wholeNumberOf(const Json& number) {
  if (number.is_number_unsigned()) {
    const auto value = number.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
  }
  if (number.is_number_integer()) return number.get<std::int64_t>();
  const double value = number.get<double>();
  // -0.0 is no whole number: an integer type would lose its sign.
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (!std::isfinite(value) || std::trunc(value) != value || (std::signbit(value) && value == 0) ||
      value < -kTwoTo63 || value >= kTwoTo63) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(value);
}

Json numberLong(std::int64_t value) {
  // Beyond 32 bits a plain number reads back as an Int64 already, as the writer shows it.
  if (!fitsInt32(value)) return Json(value);
  return Json{{"$numberLong", std::to_string(value)}};
}

// `number` (a plain JSON number) written as a value of `type`, or nothing when that type cannot
// hold it exactly.
std::optional<Json> asType(const Json& number, NumberType type) {
  switch (type) {
    case NumberType::kInt32: {
      const std::optional<std::int64_t> whole = wholeNumberOf(number);
      if (!whole || !fitsInt32(*whole)) return std::nullopt;
      return Json(*whole);
    }
    case NumberType::kInt64: {
      const std::optional<std::int64_t> whole = wholeNumberOf(number);
      if (!whole) return std::nullopt;
      return numberLong(*whole);
    }
    case NumberType::kDouble: {
      if (number.is_number_float()) return std::nullopt;
      const std::optional<std::int64_t> whole = wholeNumberOf(number);
      // Up to 2^53 every whole number is a double exactly.
      constexpr std::int64_t kExactLimit = std::int64_t{1} << 53;
      if (!whole || *whole > kExactLimit || *whole < -kExactLimit) return std::nullopt;
      return Json(static_cast<double>(*whole));
    }
    case NumberType::kDecimal128:
      // The shortest text of the number: what the user typed, up to a double's 17 digits.
      return Json{{"$numberDecimal", number.dump()}};
    case NumberType::kNone:
      break;
  }
  return std::nullopt;
}

}  // namespace

bool keepNumberTypes(Json& edited, const Json& opened) {
  if (edited.is_number()) {
    std::optional<Json> kept = asType(edited, numberTypeOf(opened));
    // The kind of number counts: nlohmann's == holds 3 and 3.0 for equal.
    if (!kept || (kept->type() == edited.type() && *kept == edited)) return false;
    edited = std::move(*kept);
    return true;
  }
  bool changed = false;
  if (edited.is_array() && opened.is_array()) {
    for (std::size_t i = 0; i < edited.size() && i < opened.size(); ++i) {
      changed = keepNumberTypes(edited[i], opened[i]) || changed;
    }
    return changed;
  }
  if (!edited.is_object() || !opened.is_object()) return false;
  // The numbers of other typed values are part of their form, not numbers the user sees.
  const bool scoped = platform::isCodeWithScope(edited) && platform::isCodeWithScope(opened);
  if (!scoped && (platform::namesBsonType(edited) || platform::namesBsonType(opened))) {
    return false;
  }
  for (auto& [key, value] : edited.items()) {
    const auto before = opened.find(key);
    if (before != opened.end()) changed = keepNumberTypes(value, *before) || changed;
  }
  return changed;
}

}  // namespace zanfo::document_editor
