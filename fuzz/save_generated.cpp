/*
 * Fills an open BSON document with one array whose elements depend on their index and a variant
 * byte alone, so equal inputs give equal bytes. A byte is first mapped to a shape; the loop then
 * hands each index, with its decimal text as key, to that shape's append function. Nested objects
 * and arrays are written through a child between a begin and an end call, and the parent takes
 * nothing else until the end. A false from libbson travels up through the results and stops the
 * loop.
 */
#include "save_generated.h"

#include <cstring>
#include <string>

namespace zanfo::fuzzing {
namespace {

// Writes a whole document of one element and joins that element to `out`: length, type byte, then
// key, pattern and options with a NUL after each, and the document's closing NUL. Key 6, pattern
// a6 and options mi take 4 + 1 + 2 + 3 + 3 + 1 = 14 bytes. A NUL inside any of the three texts
// would end it early.
bool appendRegex(bson_t& out, const std::string& key, const std::string& pattern,
                 const char* options) {
  // Built by hand: libbson's own call stores the options sorted, a server keeps them as sent.
  std::string bytes(4, '\0');
  bytes += static_cast<char>(BSON_TYPE_REGEX);
  bytes += key;
  bytes += '\0';
  bytes += pattern;
  bytes += '\0';
  bytes += options;
  bytes += '\0';
  bytes += '\0';
  // Taken only now that everything is appended: a BSON length counts its own four bytes and the
  // closing NUL.
  const auto length = static_cast<std::uint32_t>(bytes.size());
  std::memcpy(bytes.data(), &length, 4);  // BSON lengths are little-endian, as this machine
  // A view of `bytes`, not a copy, so `bytes` has to live until bson_concat has copied the
  // element.
  bson_t one;
  return bson_init_static(&one, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                          bytes.size()) &&
         bson_concat(&out, &one);
}

bool appendDateLookAlike(bson_t& out, const std::string& key) {
  bson_t child;
  return bson_append_document_begin(&out, key.c_str(), -1, &child) &&
         bson_append_utf8(&child, "$date", -1, "2024-01-01T00:00:00Z", -1) &&
         bson_append_document_end(&out, &child);
}

bool appendDecimal(bson_t& out, const std::string& key, const std::string& text) {
  bson_decimal128_t value;
  return bson_decimal128_from_string(text.c_str(), &value) &&
         bson_append_decimal128(&out, key.c_str(), -1, &value);
}

// Passes the length along, so the text goes in byte for byte, including bytes that are not UTF-8.
bool appendString(bson_t& out, const std::string& key, const std::string& text) {
  return bson_append_utf8(&out, key.c_str(), -1, text.data(), static_cast<int>(text.size()));
}

bool appendMixed(bson_t& out, const std::string& key, std::size_t i, std::uint8_t variant) {
  const auto n = static_cast<std::int64_t>(i);
  const std::string digits = std::to_string(i);
  // The variant shifts which kind comes first: with variant 0 element 0 is an Int32, with variant
  // 3 a Decimal128.
  switch ((i + variant) % 9) {
    case 0:
      return bson_append_int32(&out, key.c_str(), -1, static_cast<std::int32_t>(n));
    case 1:
      return bson_append_double(&out, key.c_str(), -1, static_cast<double>(n) + 0.5);
    case 2:
      return bson_append_int64(&out, key.c_str(), -1, n);
    case 3:
      // Decimal128 keeps the trailing zero: 3.10 is stored as 310 with exponent -2, other bytes
      // than 3.1.
      return appendDecimal(out, key, digits + ".10");
    case 4:
      return appendString(out, key, "s" + digits);
    case 5:
      return appendString(out, key, "s" + digits + "\xff");
    case 6:
      return appendRegex(out, key, "a" + digits, "mi");
    case 7:
      return bson_append_double(&out, key.c_str(), -1,
                                (variant & 8) ? -0.0 : static_cast<double>(n));
    default:
      return appendDateLookAlike(out, key);
  }
}

bool appendObject(bson_t& out, const std::string& key, std::size_t i, std::uint8_t variant) {
  const auto n = static_cast<std::int64_t>(i);
  bson_t child;
  bool ok = bson_append_document_begin(&out, key.c_str(), -1, &child) &&
            appendString(child, "sku", std::string("S").append(std::to_string(i))) &&
            bson_append_int64(&child, "qty", -1, n) &&
            bson_append_double(&child, "price", -1, static_cast<double>(n) + 0.5);
  if (ok && (variant & 1)) ok = appendString(child, "note", "n\xfe" + std::to_string(i));
  if (ok && (variant & 2)) ok = appendRegex(child, "re", "a", "mi");
  // In every seventh element only, so neighbours differ in their number of members.
  if (ok && (variant & 4) && i % 7 == 0) ok = appendDateLookAlike(child, "when");
  if (ok && (variant & 8)) {
    bson_t tags;
    ok = bson_append_array_begin(&child, "tags", -1, &tags) &&
         bson_append_int32(&tags, "0", -1, static_cast<std::int32_t>(n)) &&
         appendString(tags, "1", "t") && bson_append_array_end(&child, &tags);
  }
  return ok && bson_append_document_end(&out, &child);
}

bool appendInnerArray(bson_t& out, const std::string& key, std::size_t i, std::uint8_t variant) {
  const auto n = static_cast<std::int64_t>(i);
  bson_t child;
  bool ok = bson_append_array_begin(&out, key.c_str(), -1, &child) &&
            bson_append_int32(&child, "0", -1, static_cast<std::int32_t>(n)) &&
            bson_append_double(&child, "1", -1, static_cast<double>(n) + 0.5);
  // The next free index, so that the keys stay without gaps whichever bits are set: with variant 4
  // the object stands at 2, with variant 5 at 3 behind the Int64.
  int next = 2;
  if (ok && (variant & 1)) ok = bson_append_int64(&child, std::to_string(next++).c_str(), -1, n);
  if (ok && (variant & 2)) ok = appendString(child, std::to_string(next++), "x\xff");
  if (ok && (variant & 4)) {
    bson_t object;
    ok = bson_append_document_begin(&child, std::to_string(next++).c_str(), -1, &object) &&
         bson_append_int64(&object, "k", -1, n) && bson_append_document_end(&child, &object);
  }
  return ok && bson_append_array_end(&out, &child);
}

// Counts through a period of 1 to 8 values and changes the type after each period. With variant 2
// the period is 3: Int32 0, 1, 2, then Double 0, 1, 2, then Int64 0, 1, 2, and from element 9 the
// same again.
bool appendRepeating(bson_t& out, const std::string& key, std::size_t i, std::uint8_t variant) {
  const std::size_t period = 1 + variant % 8;
  const auto value = static_cast<std::int64_t>(i % period);
  switch ((i / period) % 3) {
    case 0:
      return bson_append_int32(&out, key.c_str(), -1, static_cast<std::int32_t>(value));
    case 1:
      return bson_append_double(&out, key.c_str(), -1, static_cast<double>(value));
    default:
      return bson_append_int64(&out, key.c_str(), -1, value);
  }
}

// A number of Int32, Int64 or Double by `kind`, so that one name holds each in turn.
bool appendNumber(bson_t& out, const std::string& key, std::int64_t value, std::size_t kind) {
  switch (kind % 3) {
    case 0:
      return bson_append_int32(&out, key.c_str(), -1, static_cast<std::int32_t>(value));
    case 1:
      return bson_append_int64(&out, key.c_str(), -1, value);
    default:
      return bson_append_double(&out, key.c_str(), -1, static_cast<double>(value) + 0.5);
  }
}

// One byte that is not UTF-8, 0xFF or 0xFE: strings that show alike and are stored differently.
bool appendAlikeString(bson_t& out, const std::string& key, std::size_t i) {
  return appendString(out, key, i % 2 == 0 ? "\xff" : "\xfe");
}

bool appendSharedMembers(bson_t& out, const std::string& key, std::size_t i, std::uint8_t variant) {
  // Values repeat every 4 elements but types every 3, so a value comes back with another type:
  // with variant 2, elements 0, 4 and 8 hold Int32 0, Int64 0 and Double 0.5.
  const auto value = static_cast<std::int64_t>((variant & 2) ? i % 4 : i);
  const std::size_t kind = i + variant / 16;
  bson_t child;
  bool ok = bson_append_document_begin(&out, key.c_str(), -1, &child) &&
            appendString(child, "t", "x") && appendNumber(child, "v", value, kind);
  if (ok && (variant & 4)) ok = appendAlikeString(child, "s", i);
  if (ok && (variant & 8)) {
    bson_t pair;
    // Uses the type after that of `v`, so the two numbers in one element differ in type.
    ok = bson_append_array_begin(&child, "k", -1, &pair) && bson_append_int32(&pair, "0", -1, 1) &&
         appendNumber(pair, "1", value, kind + 1) && bson_append_array_end(&child, &pair);
  }
  return ok && bson_append_document_end(&out, &child);
}

bool appendNumberPair(bson_t& out, const std::string& key, std::size_t i, std::uint8_t variant) {
  const auto value = static_cast<std::int64_t>((variant & 2) ? i % 4 : i);
  bson_t pair;
  bool ok =
      bson_append_array_begin(&out, key.c_str(), -1, &pair) && bson_append_int32(&pair, "0", -1, 1);
  // The string goes before the nested form where both bits are set. It replaces every third
  // number, and so one of the three types: with variant 4 no Int32 is left in second place, with
  // variant 20 no Int64.
  if (ok && (variant & 4) && i % 3 == 0) {
    ok = appendAlikeString(pair, "1", i / 3);
  } else if (ok && (variant & 8)) {
    bson_t inner;
    ok = bson_append_array_begin(&pair, "1", -1, &inner) && bson_append_int32(&inner, "0", -1, 1) &&
         appendNumber(inner, "1", value, i + variant / 16) && bson_append_array_end(&pair, &inner);
  } else if (ok) {
    ok = appendNumber(pair, "1", value, i + variant / 16);
  }
  return ok && bson_append_array_end(&out, &pair);
}

bool appendMixedNumber(bson_t& out, const std::string& key, std::size_t i, std::uint8_t variant) {
  if ((variant & 4) && i % 5 == 4) return appendAlikeString(out, key, i / 5);
  const auto value = static_cast<std::int64_t>((variant & 2) ? i % 3 : i);
  // With variant 2 the type keeps step with the value, so 0 is an Int32 each time. The factor 7 /
  // 3 breaks that step: with variant 3, elements 0, 3 and 6 get kinds 0, 7 and 14, hence Int32 0,
  // Int64 0 and Double 0.5.
  return appendNumber(out, key, value, (variant & 1) ? i * 7 / 3 : i + variant / 16);
}

}  // namespace

// Relies on the order of the enumerators: 128, 129 and 130 give kSharedMembers and the two after
// it, while 240 gives 240 % 4 = 0, kMixedScalars. Reordering them changes what an existing input
// byte builds.
GeneratedShape generatedShapeOf(std::uint8_t byte) {
  if (byte >= 128 && byte < 240) {
    return static_cast<GeneratedShape>(static_cast<int>(GeneratedShape::kSharedMembers) +
                                       (byte - 128) % 3);
  }
  return static_cast<GeneratedShape>(byte % 4);
}

bool appendGenerated(bson_t& out, std::string_view name, GeneratedShape shape, std::size_t count,
                     std::uint8_t variant) {
  bson_t array;
  // The name goes with its length, since a string_view need not end in a NUL.
  if (!bson_append_array_begin(&out, name.data(), static_cast<int>(name.size()), &array)) {
    return false;
  }
  bool ok = true;
  for (std::size_t i = 0; i < count && ok; ++i) {
    const std::string key = std::to_string(i);
    switch (shape) {
      case GeneratedShape::kMixedScalars:
        ok = appendMixed(array, key, i, variant);
        break;
      case GeneratedShape::kObjects:
        ok = appendObject(array, key, i, variant);
        break;
      case GeneratedShape::kArrays:
        ok = appendInnerArray(array, key, i, variant);
        break;
      case GeneratedShape::kRepeating:
        ok = appendRepeating(array, key, i, variant);
        break;
      case GeneratedShape::kSharedMembers:
        ok = appendSharedMembers(array, key, i, variant);
        break;
      case GeneratedShape::kNumberPairs:
        ok = appendNumberPair(array, key, i, variant);
        break;
      case GeneratedShape::kMixedNumbers:
        ok = appendMixedNumber(array, key, i, variant);
        break;
    }
  }
  // The end call stands before `ok`, so it is made after a failed element too, and the result is
  // still false. A count of 0 gives an empty array and true.
  return bson_append_array_end(&out, &array) && ok;
}

}  // namespace zanfo::fuzzing
