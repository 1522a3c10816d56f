/*
 * Maps each Decimal128 bit pattern to a single pattern for the value it stands for. The
 * combination bits are tested from the most special case down, NaN, infinity, then the large form,
 * so that the plain form is what remains for the significand check.
 */
#include "platform/mongo/decimal128_value.h"

#include <algorithm>
#include <cstdint>

namespace zanfo::platform {
namespace {

constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
constexpr std::uint64_t kNaN = 0x7c00000000000000u;
constexpr std::uint64_t kInfinity = 0x7800000000000000u;
constexpr std::int64_t kBias = 6176;
// The largest stored exponent, 6111 + 6176 = 12287.
constexpr std::int64_t kMostBiasedExponent = 6111 + kBias;
// 10^34 - 1 = 0x0001ed09bead87c0'378d8e63ffffffff: the largest significand.
constexpr std::uint64_t kMostSignificandHigh = 0x0001ed09bead87c0u;
constexpr std::uint64_t kMostSignificandLow = 0x378d8e63ffffffffu;

// The clamp keeps the exponent clear of the combination bits: 12288 shifted by 49 would set bits
// 61 and 62, which mark the other form.
bson_decimal128_t zeroOf(std::uint64_t sign, std::int64_t biasedExponent) {
  const auto exponent =
      static_cast<std::uint64_t>(std::clamp<std::int64_t>(biasedExponent, 0, kMostBiasedExponent));
  bson_decimal128_t zero;
  zero.high = sign | (exponent << 49);
  zero.low = 0;
  return zero;
}

}  // namespace

bson_decimal128_t canonicalDecimal128(const bson_decimal128_t& value) {
  const std::uint64_t sign = value.high & kSign;
  // The five bits just below the sign, bits 58 to 62.
  const auto combination = static_cast<unsigned>((value.high >> 58) & 0x1f);
  if (combination == 0x1f) {
    bson_decimal128_t nan;
    nan.high = kNaN;
    nan.low = 0;
    return nan;
  }
  if (combination == 0x1e) {
    bson_decimal128_t infinity;
    infinity.high = sign | kInfinity;
    infinity.low = 0;
    return infinity;
  }
  // The form whose combination starts with 11 implies a significand of at least 2^113 > 10^34.
  if ((combination >> 3) == 3) {
    // In this form the exponent sits two bits lower, hence 47 and not 49.
    return zeroOf(sign, static_cast<std::int64_t>((value.high >> 47) & 0x3fff));
  }
  const std::uint64_t significandHigh = value.high & ((std::uint64_t{1} << 49) - 1);
  // The low half decides only when the high halves are equal.
  if (significandHigh > kMostSignificandHigh ||
      (significandHigh == kMostSignificandHigh && value.low > kMostSignificandLow)) {
    return zeroOf(sign, static_cast<std::int64_t>((value.high >> 49) & 0x3fff));
  }
  return value;
}

}  // namespace zanfo::platform
