#pragma once

// Long arrays made from a few input bytes, so that the save_path target reaches arrays of
// thousands of elements and the pairing's bounds: mixed scalars, objects, arrays of arrays and
// values that repeat.

#include <bson/bson.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zanfo::fuzzing {

enum class GeneratedShape : std::uint8_t {
  // Int32, Double, Int64, Decimal128, strings (some not UTF-8), regular expressions with unsorted
  // options, and embedded documents that look like dates.
  kMixedScalars,
  // {"sku": "S<i>", "qty": Int64 i, "price": Double i + 0.5} and, by `variant`, members that are
  // not UTF-8, regular expressions, look-alikes and arrays.
  kObjects,
  // [Int32 i, Double i + 0.5] and, by `variant`, an Int64, a string that is not UTF-8, an object.
  kArrays,
  // A few values of three numeric types again and again.
  kRepeating,
};
inline constexpr int kGeneratedShapes = 4;

// Appends an array of `count` elements of the shape under `name`; false when it does not fit.
bool appendGenerated(bson_t& out, std::string_view name, GeneratedShape shape, std::size_t count,
                     std::uint8_t variant);

}  // namespace zanfo::fuzzing
