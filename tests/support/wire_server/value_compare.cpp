/*
 * Orders any two BSON values by type and then by content. compareValues ranks the type brackets
 * first and looks at contents only when they are equal, so an Int32 and a double meet as numbers
 * while a number and a string are settled by type. Documents and arrays are walked in pairs and
 * lead back to compareValues for each element. Results are -1, 0 or 1.
 */
#include "value_compare.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace zanfo::testsupport {
namespace {

// Needs only operator<, so it also orders bools, false first. Called with 0 on the right, it
// reduces the result of memcmp or strcmp to -1, 0 or 1.
template <typename T>
int threeWay(const T& left, const T& right) {
  if (left < right) return -1;
  if (right < left) return 1;
  return 0;
}

// long double holds every int64 exactly on the platforms we build for, so mixed comparisons
// between large Int64 values and doubles stay exact.
long double numberOf(const bson_iter_t& iter) {
  switch (bson_iter_type(&iter)) {
    case BSON_TYPE_INT32:
      return bson_iter_int32(&iter);
    case BSON_TYPE_INT64:
      return static_cast<long double>(bson_iter_int64(&iter));
    case BSON_TYPE_DOUBLE:
      return bson_iter_double(&iter);
    // Goes through the decimal's text, in which strtold also reads NaN and infinity. Decimals that
    // differ only beyond the precision of long double compare as equal.
    case BSON_TYPE_DECIMAL128: {
      bson_decimal128_t value;
      bson_iter_decimal128(&iter, &value);
      char text[BSON_DECIMAL128_STRING];
      bson_decimal128_to_string(&value, text);
      return std::strtold(text, nullptr);
    }
    default:
      return 0;
  }
}

int compareNumbers(const bson_iter_t& left, const bson_iter_t& right) {
  const long double a = numberOf(left);
  const long double b = numberOf(right);
  // NaN sorts below every number and equals itself, as in MongoDB.
  if (std::isnan(a) || std::isnan(b)) return threeWay(!std::isnan(a), !std::isnan(b));
  return threeWay(a, b);
}

// The view points into the BSON document and is valid only as long as that is. It carries the
// stored length, so a zero byte inside the string does not cut it short.
std::string_view stringOf(const bson_iter_t& iter) {
  std::uint32_t length = 0;
  const char* text = bson_iter_type(&iter) == BSON_TYPE_SYMBOL ? bson_iter_symbol(&iter, &length)
                                                               : bson_iter_utf8(&iter, &length);
  return {text, length};
}

// Compares element by element: type bracket, then key if asked, then value; the first difference
// decides. {b: 1} sorts below {a: "x"}, because a number ranks below a string before the keys are
// looked at.
int compareDocuments(const bson_iter_t& left, const bson_iter_t& right, bool compareKeys) {
  bson_iter_t a;
  bson_iter_t b;
  if (!bson_iter_recurse(&left, &a) || !bson_iter_recurse(&right, &b)) return 0;
  while (true) {
    // Both sides advance before either is tested, so equal lengths end together with 0. {a: 1, b:
    // 2} against {a: 1} ends with true against false, which gives 1: the longer one is greater.
    const bool hasA = bson_iter_next(&a);
    const bool hasB = bson_iter_next(&b);
    if (!hasA || !hasB) return threeWay(hasA, hasB);
    if (const int bracket =
            threeWay(typeBracket(bson_iter_type(&a)), typeBracket(bson_iter_type(&b)));
        bracket != 0) {
      return bracket;
    }
    if (compareKeys) {
      if (const int key = std::strcmp(bson_iter_key(&a), bson_iter_key(&b)); key != 0) {
        return threeWay(key, 0);
      }
    }
    if (const int value = compareValues(a, b); value != 0) return value;
  }
}

int compareBinary(const bson_iter_t& left, const bson_iter_t& right) {
  bson_subtype_t subA;
  bson_subtype_t subB;
  std::uint32_t lenA = 0;
  std::uint32_t lenB = 0;
  const std::uint8_t* dataA = nullptr;
  const std::uint8_t* dataB = nullptr;
  bson_iter_binary(&left, &subA, &lenA, &dataA);
  bson_iter_binary(&right, &subB, &lenB, &dataB);
  // Length comes before content: two bytes FF FF sort below three bytes 00 00 00.
  if (lenA != lenB) return threeWay(lenA, lenB);
  if (subA != subB) return threeWay(static_cast<int>(subA), static_cast<int>(subB));
  // Empty values are settled without memcmp, which must not be given null pointers.
  return lenA == 0 ? 0 : threeWay(std::memcmp(dataA, dataB, lenA), 0);
}

// Both values must be in the same bracket, since only the left type picks the case. The right one
// may still have another type of that bracket, such as Int64 against a double.
int compareSameBracket(const bson_iter_t& left, const bson_iter_t& right) {
  switch (bson_iter_type(&left)) {
    case BSON_TYPE_INT32:
    case BSON_TYPE_INT64:
    case BSON_TYPE_DOUBLE:
    case BSON_TYPE_DECIMAL128:
      return compareNumbers(left, right);
    case BSON_TYPE_UTF8:
    case BSON_TYPE_SYMBOL:
      // Compares bytes as unsigned values, without any locale: "Z" comes before "a".
      return threeWay(stringOf(left).compare(stringOf(right)), 0);
    case BSON_TYPE_DOCUMENT:
      return compareDocuments(left, right, true);
    case BSON_TYPE_ARRAY:
      return compareDocuments(left, right, false);
    case BSON_TYPE_BINARY:
      return compareBinary(left, right);
    case BSON_TYPE_OID:
      return threeWay(bson_oid_compare(bson_iter_oid(&left), bson_iter_oid(&right)), 0);
    case BSON_TYPE_BOOL:
      return threeWay(bson_iter_bool(&left), bson_iter_bool(&right));
    case BSON_TYPE_DATE_TIME:
      return threeWay(bson_iter_date_time(&left), bson_iter_date_time(&right));
    case BSON_TYPE_TIMESTAMP: {
      std::uint32_t timeA = 0, incA = 0, timeB = 0, incB = 0;
      bson_iter_timestamp(&left, &timeA, &incA);
      bson_iter_timestamp(&right, &timeB, &incB);
      // Seconds decide first and the increment only breaks a tie: (5, 9) sorts below (6, 1).
      return timeA != timeB ? threeWay(timeA, timeB) : threeWay(incA, incB);
    }
    case BSON_TYPE_REGEX: {
      const char* optionsA = nullptr;
      const char* optionsB = nullptr;
      const std::string_view patternA = bson_iter_regex(&left, &optionsA);
      const std::string_view patternB = bson_iter_regex(&right, &optionsB);
      if (const int pattern = patternA.compare(patternB); pattern != 0) return threeWay(pattern, 0);
      return threeWay(std::strcmp(optionsA, optionsB), 0);
    }
    default:  // null, undefined, min/max key and the rest: one value per bracket
      return 0;
  }
}

}  // namespace

