/*
 * Works out which stored bytes are acceptable for a typed number at a given place, and tests a
 * stored value against them. Typed text is first read into an exact decimal without surplus zeros,
 * so numbers are compared by value and not by spelling. The place then decides which encoding is
 * expected: Int32, Int64, Double or Decimal128, each built as a type byte followed by the value's
 * bytes. The test builds the same form from a BSON iterator, so acceptance is plain equality of
 * strings, with one looser comparison by value for long Decimal128 numbers.
 */
#include "save_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace zanfo::fuzzing {
namespace {

using Wide = unsigned __int128;

// The exponent is stored with this added: -6176 is stored as 0 and 6111 as 12287.
constexpr std::int64_t kDecimalBias = 6176;
constexpr std::int64_t kLowestDecimalExponent = -6176;
constexpr std::int64_t kHighestDecimalExponent = 6111;
constexpr std::size_t kDecimalDigits = 34;

std::string bytesOf(bson_type_t type, const void* value, std::size_t size) {
  std::string bytes(1, static_cast<char>(type));
  bytes.append(static_cast<const char*>(value), size);
  return bytes;
}

std::string int32Bytes(std::int32_t value) {
  const std::int32_t little = BSON_UINT32_TO_LE(value);
  return bytesOf(BSON_TYPE_INT32, &little, sizeof little);
}

std::string int64Bytes(std::int64_t value) {
  const std::int64_t little = BSON_UINT64_TO_LE(value);
  return bytesOf(BSON_TYPE_INT64, &little, sizeof little);
}

std::string doubleBytes(double value) {
  return bytesOf(BSON_TYPE_DOUBLE, &value, sizeof value);  // this machine is little-endian
}

// The coefficient must be below 10^34, which fits in 113 bits: 64 in the low word and 49 in the
// high one, under the exponent. For 1.10 the coefficient is 110 and the exponent -2, stored as
// 6174.
std::string decimal128Bytes(bool negative, Wide coefficient, std::int64_t exponent) {
  const std::uint64_t low = static_cast<std::uint64_t>(coefficient);
  const std::uint64_t high = (negative ? std::uint64_t{1} << 63 : 0) |
                             (static_cast<std::uint64_t>(exponent + kDecimalBias) << 49) |
                             static_cast<std::uint64_t>(coefficient >> 64);
  char value[16];
  std::memcpy(value, &low, 8);
  std::memcpy(value + 8, &high, 8);
  return bytesOf(BSON_TYPE_DECIMAL128, value, sizeof value);
}

// The whole number a decimal stands for, when it fits 64 bits.
std::optional<std::int64_t> int64Of(const Decimal& decimal) {
  // Zero has no digits. A negative zero also gives 0 here, so outcomesOf looks for its sign before
  // it uses the result.
  if (decimal.digits.empty()) return 0;
  // Trailing zeros are gone by now, so a negative exponent means a real fraction: 2.0 is 2 with
  // exponent 0, while 2.5 is 25 with exponent -1.
  if (decimal.exponent < 0) return std::nullopt;
  // The largest Int64 has 19 digits. This also bounds the loops below, as the exponent may be as
  // large as a billion, and keeps the 128-bit product from overflowing.
  if (static_cast<std::int64_t>(decimal.digits.size()) + decimal.exponent > 19) return std::nullopt;
  Wide magnitude = 0;
  for (const char digit : decimal.digits)
    magnitude = magnitude * 10 + static_cast<unsigned>(digit - '0');
  for (std::int64_t i = 0; i < decimal.exponent; ++i)
    magnitude *= 10;
  const Wide top = static_cast<Wide>(INT64_MAX);
  if (magnitude > top + (decimal.negative ? 1 : 0)) return std::nullopt;
  // Negated in 128 bits, because a magnitude of 2^63 has no positive Int64.
  if (decimal.negative) return static_cast<std::int64_t>(-static_cast<__int128>(magnitude));
  return static_cast<std::int64_t>(magnitude);
}

bool fitsInt32(std::int64_t value) {
  return value >= INT32_MIN && value <= INT32_MAX;
}

// Judges the spelling and not the value: 2.0 and 1e3 are whole numbers but not whole texts.
bool isWholeText(std::string_view typed) {
  return typed.find_first_of(".eE") == std::string_view::npos;
}

// The typed number as the double whose shortest text has its value, if there is one.
std::optional<double> exactDouble(std::string_view typed, const Decimal& value) {
  const double held = std::strtod(std::string(typed).c_str(), nullptr);
  // A number too large for a double reads as infinity. One too small reads as zero and is turned
  // away by the comparison below.
  if (!std::isfinite(held)) return std::nullopt;
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, held);
  const std::optional<Decimal> shortest = decimalOf(std::string_view(text, written.ptr));
  // 0.1 passes. 0.10000000000000001 reads as the same double, whose shortest text is 0.1, so it
  // has no exact double.
  if (!shortest || *shortest != value) return std::nullopt;
  return held;
}

