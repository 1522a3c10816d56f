/*
 * Turns a BSON document into relaxed extended JSON, or works out how long that text would be
 * without keeping it. Both entry points at the end set an iterator on the document and hand it to
 * a Writer, which recurses from container to member to value and back into nested containers. The
 * free functions before it format single values and know nothing of nesting or measuring. The same
 * code path serves both uses, so any change to the text written also has to hold for the length
 * counted. A failure stops the walk at once, and its first reason is kept for the caller.
 */
#include "platform/mongo/bson_json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "platform/mongo/bson_integers.h"
#include "platform/mongo/decimal128_value.h"
#include "platform/mongo/json_text.h"

namespace zanfo::platform {
namespace {

// Dates from 1970 to 9999 read as ISO-8601 texts in the relaxed form; others keep their count.
constexpr std::int64_t kLastIsoDateMs = 253402300799999;

template <typename Integer>
void appendInteger(std::string& out, Integer value) {
  // The longest 64-bit integer, -9223372036854775808, takes 20 characters, so 24 are enough and
  // the result of to_chars needs no check.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// A plain number that fits 32 bits reads back as an Int32, so such an Int64 keeps its wrapper;
// a larger one can only read back as an Int64.
void appendInt64(std::string& out, std::int64_t value) {
  // 2147483647 fits and comes out as {"$numberLong":"2147483647"}, while 2147483648 comes out as
  // bare digits.
  if (!fitsInt32(value)) {
    appendInteger(out, value);
    return;
  }
  out += R"({"$numberLong":")";
  appendInteger(out, value);
  out += R"("})";
}

// Fills the digits from the right, so 7 with width 3 gives "007". Digits beyond `width` are
// dropped, and `width` must not exceed the 8 characters of the buffer.
void appendPadded(std::string& out, unsigned value, int width) {
  char buffer[8];
  for (int i = width - 1; i >= 0; --i) {
    buffer[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(buffer, static_cast<std::size_t>(width));
}

void appendDouble(std::string& out, double value) {
  // JSON has no literal for NaN or the infinities, so these take a wrapper before to_chars could
  // write them as bare words.
  if (std::isnan(value)) {
    out += R"({"$numberDouble":"NaN"})";
    return;
  }
  if (std::isinf(value)) {
    out += value > 0 ? R"({"$numberDouble":"Infinity"})" : R"({"$numberDouble":"-Infinity"})";
    return;
  }
  // to_chars without a precision gives the shortest text that reads back as the same double, at
  // most 24 characters. 1e22 becomes "1e+22", whose "e" already marks it as a double; -0.0 becomes
  // "-0" and gets its ".0" below.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  out.append(text);
  // "3" would read back as an integer; "3.0" keeps it a double.
  if (text.find_first_not_of("-0123456789") == std::string_view::npos) out += ".0";
}

// Civil date from days since 1970-01-01 (proleptic Gregorian calendar).
void appendIsoDate(std::string& out, std::int64_t msSinceEpoch) {
  // Division truncates toward zero, so both the day and the time of day are right only for a count
  // that is not negative; appendDate lets no other through.
  const std::int64_t days = msSinceEpoch / 86400000;
  const std::int64_t msOfDay = msSinceEpoch % 86400000;
  // Counts days from 0000-03-01 instead. With years that begin in March the leap day comes last,
  // so it shifts no other month. An era is 400 years, always 146097 days.
  const std::int64_t z = days + 719468;
  const std::int64_t era = z / 146097;
  const auto dayOfEra = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days gathered so far, so that dividing by 365 gives the year. The last day
  // of an era, 146096, gives (146096 - 100 + 4 - 1) / 365 = 399, not 400.
  const unsigned yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months count from March as 0, and each five of them from March span 153 days. For 2000-02-29
  // the day of the year is 365: mp is 1827 / 153 = 11, the day 365 - 337 + 1 = 29 and the month 11
  // - 9 = 2.
  const unsigned mp = (5 * dayOfYear + 2) / 153;
  const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the March-based year before, hence the 1 added: for 2000-02-29,
  // 399 + 4 * 400 + 1 = 2000.
  const auto year = static_cast<unsigned>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));

  const auto ms = static_cast<unsigned>(msOfDay);
  out += R"({"$date":")";
  appendPadded(out, year, 4);
  out.push_back('-');
  appendPadded(out, month, 2);
  out.push_back('-');
  appendPadded(out, day, 2);
  out.push_back('T');
  appendPadded(out, ms / 3600000, 2);
  out.push_back(':');
  appendPadded(out, ms / 60000 % 60, 2);
  out.push_back(':');
  appendPadded(out, ms / 1000 % 60, 2);
  // Whole seconds carry no fraction: 0 ends in "00:00:00Z", 1500 in "00:00:01.500Z".
  if (ms % 1000 != 0) {
    out.push_back('.');
    appendPadded(out, ms % 1000, 3);
  }
  out += R"(Z"})";
}

