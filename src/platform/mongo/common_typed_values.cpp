/*
 * Turns an object of one typed member directly into its BSON value, without writing it out as text
 * for libbson to parse. The member's name picks the case, and the helpers below read integers and
 * dates in one strict spelling each. Anything they do not take comes out as false, which means
 * "not handled here" rather than "invalid".
 */
#include "platform/mongo/common_typed_values.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/mongo/civil_date.h"

namespace zanfo::platform {
namespace {

using Json = nlohmann::ordered_json;

// The text of the only member `name` of `object`, when that is all it holds.
const std::string* onlyText(const Json& object, const char* name) {
  if (!object.is_object() || object.size() != 1) return nullptr;
  const auto member = object.find(name);
  if (member == object.end() || !member->is_string()) return nullptr;
  return &member->get_ref<const std::string&>();
}

// A decimal integer as the writer writes one: an optional "-", then digits without a leading
// zero; nothing for any other text or one beyond 64 bits.
std::optional<std::int64_t> plainInteger(std::string_view text) {
  const std::size_t digits = text.starts_with('-') ? 1 : 0;
  // Refuses "", "-", "007" and "-05"; "0" and "-0" pass, both as 0.
  if (text.size() == digits || (text[digits] == '0' && text.size() > digits + 1)) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests are needed: "12a" parses without an error but stops before the end, while
  // 9223372036854775808 is read to its end and is out of range.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(int year, int month, int day) {
  // Years are counted from March, so that a leap day falls at the end of its year: January and
  // February belong to the year before.
  year -= month <= 2 ? 1 : 0;
  // Division truncates toward zero, so negative years are shifted first: year -1 gives era -1 and
  // yearOfEra 399, never a negative remainder.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  // March 1 is day 0 and January 1 is day (153 * 10 + 2) / 5 + 1 - 1 = 306.
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // For 1970-01-01 the era is 4 and dayOfEra 135080: 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// "YYYY-MM-DDTHH:MM:SSZ" or "YYYY-MM-DDTHH:MM:SS.mmmZ", as milliseconds since 1970.
std::optional<std::int64_t> isoMilliseconds(std::string_view text) {
  // The length is settled first, since the fixed positions below are read without a bounds check.
  if (text.size() != 20 && text.size() != 24) return std::nullopt;
  if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
      text.back() != 'Z') {
    return std::nullopt;
  }
  const auto year = digitsAt(text, 0, 4);
  const auto month = digitsAt(text, 5, 2);
  const auto day = digitsAt(text, 8, 2);
  const auto hour = digitsAt(text, 11, 2);
  const auto minute = digitsAt(text, 14, 2);
  const auto second = digitsAt(text, 17, 2);
  std::optional<int> millis = 0;
  if (text.size() == 24) millis = text[19] == '.' ? digitsAt(text, 20, 3) : std::nullopt;
  if (!year || !month || !day || !hour || !minute || !second || !millis || *month < 1 ||
      *month > 12 || *day < 1 || *day > daysInMonth(*year, *month) || *hour > 23 || *minute > 59 ||
      *second > 59) {
    return std::nullopt;
  }
  // The 64-bit day count widens the whole sum. Before 1970 the milliseconds still count forward:
  // 1969-12-31T23:59:59.500Z is -1 * 1000 + 500 = -500.
  const std::int64_t seconds =
      daysFromCivil(*year, *month, *day) * 86400 + *hour * 3600 + *minute * 60 + *second;
  return seconds * 1000 + *millis;
}

std::optional<std::int64_t> dateMilliseconds(const Json& date) {
  if (date.is_string()) return isoMilliseconds(date.get_ref<const std::string&>());
  if (const std::string* count = onlyText(date, "$numberLong")) return plainInteger(*count);
  return std::nullopt;
}

}  // namespace

bool appendCommonTypedValue(bson_t& out, const char* key, int keyLength, const Json& object) {
  if (!object.is_object() || object.size() != 1) return false;
  const std::string& type = object.begin().key();
  const Json& value = object.begin().value();
  if (type == "$oid") {
    if (!value.is_string()) return false;
    const std::string& hex = value.get_ref<const std::string&>();
    if (hex.size() != 24 || !bson_oid_is_valid(hex.c_str(), hex.size())) return false;
    bson_oid_t oid;
    bson_oid_init_from_string(&oid, hex.c_str());
    return bson_append_oid(&out, key, keyLength, &oid);
  }
  if (type == "$numberLong") {
    const std::optional<std::int64_t> number =
        value.is_string() ? plainInteger(value.get_ref<const std::string&>()) : std::nullopt;
    // Tests whether a number was read, not its value, so a 0 is appended too.
    return number && bson_append_int64(&out, key, keyLength, *number);
  }
  if (type == "$numberDecimal") {
    if (!value.is_string()) return false;
    bson_decimal128_t decimal;
    const std::string& text = value.get_ref<const std::string&>();
    // The text is parsed before anything is appended, so a refused one leaves `out` as it was.
    return bson_decimal128_from_string_w_len(text.data(), static_cast<int>(text.size()),
                                             &decimal) &&
           bson_append_decimal128(&out, key, keyLength, &decimal);
  }
  if (type == "$date") {
    const std::optional<std::int64_t> ms = dateMilliseconds(value);
    return ms && bson_append_date_time(&out, key, keyLength, *ms);
  }
  return false;
}

}  // namespace zanfo::platform