// The digits as typed, leading zeros aside but trailing ones kept, and their exponent: what a
// Decimal128 keeps.
struct Coefficient {
  std::string digits;
  std::int64_t exponent = 0;
};

// Checks no characters, so the text must have been accepted by decimalOf first. 1.10 gives the
// digits 110 and exponent -2, where decimalOf gives 11 and -1.
Coefficient coefficientOf(std::string_view typed) {
  Coefficient coefficient;
  std::int64_t fractionDigits = 0;
  bool inFraction = false;
  std::size_t i = typed.starts_with('-') ? 1 : 0;
  for (; i < typed.size() && typed[i] != 'e' && typed[i] != 'E'; ++i) {
    if (typed[i] == '.') {
      inFraction = true;
      continue;
    }
    if (inFraction) ++fractionDigits;
    // Leading zeros are dropped but still counted as fraction digits: 0.05 gives the digit 5 and
    // exponent -2.
    if (!coefficient.digits.empty() || typed[i] != '0') coefficient.digits.push_back(typed[i]);
  }
  std::int64_t exponent = 0;
  bool negativeExponent = false;
  if (i < typed.size()) {
    ++i;
    if (i < typed.size() && (typed[i] == '+' || typed[i] == '-'))
      negativeExponent = typed[i++] == '-';
    for (; i < typed.size(); ++i)
      exponent = std::min<std::int64_t>(1'000'000'000, exponent * 10 + (typed[i] - '0'));
  }
  // 1.5e3 has one fraction digit, so it becomes 15 with exponent 3 - 1 = 2.
  coefficient.exponent = (negativeExponent ? -exponent : exponent) - fractionDigits;
  return coefficient;
}

}  // namespace

std::optional<Decimal> decimalOf(std::string_view text) {
  Decimal decimal;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) decimal.negative = text[i++] == '-';
  std::int64_t fractionDigits = 0;
  bool inFraction = false;
  bool anyDigit = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    // A second point is not taken here and fails the digit check below.
    if (text[i] == '.' && !inFraction) {
      inFraction = true;
      continue;
    }
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    // Tells a zero, which leaves no digits behind, from a text such as "-" that has none.
    anyDigit = true;
    if (inFraction) ++fractionDigits;
    if (!decimal.digits.empty() || text[i] != '0') decimal.digits.push_back(text[i]);
  }
  if (!anyDigit) return std::nullopt;
  std::int64_t exponent = 0;
  if (i < text.size()) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    for (; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      // The cap keeps a long exponent from overflowing; a billion is far beyond the range of a
      // double or a Decimal128.
      exponent = std::min<std::int64_t>(1'000'000'000, exponent * 10 + (text[i] - '0'));
    }
    if (negativeExponent) exponent = -exponent;
  }
  decimal.exponent = exponent - fractionDigits;
  // 1.200 arrives as 1200 with exponent -3 and leaves as 12 with exponent -1, so equal values
  // compare equal.
  while (!decimal.digits.empty() && decimal.digits.back() == '0') {
    decimal.digits.pop_back();
    ++decimal.exponent;
  }
  // Zeros of the same sign must be equal however they were written, 0.00 and 0e5 alike.
  if (decimal.digits.empty()) decimal.exponent = 0;
  return decimal;
}

std::optional<Decimal> decimalOf(const bson_decimal128_t& value) {
  // The five bits after the sign: 0x1e marks an infinity and 0x1f a NaN.
  const auto combination = static_cast<unsigned>((value.high >> 58) & 0x1f);
  if (combination >= 0x1e) return std::nullopt;
  Decimal decimal;
  decimal.negative = (value.high >> 63) != 0;
  // Beginning with 11, the combination field implies a significand beyond 10^34 - 1: zero.
  if ((combination >> 3) == 3) return decimal;
  const Wide coefficient =
      (static_cast<Wide>(value.high & ((std::uint64_t{1} << 49) - 1)) << 64) | value.low;
  Wide largest = 1;
  for (std::size_t i = 0; i < kDecimalDigits; ++i)
    largest *= 10;
  if (coefficient == 0 || coefficient >= largest) return decimal;
  std::string digits;
  for (Wide rest = coefficient; rest > 0; rest /= 10)
    digits.push_back(static_cast<char>('0' + static_cast<unsigned>(rest % 10)));
  std::reverse(digits.begin(), digits.end());
  // Going through the text reader strips trailing zeros, so a stored 1.10 and 1.1 give the same
  // Decimal. The digits carry no sign, so it is put back afterwards.
  std::optional<Decimal> read = decimalOf(
      digits + "E" +
      std::to_string(static_cast<std::int64_t>((value.high >> 49) & 0x3fff) - kDecimalBias));
  if (read) read->negative = decimal.negative;
  return read;
}