// The range check also keeps the year within the four digits that appendIsoDate writes. A count of
// -1 becomes {"$date":{"$numberLong":"-1"}}.
void appendDate(std::string& out, std::int64_t msSinceEpoch) {
  if (msSinceEpoch >= 0 && msSinceEpoch <= kLastIsoDateMs) {
    appendIsoDate(out, msSinceEpoch);
    return;
  }
  out += R"({"$date":{"$numberLong":")";
  appendInteger(out, msSinceEpoch);
  out += R"("}})";
}

// Two lowercase digits for each byte, the high half first, so a byte of 5 gives "05".
void appendHex(std::string& out, const std::uint8_t* bytes, std::size_t count) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back(kHex[bytes[i] >> 4]);
    out.push_back(kHex[bytes[i] & 0xF]);
  }
}

void appendOid(std::string& out, const bson_oid_t& oid) {
  out += R"({"$oid":")";
  appendHex(out, oid.bytes, sizeof oid.bytes);
  out += R"("})";
}

void appendBase64(std::string& out, const std::uint8_t* data, std::size_t length) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::size_t i = 0;
  for (; i + 3 <= length; i += 3) {
    const std::uint32_t triple = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    const char quad[] = {kAlphabet[triple >> 18], kAlphabet[(triple >> 12) & 63],
                         kAlphabet[(triple >> 6) & 63], kAlphabet[triple & 63]};
    out.append(quad, 4);
  }
  // One or two bytes left over still make four characters, with "=" in place of the missing ones:
  // 4D gives "TQ==" and 4D 61 gives "TWE=".
  if (const std::size_t rest = length - i; rest > 0) {
    const std::uint32_t triple = (data[i] << 16) | (rest == 2 ? data[i + 1] << 8 : 0);
    const char quad[] = {kAlphabet[triple >> 18], kAlphabet[(triple >> 12) & 63],
                         rest == 2 ? kAlphabet[(triple >> 6) & 63] : '=', '='};
    out.append(quad, 4);
  }
}

// The characters of the base64 form of `length` bytes.
std::size_t base64Length(std::size_t length) {
  // Has to agree with appendBase64, padding included: 4 bytes give 6 / 3 * 4 = 8 characters.
  return (length + 2) / 3 * 4;
}

// Holds references to the caller's text and count, which must outlive it. When measuring, the
// length so far is the count plus whatever the scratch text still holds, so the order in which the
// two grow does not matter.
class Writer {
 public:
  // With `measured`, what would be written is counted into it instead (see measure()).
  explicit Writer(std::string& out, std::size_t* measured = nullptr)
      : out_(out), measured_(measured) {}

