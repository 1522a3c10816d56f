#pragma once

// Long arrays made from a few input bytes, so that the save_path target reaches arrays of
// thousands of elements and the pairing's bounds: mixed scalars, objects, arrays of arrays and
// values that repeat; and elements alike but for a type or a byte, which a crossed pairing stores
// differently.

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
  // {"t": "x", "v": a number whose type changes from element to element} and, by `variant`,
  // values of v that repeat, a string "s" of one byte that is not UTF-8 (0xFF or 0xFE: both show
  // as "\ufffd"), an array "k": [1, v].
  kSharedMembers,
  // [1, a number whose type changes from element to element] and, by `variant`, a string of one
  // byte that is not UTF-8 in its place, or one level deeper: [[1, v]].
  kNumberPairs,
  // Numbers of three types, each value once or, by `variant`, again and again, and strings of
  // one byte that is not UTF-8.
  kMixedNumbers,
};

// The shape a byte picks: below 128 and from 240 one of the first four (as kept seeds were made),
// from 128 to 239 one of the later ones.
GeneratedShape generatedShapeOf(std::uint8_t byte);

// Appends an array of `count` elements of the shape under `name`; false when it does not fit.
bool appendGenerated(bson_t& out, std::string_view name, GeneratedShape shape, std::size_t count,
                     std::uint8_t variant);

}  // namespace zanfo::fuzzing
