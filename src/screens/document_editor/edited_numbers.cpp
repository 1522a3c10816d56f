/*
 * Turns the text of a typed number into a BSON value, or into a message that says why it cannot be
 * stored. The text is parsed into an exact Decimal, which is tried as a 64-bit integer and, where
 * a double is wanted, compared with what that double reads back as. The type that stood at the
 * place picks the route, and Decimal128 skips this parsing. An empty optional means the value was
 * appended.
 */
#include "screens/document_editor/edited_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/double_range.h"
#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_integers.h"

namespace zanfo::document_editor {
namespace {

// A JSON number's exact value: digits × 10^exponent, the digits without leading or trailing
// zeros (none for zero).
struct Decimal {
  bool negative = false;
  std::string digits;
  std::int64_t exponent = 0;

  // Comparing members compares values only because decimalOf strips the zeros at both ends. The
  // sign counts too, so -0 and 0 differ.
  bool operator==(const Decimal&) const = default;
  bool isWhole() const { return digits.empty() || exponent >= 0; }
};

// Reads a number written as JSON writes them (or as std::to_chars does: "1e+16").
Decimal decimalOf(std::string_view text) {
  Decimal decimal;
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    decimal.negative = true;
    ++i;
  }
  std::int64_t fractionDigits = 0;
  bool inFraction = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      inFraction = true;
      continue;
    }
    // A zero after the point counts even when it is dropped as a leading one: 0.05 leaves the
    // digit 5 and two fraction digits, so its exponent is -2.
    if (inFraction) ++fractionDigits;
    if (!decimal.digits.empty() || text[i] != '0') decimal.digits.push_back(text[i]);
  }
  std::int64_t exponent = 0;
  if (i < text.size()) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    // Far beyond any number's reach, an exponent only says "huge" or "tiny".
    constexpr std::int64_t kCap = 1'000'000'000;
    // Capping at each step keeps the product near 10^10, so a long exponent cannot overflow.
    for (; i < text.size(); ++i)
      exponent = std::min(kCap, exponent * 10 + (text[i] - '0'));
    if (negativeExponent) exponent = -exponent;
  }
  decimal.exponent = exponent - fractionDigits;
  while (!decimal.digits.empty() && decimal.digits.back() == '0') {
    decimal.digits.pop_back();
    ++decimal.exponent;
  }
  // Zero gets one exponent, so 0, 0.00 and 0e5 compare equal.
  if (decimal.digits.empty()) decimal.exponent = 0;
  return decimal;
}

// The whole number a decimal stands for, when it is one that fits 64 bits.
std::optional<std::int64_t> int64Of(const Decimal& decimal) {
  if (!decimal.isWhole()) return std::nullopt;
  // The sign of -0 is lost here, so appendEditedNumber checks for it separately.
  if (decimal.digits.empty()) return 0;
  constexpr std::int64_t kMostDigits = 19;
  // Checked before the zeros are written out, or 1e1000000000 would build a string of a billion
  // characters. Nineteen digits also fit an unsigned 64-bit integer, so the parse below cannot
  // overflow.
  if (static_cast<std::int64_t>(decimal.digits.size()) + decimal.exponent > kMostDigits) {
    return std::nullopt;
  }
  std::uint64_t magnitude = 0;
  const std::string whole =
      decimal.digits + std::string(static_cast<std::size_t>(decimal.exponent), '0');
  const auto [end, error] = std::from_chars(whole.data(), whole.data() + whole.size(), magnitude);
  if (error != std::errc{} || end != whole.data() + whole.size()) return std::nullopt;
  constexpr auto kTop = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (decimal.negative) {
    // 2^63 is the magnitude of the least Int64 but one more than the greatest, so it is answered
    // directly rather than negated, which would overflow.
    if (magnitude > kTop + 1) return std::nullopt;
    return magnitude == kTop + 1 ? std::numeric_limits<std::int64_t>::min()
                                 : -static_cast<std::int64_t>(magnitude);
  }
  if (magnitude > kTop) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

// The shortest text that reads back as the double, as a person reads it.
std::string shortestText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// False when libbson could not append the value; appended then turns that into the message.
bool appendInteger(bson_t& out, std::string_view key, std::int64_t value, bool asInt64) {
  const int length = static_cast<int>(key.size());
  if (!asInt64 && platform::fitsInt32(value)) {
    return bson_append_int32(&out, key.data(), length, static_cast<std::int32_t>(value));
  }
  return bson_append_int64(&out, key.data(), length, value);
}

bool appendDouble(bson_t& out, std::string_view key, double value) {
  return bson_append_double(&out, key.data(), static_cast<int>(key.size()), value);
}

std::optional<std::string> appended(bool ok) {
  if (ok) return std::nullopt;
  return std::string(platform::kDocumentTooLarge);
}

std::optional<std::string> appendDecimal128(bson_t& out, std::string_view key,
                                            std::string_view typed) {
  bson_decimal128_t value;
  if (!bson_decimal128_from_string_w_len(typed.data(), static_cast<int>(typed.size()), &value)) {
    return std::string(typed) +
           " cannot be stored as a Decimal128, which holds 34 digits and exponents from -6176 "
           "to 6111";
  }
  return appended(bson_append_decimal128(&out, key.data(), static_cast<int>(key.size()), &value));
}

// The typed number as a double, when the double reads back as it; else why not.
std::optional<std::string> appendExactDouble(bson_t& out, std::string_view key,
                                             std::string_view typed, const Decimal& decimal,
                                             std::string_view whyDouble) {
  const double value = platform::readDouble(typed);
  // Tested before the text is made: std::to_chars writes an infinity as inf, and decimalOf would
  // take its letters for digits.
  if (!std::isfinite(value)) return platform::beyondDoubleReason(typed);
  const std::string held = shortestText(value);
  // Values are compared, not spellings: 1.50 matches the held 1.5, while 0.10000000000000001 is
  // held as 0.1 and fails.
  if (decimalOf(held) != decimal) {
    return std::string(typed) + " cannot be stored exactly: " + std::string(whyDouble) +
           ", and a double holds it as " + held;
  }
  return appended(appendDouble(out, key, value));
}

}  // namespace