  // Writes the members of the document or array that `iter` has just been set on.
  bool writeContainer(bson_iter_t& iter, bool isArray, int depth) {
    // The outermost document has depth 0. The limit also bounds the recursion, and so the stack
    // that hostile or broken data can use.
    if (depth > kMaxJsonDepth) {
      return fail("it is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    out_.push_back(isArray ? '[' : '{');
    bool first = true;
    while (bson_iter_next(&iter)) {
      if (!first) out_.push_back(',');
      first = false;
      // BSON stores an array's indexes as names; JSON gives them by position, so they are left
      // out.
      if (!isArray) {
        writeString(std::string_view(bson_iter_key(&iter), bson_iter_key_len(&iter)));
        out_.push_back(':');
      }
      if (!writeValue(iter, depth)) return false;
      countWritten();
    }
    // bson_iter_next answers false both at the end and at corrupt data; only err_off tells the two
    // apart. Without this check a damaged document would pass for a shorter one.
    if (iter.err_off != 0) return fail(kCorrupt);  // iteration stopped at corrupt data
    out_.push_back(isArray ? ']' : '}');
    return true;
  }

  const std::string& failure() const { return failure_; }

  // While measuring: counts what the scratch text holds, and empties it.
  void measure() {
    *measured_ += out_.size();
    // Emptied so that the same characters are not counted again the next time.
    out_.clear();
  }

 private:
  static constexpr const char* kCorrupt = "its BSON data is corrupt";

  // While measuring, the scratch text is emptied into the count now and then, so that it stays
  // short; strings and binary data, the long parts, are only counted.
  static constexpr std::size_t kCountedAtOnce = 4096;

  // Runs after each member. Outside measuring it must leave the text alone, since that is the
  // caller's result.
  void countWritten() {
    if (measured_ != nullptr && out_.size() >= kCountedAtOnce) measure();
  }

  void writeString(std::string_view text) {
    if (measured_ != nullptr) {
      *measured_ += jsonStringLength(text);
    } else {
      appendJsonString(out_, text);
    }
  }

  void writeCString(const char* text) {
    writeString(text != nullptr ? std::string_view(text) : std::string_view());
  }

  void writeBinary(const bson_iter_t& iter) {
    bson_subtype_t subtype = BSON_SUBTYPE_BINARY;
    std::uint32_t length = 0;
    const std::uint8_t* data = nullptr;
    bson_iter_binary(&iter, &subtype, &length, &data);
    out_ += R"({"$binary":{"base64":")";
    if (measured_ != nullptr) {
      *measured_ += base64Length(length);
    } else {
      appendBase64(out_, data, length);
    }
    out_ += R"(","subType":")";
    const auto subtypeByte = static_cast<std::uint8_t>(subtype);
    appendHex(out_, &subtypeByte, 1);
    out_ += R"("}})";
  }

  // Returns false so that callers can fail and return in one statement.
  bool fail(std::string why) {
    if (failure_.empty()) failure_ = std::move(why);
    return false;
  }

  bool writeNested(const bson_iter_t& iter, bool isArray, int depth) {
    std::uint32_t length = 0;
    const std::uint8_t* data = nullptr;
    if (isArray) {
      bson_iter_array(&iter, &length, &data);
    } else {
      bson_iter_document(&iter, &length, &data);
    }
    // bson_init_static checks the zero that ends the nested document; the iterator does not.
    bson_t nested;
    bson_iter_t child;
    // The view and its iterator point into the parent's bytes without copying, and live on this
    // frame until writeContainer returns.
    if (data == nullptr || !bson_init_static(&nested, data, length) ||
        !bson_iter_init(&child, &nested)) {
      return fail(kCorrupt);
    }
    return writeContainer(child, isArray, depth + 1);
  }

  // Appends one value without a comma. It returns false for a nested container that fails or a
  // type it does not know.
  bool writeValue(const bson_iter_t& iter, int depth) {
    switch (bson_iter_type(&iter)) {
      case BSON_TYPE_DOUBLE:
        appendDouble(out_, bson_iter_double(&iter));
        return true;
      case BSON_TYPE_UTF8: {
        std::uint32_t length = 0;
        const char* text = bson_iter_utf8(&iter, &length);
        // The stored length is used rather than the closing zero, so a NUL inside the string does
        // not cut it short.
        writeString(std::string_view(text, length));
        return true;
      }
      case BSON_TYPE_DOCUMENT:
        return writeNested(iter, false, depth);
      case BSON_TYPE_ARRAY:
        return writeNested(iter, true, depth);
      case BSON_TYPE_BINARY:
        writeBinary(iter);
        return true;
      case BSON_TYPE_UNDEFINED:
        out_ += R"({"$undefined":true})";
        return true;
      case BSON_TYPE_OID:
        appendOid(out_, *bson_iter_oid(&iter));
        return true;
      case BSON_TYPE_BOOL:
        out_ += bson_iter_bool(&iter) ? "true" : "false";
        return true;
      case BSON_TYPE_DATE_TIME:
        appendDate(out_, bson_iter_date_time(&iter));
        return true;
      case BSON_TYPE_NULL:
        out_ += "null";
        return true;
      case BSON_TYPE_REGEX: {
        const char* options = nullptr;
        const char* pattern = bson_iter_regex(&iter, &options);
        out_ += R"({"$regularExpression":{"pattern":)";
        writeCString(pattern);
        out_ += R"(,"options":)";
        writeCString(options);
        out_ += "}}";
        return true;
      }
      case BSON_TYPE_DBPOINTER: {
        std::uint32_t length = 0;
        const char* collection = nullptr;
        const bson_oid_t* oid = nullptr;
        bson_iter_dbpointer(&iter, &length, &collection, &oid);
        out_ += R"({"$dbPointer":{"$ref":)";
        writeString(std::string_view(collection, length));
        out_ += R"(,"$id":)";
        appendOid(out_, *oid);
        out_ += "}}";
        return true;
      }
      case BSON_TYPE_CODE: {
        std::uint32_t length = 0;
        const char* code = bson_iter_code(&iter, &length);
        out_ += R"({"$code":)";
        writeString(std::string_view(code, length));
        out_.push_back('}');
        return true;
      }
      case BSON_TYPE_SYMBOL: {
        std::uint32_t length = 0;
        const char* symbol = bson_iter_symbol(&iter, &length);
        out_ += R"({"$symbol":)";
        writeString(std::string_view(symbol, length));
        out_.push_back('}');
        return true;
      }
      case BSON_TYPE_CODEWSCOPE:
        return writeCodeWithScope(iter, depth);
      case BSON_TYPE_INT32:
        appendInteger(out_, bson_iter_int32(&iter));
        return true;
      case BSON_TYPE_TIMESTAMP: {
        std::uint32_t timestamp = 0;
        std::uint32_t increment = 0;
        bson_iter_timestamp(&iter, &timestamp, &increment);
        out_ += R"({"$timestamp":{"t":)";
        appendInteger(out_, timestamp);
        out_ += R"(,"i":)";
        appendInteger(out_, increment);
        out_ += "}}";
        return true;
      }
      case BSON_TYPE_INT64:
        appendInt64(out_, bson_iter_int64(&iter));
        return true;
      case BSON_TYPE_DECIMAL128: {
        bson_decimal128_t stored;
        bson_iter_decimal128(&iter, &stored);
        // libbson writes a significand beyond 34 digits as digits that read back as another value.
        const bson_decimal128_t value = canonicalDecimal128(stored);
        char text[BSON_DECIMAL128_STRING];
        bson_decimal128_to_string(&value, text);
        out_ += R"({"$numberDecimal":")";
        out_ += text;
        out_ += R"("})";
        return true;
      }
      case BSON_TYPE_MAXKEY:
        out_ += R"({"$maxKey":1})";
        return true;
      case BSON_TYPE_MINKEY:
        out_ += R"({"$minKey":1})";
        return true;
      // No value has this type; it leaves the switch for the refusal below, as does any type byte
      // without a case.
      case BSON_TYPE_EOD:
        break;
    }
    char type[8];
    std::snprintf(type, sizeof type, "0x%02x", static_cast<unsigned>(bson_iter_type(&iter)));
    return fail(std::string("it holds a value of a type that BSON does not define (") + type + ")");
  }

  bool writeCodeWithScope(const bson_iter_t& iter, int depth) {
    std::uint32_t codeLength = 0;
    std::uint32_t scopeLength = 0;
    const std::uint8_t* scopeData = nullptr;
    const char* code = bson_iter_codewscope(&iter, &codeLength, &scopeLength, &scopeData);
    bson_iter_t scope;
    if (!bson_iter_init_from_data(&scope, scopeData, scopeLength)) return fail(kCorrupt);
    out_ += R"({"$code":)";
    writeString(std::string_view(code, codeLength));
    out_ += R"(,"$scope":)";
    // The scope counts as one level deeper, so scopes within scopes meet the same depth limit as
    // documents.
    if (!writeContainer(scope, false, depth + 1)) return false;
    out_.push_back('}');
    return true;
  }

  std::string& out_;
  std::size_t* measured_;
  std::string failure_;
};

}  // namespace

// Appends after whatever `out` already holds. When it returns false, `out` may have gained the
// beginning of the text, which the caller has to drop. `failure` may be null, and is left
// untouched on success.
bool appendRelaxedJson(std::string& out, const bson_t& document, std::string* failure) {
  bson_iter_t iter;
  Writer writer(out);
  const bool written = bson_iter_init(&iter, &document) && writer.writeContainer(iter, false, 0);
  if (!written && failure != nullptr) {
    *failure = writer.failure().empty() ? "its BSON data is corrupt" : writer.failure();
  }
  return written;
}

// Yields no length for the documents that appendRelaxedJson refuses, as both run the same walk.
std::optional<std::size_t> relaxedJsonLength(const bson_t& document) {
  std::string scratch;
  std::size_t length = 0;
  bson_iter_t iter;
  Writer writer(scratch, &length);
  if (!bson_iter_init(&iter, &document) || !writer.writeContainer(iter, false, 0)) {
    return std::nullopt;
  }
  // Adds the remainder still in the scratch text, the closing brace at least; without this a short
  // document would count only its strings and binary data.
  writer.measure();
  return length;
}

}  // namespace zanfo::platform