// Types that share a number are compared by content, others by the number alone. Changing a number
// therefore changes both the sort order and which values can be equal.
int typeBracket(bson_type_t type) {
  switch (type) {
    case BSON_TYPE_MINKEY:
      return 0;
    case BSON_TYPE_UNDEFINED:
    case BSON_TYPE_NULL:
      return 1;
    case BSON_TYPE_INT32:
    case BSON_TYPE_INT64:
    case BSON_TYPE_DOUBLE:
    case BSON_TYPE_DECIMAL128:
      return 2;
    case BSON_TYPE_UTF8:
    case BSON_TYPE_SYMBOL:
      return 3;
    case BSON_TYPE_DOCUMENT:
      return 4;
    case BSON_TYPE_ARRAY:
      return 5;
    case BSON_TYPE_BINARY:
      return 6;
    case BSON_TYPE_OID:
      return 7;
    case BSON_TYPE_BOOL:
      return 8;
    case BSON_TYPE_DATE_TIME:
      return 9;
    case BSON_TYPE_TIMESTAMP:
      return 10;
    case BSON_TYPE_REGEX:
      return 11;
    case BSON_TYPE_DBPOINTER:
      return 12;
    case BSON_TYPE_CODE:
      return 13;
    case BSON_TYPE_CODEWSCOPE:
      return 14;
    case BSON_TYPE_MAXKEY:
      return 100;
    default:
      // Types not listed rank after all the named ones except the max key.
      return 50;
  }
}

bool sameBracket(const bson_iter_t& left, const bson_iter_t& right) {
  return typeBracket(bson_iter_type(&left)) == typeBracket(bson_iter_type(&right));
}

int compareValues(const bson_iter_t& left, const bson_iter_t& right) {
  const int bracket =
      threeWay(typeBracket(bson_iter_type(&left)), typeBracket(bson_iter_type(&right)));
  return bracket != 0 ? bracket : compareSameBracket(left, right);
}

// Equality follows the ordering: Int32 1 equals double 1.0 and null equals undefined, but {a: 1,
// b: 2} differs from {b: 2, a: 1}, as field order counts.
bool valuesEqual(const bson_iter_t& left, const bson_iter_t& right) {
  return compareValues(left, right) == 0;
}

}  // namespace zanfo::testsupport