NumberPlace numberPlaceOf(bson_type_t storedType) {
  switch (storedType) {
    case BSON_TYPE_INT32:
      return NumberPlace::kInt32;
    case BSON_TYPE_INT64:
      return NumberPlace::kInt64;
    case BSON_TYPE_DOUBLE:
      return NumberPlace::kDouble;
    case BSON_TYPE_DECIMAL128:
      return NumberPlace::kDecimal128;
    default:
      return NumberPlace::kNone;
  }
}

bool NumberOutcomes::allows(const bson_iter_t& stored) const {
  std::string bytes(1, static_cast<char>(bson_iter_type(&stored)));
  // Takes the value's bytes straight from the document, from its first data byte to the next
  // element.
  bytes.append(reinterpret_cast<const char*>(stored.raw + stored.d1), stored.next_off - stored.d1);
  if (std::find(values.begin(), values.end(), bytes) != values.end()) return true;
  if (!anyDecimal128Of || !BSON_ITER_HOLDS_DECIMAL128(&stored)) return false;
  bson_decimal128_t value;
  bson_iter_decimal128(&stored, &value);
  // Compares values, so any exponent will do as long as the number is the same.
  return decimalOf(value) == anyDecimal128Of;
}

NumberOutcomes outcomesOf(std::string_view typed, NumberPlace place) {
  NumberOutcomes outcomes;
  const std::optional<Decimal> value = decimalOf(typed);
  if (!value) {
    outcomes.refusable = true;
    return outcomes;
  }
  const bool negativeZero = value->negative && value->digits.empty();
  const std::optional<std::int64_t> whole = int64Of(*value);
  // Int64 is used where it is asked for or where 32 bits are too few.
  const auto integer = [&](std::int64_t number, bool asInt64) {
    outcomes.values.push_back(!asInt64 && fitsInt32(number)
                                  ? int32Bytes(static_cast<std::int32_t>(number))
                                  : int64Bytes(number));
  };
  const auto asDouble = [&] {
    if (const std::optional<double> held = exactDouble(typed, *value)) {
      outcomes.values.push_back(doubleBytes(*held));
    } else {
      outcomes.refusable = true;
    }
  };
  switch (place) {
    case NumberPlace::kDecimal128: {
      const Coefficient coefficient = coefficientOf(typed);
      // Within these limits one encoding is right, zeros and exponent included: 1.10 may not be
      // stored as 1.1.
      if (coefficient.digits.size() <= kDecimalDigits &&
          coefficient.exponent >= kLowestDecimalExponent &&
          coefficient.exponent <= kHighestDecimalExponent) {
        Wide number = 0;
        for (const char digit : coefficient.digits)
          number = number * 10 + static_cast<unsigned>(digit - '0');
        outcomes.values.push_back(decimal128Bytes(value->negative, number, coefficient.exponent));
      } else {
        // A 1 followed by 34 zeros has 35 digits and does not fit as typed, but 1E+34 holds the
        // same value. Either that or a refusal is accepted.
        outcomes.anyDecimal128Of = value;
        outcomes.refusable = true;
      }
      return outcomes;
    }
    case NumberPlace::kInt32:
    case NumberPlace::kInt64: {
      const bool asInt64 = place == NumberPlace::kInt64;
      if (negativeZero) {  // no integer keeps the sign
        outcomes.values.push_back(doubleBytes(-0.0));
        return outcomes;
      }
      if (isWholeText(typed)) {
        if (whole) {
          integer(*whole, asInt64);
        } else {
          outcomes.refusable = true;
        }
        return outcomes;
      }
      const double held = std::strtod(std::string(typed).c_str(), nullptr);
      constexpr double kTwoTo63 = 9223372036854775808.0;
      // The range is tested before the cast, which is undefined for a double outside Int64. 2.0
      // passes; 9007199254740993.0 rounds to a double ending in 2, fails the comparison and goes
      // on to the double rule.
      if (whole && held >= -kTwoTo63 && held < kTwoTo63 &&
          static_cast<std::int64_t>(held) == *whole) {
        integer(*whole, asInt64);
        return outcomes;
      }
      asDouble();
      return outcomes;
    }
    case NumberPlace::kDouble: {
      constexpr std::int64_t kExactLimit = std::int64_t{1} << 53;
      // 9007199254740992 stays a double and 9007199254740993 becomes an Int64. A whole number
      // beyond 64 bits goes on to asDouble, so 1 followed by 20 zeros can still be stored.
      if (isWholeText(typed) && whole && (*whole > kExactLimit || *whole < -kExactLimit)) {
        integer(*whole, true);
        return outcomes;
      }
      asDouble();
      return outcomes;
    }
    case NumberPlace::kNone:
      if (negativeZero) {
        outcomes.values.push_back(doubleBytes(-0.0));
        return outcomes;
      }
      // Unlike at a Double place, a whole text beyond 64 bits is refused here and not tried as a
      // double.
      if (isWholeText(typed)) {
        if (whole) {
          integer(*whole, false);
        } else {
          outcomes.refusable = true;
        }
        return outcomes;
      }
      asDouble();
      return outcomes;
  }
  return outcomes;
}

}  // namespace zanfo::fuzzing
