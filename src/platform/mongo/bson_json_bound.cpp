#include "platform/mongo/bson_json_bound.h"

#include <bson/bson.h>

namespace zanfo::platform {
namespace {

// The bound, by what a value holds. Every string (a name, a UTF-8 value, code, a symbol, a pattern
// and its options, a pointer's collection) shows as its two quotes and at most 6 characters for
// each of its bytes: the longest escape, \u00XX, and the \ufffd of a byte that is not UTF-8. A
// value that holds strings holds a length or a zero with each, so 6 characters for each of its
// bytes and 2 more cover them, and kMostWrapperChars covers the rest (the longest, a DBPointer's
// wrapper and ObjectId, is 66). Binary data shows as its base64, 4 characters for each 3 bytes
// begun, in a wrapper of 40. A value of a type of fixed size n bytes shows as at most 8n + 20
// characters: 19 for undefined (0 bytes), 5 for a Boolean (1), 11 for an Int32 (4), 48 for a date
// before 1970 or after 9999, 46 for a timestamp and 29 for a wrapped Int64 or an infinite double
// (8), 35 for an ObjectId (12), 63 for a Decimal128 (16, its text at most 42 characters).
//
// A container of n bytes shows as at most 16n - 78 characters, and any member of n bytes with its
// comma (type, name and value) as at most 16n: each member's type byte and name's zero (2 bytes,
// 32 characters of room) cover its comma, quotes and colon (4) and leave 28 for a value of no
// bytes; each byte of a name (6 characters) or of a value (at most 6 for a string's, 8 for a fixed
// size's beyond the 20 the 28 covers, 4/3 for binary's) takes less than its 16, a wrapper's 80
// fits in the 16 of each of a string value's at least 5 bytes, and a container's braces (2) in the
// 16 of each of its 5 bytes of length and end. Code with its scope is such a container too.
constexpr std::size_t kMostWrapperChars = 80;
constexpr std::size_t kCharsForEachContainerByte = 16;

std::size_t ofString(std::size_t bytes) {
  return 6 * bytes + 2;
}

std::size_t ofFixed(std::size_t bytes) {
  return 8 * bytes + 20;
}

std::size_t ofValue(std::uint8_t type, std::size_t bytes) {
  switch (static_cast<bson_type_t>(type)) {
    case BSON_TYPE_UTF8:
      return ofString(bytes);
    case BSON_TYPE_CODE:
    case BSON_TYPE_SYMBOL:
    case BSON_TYPE_DBPOINTER:
    case BSON_TYPE_REGEX:
      return kMostWrapperChars + ofString(bytes);
    case BSON_TYPE_BINARY:
      return kMostWrapperChars + (bytes + 2) / 3 * 4;
    case BSON_TYPE_UNDEFINED:
    case BSON_TYPE_NULL:
    case BSON_TYPE_MAXKEY:
    case BSON_TYPE_MINKEY:
      return ofFixed(0);
    case BSON_TYPE_BOOL:
      return ofFixed(1);
    case BSON_TYPE_INT32:
      return ofFixed(4);
    case BSON_TYPE_DOUBLE:
    case BSON_TYPE_DATE_TIME:
    case BSON_TYPE_TIMESTAMP:
    case BSON_TYPE_INT64:
      return ofFixed(8);
    case BSON_TYPE_OID:
      return ofFixed(12);
    case BSON_TYPE_DECIMAL128:
      return ofFixed(16);
    default:  // containers, code with its scope; the writer refuses a type BSON does not define
      return kCharsForEachContainerByte * bytes;
  }
}

}  // namespace

std::size_t relaxedJsonMemberBound(std::size_t nameBytes, std::uint8_t type,
                                   std::size_t valueBytes) {
  return 2 + ofString(nameBytes) + ofValue(type, valueBytes);
}

}  // namespace zanfo::platform