std::optional<std::string> appendEditedNumber(bson_t& out, std::string_view key,
                                              std::string_view typed, bson_type_t openedType) {
  if (openedType == BSON_TYPE_DECIMAL128) return appendDecimal128(out, key, typed);
  const Decimal decimal = decimalOf(typed);
  // Judges the spelling, not the value: 9.0 and 1e3 are whole numbers but not whole text.
  const bool wholeText = typed.find_first_of(".eE") == std::string_view::npos;
  const std::optional<std::int64_t> whole = int64Of(decimal);
  if (openedType == BSON_TYPE_DOUBLE) {
    // Up to 2^53 every whole number is a double exactly; beyond, an Int64 keeps its digits.
    constexpr std::int64_t kExactLimit = std::int64_t{1} << 53;
    if (wholeText && whole && (*whole > kExactLimit || *whole < -kExactLimit)) {
      return appended(appendInteger(out, key, *whole, /*asInt64=*/true));
    }
    // Whole text beyond 64 bits also comes here: a 1 followed by 23 zeros passes, since the double
    // reads back as 1e+23.
    return appendExactDouble(out, key, typed, decimal, "the value here is a double");
  }
  const bool asInt64 = openedType == BSON_TYPE_INT64;
  // No integer holds the sign of -0, -0.0 or -0e5: each is the double -0.0, at an integer's place
  // too, as a number with a fraction is.
  const bool negativeZero = decimal.negative && decimal.digits.empty();
  if (wholeText && !negativeZero) {
    if (!whole) return platform::beyondInt64Reason(typed);
    return appended(appendInteger(out, key, *whole, asInt64));
  }
  // A place that held no number is left out, so a new 9.0 is stored as a double.
  const bool integerPlace = openedType == BSON_TYPE_INT32 || asInt64;
  if (integerPlace && whole && !negativeZero) {
    // 9.0 is the integer 9; 9007199254740993.0 would come through a double as ...992.
    const double value = platform::readDouble(typed);
    constexpr double kTwoTo63 = 9223372036854775808.0;
    // The range test comes first because casting a double outside Int64 is undefined.
    // 9223372036854775807.0 reads as 2^63, fails the test, and is then refused as a double too.
    if (value < kTwoTo63 && value >= -kTwoTo63 && static_cast<std::int64_t>(value) == *whole) {
      return appended(appendInteger(out, key, *whole, asInt64));
    }
  }
  return appendExactDouble(out, key, typed, decimal,
                           "a number with a fraction or an exponent is a double");
}

bson_type_t numericTypeAt(const bson_iter_t* stored) {
  if (stored == nullptr) return BSON_TYPE_EOD;
  switch (const bson_type_t type = bson_iter_type(stored)) {
    case BSON_TYPE_INT32:
    case BSON_TYPE_INT64:
    case BSON_TYPE_DOUBLE:
    case BSON_TYPE_DECIMAL128:
      return type;
    default:
      return BSON_TYPE_EOD;
  }
}

bson_type_t numberTypeOfNewElements(const bson_iter_t& elements) {
  bson_type_t only = BSON_TYPE_EOD;
  bool first = true;
  // A copy, so the caller's iterator stays put. It must stand before the first element, since
  // bson_iter_next moves on before anything is read.
  bson_iter_t element = elements;
  while (bson_iter_next(&element)) {
    const bson_type_t type = numericTypeAt(&element);
    // The first element has nothing to match; without the flag it would be compared with the
    // initial BSON_TYPE_EOD and end the search.
    if (type == BSON_TYPE_EOD || (!first && type != only)) return BSON_TYPE_EOD;
    only = type;
    first = false;
  }
  return only;
}

}  // namespace zanfo::document_editor
