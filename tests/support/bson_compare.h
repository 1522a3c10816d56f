#pragma once

#include <bson/bson.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/mongo/decimal128_value.h"
#include "platform/mongo/first_member_rules.h"

namespace zanfo::testsupport {

namespace detail {

inline bool sameMembers(bson_iter_t& a, bson_iter_t& b, bool isArray);

// The code of the code with scope that `code` stands on, NUL bytes included.
inline std::string_view codeOf(const bson_iter_t& code) {
  std::uint32_t codeLength = 0;
  std::uint32_t scopeLength = 0;
  const std::uint8_t* data = nullptr;
  const char* text = bson_iter_codewscope(&code, &codeLength, &scopeLength, &data);
  return text != nullptr ? std::string_view(text, codeLength) : std::string_view();
}

// An iterator over the scope of the code with scope that `code` stands on.
inline bool scopeOf(const bson_iter_t& code, bson_iter_t& scope) {
  std::uint32_t codeLength = 0;
  std::uint32_t scopeLength = 0;
  const std::uint8_t* data = nullptr;
  bson_iter_codewscope(&code, &codeLength, &scopeLength, &data);
  return data != nullptr && bson_iter_init_from_data(&scope, data, scopeLength);
}

// The bytes of one value as they are stored.
inline bool sameScalar(const bson_iter_t& a, const bson_iter_t& b) {
  const std::uint32_t length = a.next_off - a.d1;
  return length == b.next_off - b.d1 && std::memcmp(a.raw + a.d1, b.raw + b.d1, length) == 0;
}

// A regular expression's options as libbson stores them when it appends one: sorted, each
// letter once ("mmi" is stored "im").
inline std::string storedOptions(const bson_iter_t& regex) {
  const char* options = nullptr;
  bson_iter_regex(&regex, &options);
  std::string stored = options != nullptr ? options : "";
  std::sort(stored.begin(), stored.end());
  stored.erase(std::unique(stored.begin(), stored.end()), stored.end());
  return stored;
}

inline bool sameValue(const bson_iter_t& a, const bson_iter_t& b) {
  const bson_type_t type = bson_iter_type(&a);
  if (type != bson_iter_type(&b)) return false;
  bson_iter_t childA;
  bson_iter_t childB;
  switch (type) {
    case BSON_TYPE_DOUBLE: {
      const double x = bson_iter_double(&a);
      const double y = bson_iter_double(&b);
      // JSON has no signed NaN nor NaN payloads.
      return (std::isnan(x) && std::isnan(y)) || std::memcmp(&x, &y, sizeof x) == 0;
    }
    case BSON_TYPE_DOCUMENT:
    case BSON_TYPE_ARRAY:
      return bson_iter_recurse(&a, &childA) && bson_iter_recurse(&b, &childB) &&
             sameMembers(childA, childB, type == BSON_TYPE_ARRAY);
    case BSON_TYPE_DECIMAL128: {
      // JSON carries a Decimal128's value, not its encoding: a NaN's payload, a significand
      // beyond 34 digits (a zero) have no text.
      bson_decimal128_t x;
      bson_decimal128_t y;
      bson_iter_decimal128(&a, &x);
      bson_iter_decimal128(&b, &y);
      x = platform::canonicalDecimal128(x);
      y = platform::canonicalDecimal128(y);
      return x.high == y.high && x.low == y.low;
    }
    case BSON_TYPE_REGEX:
      // What a reader gives libbson is stored with its options sorted, each once.
      return std::string_view(bson_iter_regex(&a, nullptr)) ==
                 std::string_view(bson_iter_regex(&b, nullptr)) &&
             storedOptions(a) == storedOptions(b);
    case BSON_TYPE_CODEWSCOPE:
      return codeOf(a) == codeOf(b) && scopeOf(a, childA) && scopeOf(b, childB) &&
             sameMembers(childA, childB, false);
    default:
      return sameScalar(a, b);
  }
}

inline bool sameMembers(bson_iter_t& a, bson_iter_t& b, bool isArray) {
  while (true) {
    const bool moreA = bson_iter_next(&a);
    if (moreA != bson_iter_next(&b)) return false;
    if (!moreA) return true;
    const bool sameKey = isArray || std::string_view(bson_iter_key(&a), bson_iter_key_len(&a)) ==
                                        std::string_view(bson_iter_key(&b), bson_iter_key_len(&b));
    if (!sameKey || !sameValue(a, b)) return false;
  }
}

}  // namespace detail

// Whether two documents hold the same values of the same types in the same order, as far as
// JSON can carry them: an array's elements compare by place (a writer numbers them afresh), a
// NaN equals any NaN and a Decimal128 compares by the value it holds.
inline bool sameValues(const bson_t& a, const bson_t& b) {
  bson_iter_t iterA;
  bson_iter_t iterB;
  return bson_iter_init(&iterA, &a) && bson_iter_init(&iterB, &b) &&
         detail::sameMembers(iterA, iterB, false);
}

namespace detail {

// Whether `holds` is true of any value that `iter` walks to, at any depth: in embedded documents,
// arrays and the scopes of code.
template <typename Holds>
bool anyValue(bson_iter_t& iter, const Holds& holds) {
  while (bson_iter_next(&iter)) {
    if (holds(iter)) return true;
    bson_iter_t child;
    const bool nested = BSON_ITER_HOLDS_CODEWSCOPE(&iter)
                            ? scopeOf(iter, child)
                            : (BSON_ITER_HOLDS_DOCUMENT(&iter) || BSON_ITER_HOLDS_ARRAY(&iter)) &&
                                  bson_iter_recurse(&iter, &child);
    if (nested && anyValue(child, holds)) return true;
  }
  return false;
}

template <typename Holds>
bool anyValue(const bson_t& document, const Holds& holds) {
  bson_iter_t iter;
  return bson_iter_init(&iter, &document) && anyValue(iter, holds);
}

}  // namespace detail

// Whether a document holds, at any depth, an embedded document whose first member's name is one
// that extended JSON reads as a typed value ({"$oid": ...}): JSON has no text for it that reads
// back as that embedded document.
inline bool holdsTypedLookAlike(const bson_t& document) {
  return detail::anyValue(document, [](const bson_iter_t& iter) {
    bson_iter_t child;
    return (BSON_ITER_HOLDS_DOCUMENT(&iter) || BSON_ITER_HOLDS_ARRAY(&iter)) &&
           bson_iter_recurse(&iter, &child) && platform::readsAsTypedValue(iter);
  });
}

// Whether a document holds, at any depth, a regular expression with an option that is none of
// "ilmsux": the reader refuses such a text rather than drop the option.
inline bool holdsUnknownRegexOption(const bson_t& document) {
  return detail::anyValue(document, [](const bson_iter_t& iter) {
    const char* options = nullptr;
    return BSON_ITER_HOLDS_REGEX(&iter) && bson_iter_regex(&iter, &options) != nullptr &&
           options != nullptr &&
           std::string_view(options).find_first_not_of("ilmsux") != std::string_view::npos;
  });
}

// Whether a document holds, at any depth, code or a DBPointer's collection with a NUL character:
// libbson's reader takes them as C strings, so the reader refuses such a text rather than cut it.
inline bool holdsNulInCodeOrCollection(const bson_t& document) {
  return detail::anyValue(document, [](const bson_iter_t& iter) {
    std::uint32_t length = 0;
    std::string_view text;
    if (BSON_ITER_HOLDS_CODE(&iter)) {
      const char* code = bson_iter_code(&iter, &length);
      text = std::string_view(code, code != nullptr ? length : 0);
    } else if (BSON_ITER_HOLDS_CODEWSCOPE(&iter)) {
      text = detail::codeOf(iter);
    } else if (BSON_ITER_HOLDS_DBPOINTER(&iter)) {
      const char* collection = nullptr;
      const bson_oid_t* oid = nullptr;
      bson_iter_dbpointer(&iter, &length, &collection, &oid);
      text = std::string_view(collection, collection != nullptr ? length : 0);
    }
    return text.find('\0') != std::string_view::npos;
  });
}

}  // namespace zanfo::testsupport
