/*
 * Checks the relaxed JSON writer by building BSON documents with libbson, writing them and reading
 * the text back. The text is compared with a fixed expectation or, for random documents, with the
 * document itself and with what libbson's own relaxed output reads back as. Alongside,
 * relaxedJsonLength must give the exact size of the text and relaxedJsonBoundOf at least that
 * size. The random tests share the flag smallInt64Written, which has to be cleared before a
 * document is built and looked at after it. The remaining tests cover refused documents and how
 * JsonArrayBuilder splits a large answer into pieces.
 */
#include "platform/mongo/bson_json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bson_names.h"
#include "bson_test_util.h"
#include "platform/mongo/json_array_builder.h"
#include "relaxed_json_bound.h"

namespace zanfo::platform {
namespace {

using testing::bytesOf;
using testing::canonical;
using testing::canonicalOfJson;
using testing::readBack;
using testing::writeJson;

// The text must be 24 hexadecimal digits: bson_oid_init_from_string reports no error to its
// caller.
bson_oid_t oidOf(const char* hex) {
  bson_oid_t oid;
  bson_oid_init_from_string(&oid, hex);
  return oid;
}

// The appender is a plain function pointer, so a case's lambda cannot capture anything. What it
// needs must be a constant or have static storage.
struct ValueCase {
  const char* name;
  void (*append)(bson_t*);  // appends one member named "v"
  std::string expected;     // the whole document's JSON
};

std::vector<ValueCase> valueCases() {
  // Static because the lambdas without captures use it, and they run when a test does, long after
  // this function has returned.
  static const bson_oid_t oid = oidOf("65a1b2c3d4e5f60718293a4b");
  return {
      {"double fraction", [](bson_t* b) { bson_append_double(b, "v", -1, 2295.649); },
       R"({"v":2295.649})"},
      {"double integral keeps a fraction", [](bson_t* b) { bson_append_double(b, "v", -1, 3.0); },
       R"({"v":3.0})"},
      {"double negative zero", [](bson_t* b) { bson_append_double(b, "v", -1, -0.0); },
       R"({"v":-0.0})"},
      {"double tiny", [](bson_t* b) { bson_append_double(b, "v", -1, 0.1); }, R"({"v":0.1})"},
      {"double huge", [](bson_t* b) { bson_append_double(b, "v", -1, 1e300); }, R"({"v":1e+300})"},
      {"double subnormal", [](bson_t* b) { bson_append_double(b, "v", -1, 5e-324); },
       R"({"v":5e-324})"},
      {"double NaN",
       [](bson_t* b) { bson_append_double(b, "v", -1, std::numeric_limits<double>::quiet_NaN()); },
       R"({"v":{"$numberDouble":"NaN"}})"},
      {"double infinity",
       [](bson_t* b) { bson_append_double(b, "v", -1, std::numeric_limits<double>::infinity()); },
       R"({"v":{"$numberDouble":"Infinity"}})"},
      {"double negative infinity",
       [](bson_t* b) { bson_append_double(b, "v", -1, -std::numeric_limits<double>::infinity()); },
       R"({"v":{"$numberDouble":"-Infinity"}})"},
      {"string escapes",
       [](bson_t* b) { bson_append_utf8(b, "v", -1, "a\"b\\c\n\t\r\b\f\x01\x1f/\x7f", -1); },
       "{\"v\":\"a\\\"b\\\\c\\n\\t\\r\\b\\f\\u0001\\u001f/\x7f\"}"},
      {"string with NUL", [](bson_t* b) { bson_append_utf8(b, "v", -1, "a\0b", 3); },
       R"({"v":"a\u0000b"})"},
      {"string non-ASCII", [](bson_t* b) { bson_append_utf8(b, "v", -1, "Zürich €𝄞", -1); },
       R"({"v":"Zürich €𝄞"})"},
      {"object id", [](bson_t* b) { bson_append_oid(b, "v", -1, &oid); },
       R"({"v":{"$oid":"65a1b2c3d4e5f60718293a4b"}})"},
      {"date with milliseconds",
       [](bson_t* b) { bson_append_date_time(b, "v", -1, 1600000000123); },
       R"({"v":{"$date":"2020-09-13T12:26:40.123Z"}})"},
      {"date whole seconds", [](bson_t* b) { bson_append_date_time(b, "v", -1, 0); },
       R"({"v":{"$date":"1970-01-01T00:00:00Z"}})"},
      {"date leap day", [](bson_t* b) { bson_append_date_time(b, "v", -1, 951782400007); },
       R"({"v":{"$date":"2000-02-29T00:00:00.007Z"}})"},
      {"date last ISO millisecond",
       [](bson_t* b) { bson_append_date_time(b, "v", -1, 253402300799999); },
       R"({"v":{"$date":"9999-12-31T23:59:59.999Z"}})"},
      {"date before 1970", [](bson_t* b) { bson_append_date_time(b, "v", -1, -5); },
       R"({"v":{"$date":{"$numberLong":"-5"}}})"},
      {"date after 9999", [](bson_t* b) { bson_append_date_time(b, "v", -1, 253402300800000); },
       R"({"v":{"$date":{"$numberLong":"253402300800000"}}})"},
      {"date at the least count, under an empty name",
       [](bson_t* b) {
         // The count takes 20 characters, the most an Int64 can need, while the name takes none.
         // Its magnitude does not fit an Int64, so code that negates it before printing would
         // overflow.
         bson_append_date_time(b, "", -1, std::numeric_limits<std::int64_t>::min());
       },
       R"({"":{"$date":{"$numberLong":"-9223372036854775808"}}})"},
      {"int32", [](bson_t* b) { bson_append_int32(b, "v", -1, -2147483647 - 1); },
       R"({"v":-2147483648})"},
      {"int64",
       [](bson_t* b) { bson_append_int64(b, "v", -1, std::numeric_limits<std::int64_t>::max()); },
       R"({"v":9223372036854775807})"},
      {"int64 lowest",
       [](bson_t* b) { bson_append_int64(b, "v", -1, std::numeric_limits<std::int64_t>::min()); },
       R"({"v":-9223372036854775808})"},
      {"int64 just beyond int32", [](bson_t* b) { bson_append_int64(b, "v", -1, 2147483648); },
       R"({"v":2147483648})"},
      // A plain number that fits 32 bits reads back as an Int32: the wrapper keeps it an Int64.
      {"int64 small", [](bson_t* b) { bson_append_int64(b, "v", -1, 5); },
       R"({"v":{"$numberLong":"5"}})"},
      {"int64 at int32's bounds",
       [](bson_t* b) {
         // Both ends of the 32-bit range are included in the wrapped form: 2147483647 is wrapped
         // here, while 2147483648 in an earlier case is written plain.
         bson_append_int64(b, "v", -1, std::numeric_limits<std::int32_t>::min());
         bson_append_int64(b, "w", -1, std::numeric_limits<std::int32_t>::max());
       },
       R"({"v":{"$numberLong":"-2147483648"},"w":{"$numberLong":"2147483647"}})"},
      {"decimal128",
       [](bson_t* b) {
         bson_decimal128_t value;
         // The value is 150 times 10^1. The text must keep the trailing zero, since 15 times 10^2
         // is equal in value but has other bytes.
         bson_decimal128_from_string("-1.50E+3", &value);
         bson_append_decimal128(b, "v", -1, &value);
       },
       R"({"v":{"$numberDecimal":"-1.50E+3"}})"},
      {"binary generic",
       [](bson_t* b) {
         // Three bytes fill one base64 group, so there is no padding. The length is passed
         // explicitly because the data starts with a zero byte.
         bson_append_binary(b, "v", -1, BSON_SUBTYPE_BINARY,
                            reinterpret_cast<const std::uint8_t*>("\x00\xff\x10"), 3);
       },
       R"({"v":{"$binary":{"base64":"AP8Q","subType":"00"}}})"},
      {"binary uuid one padding",
       [](bson_t* b) {
         // Sixteen bytes are five groups of three and one byte over, which gives 20 characters,
         // then "Zg" and two padding signs.
         bson_append_binary(b, "v", -1, BSON_SUBTYPE_UUID,
                            reinterpret_cast<const std::uint8_t*>("0123456789abcdef"), 16);
       },
       R"({"v":{"$binary":{"base64":"MDEyMzQ1Njc4OWFiY2RlZg==","subType":"04"}}})"},
      {"binary old subtype",
       [](bson_t* b) {
         // BSON stores a second length inside binary data of this subtype. The expected base64
         // covers just the two bytes "ab", so that inner length must not reach the text.
         bson_append_binary(b, "v", -1, BSON_SUBTYPE_BINARY_DEPRECATED,
                            reinterpret_cast<const std::uint8_t*>("ab"), 2);
       },
       R"({"v":{"$binary":{"base64":"YWI=","subType":"02"}}})"},
      {"binary user subtype, empty",
       [](bson_t* b) { bson_append_binary(b, "v", -1, BSON_SUBTYPE_USER, nullptr, 0); },
       R"({"v":{"$binary":{"base64":"","subType":"80"}}})"},
      {"regex", [](bson_t* b) { bson_append_regex(b, "v", -1, "^a\"b.*$", "ix"); },
       R"({"v":{"$regularExpression":{"pattern":"^a\"b.*$","options":"ix"}}})"},
      {"timestamp", [](bson_t* b) { bson_append_timestamp(b, "v", -1, 4294967295u, 7); },
       R"({"v":{"$timestamp":{"t":4294967295,"i":7}}})"},
      {"min key", [](bson_t* b) { bson_append_minkey(b, "v", -1); }, R"({"v":{"$minKey":1}})"},
      {"max key", [](bson_t* b) { bson_append_maxkey(b, "v", -1); }, R"({"v":{"$maxKey":1}})"},
      {"null", [](bson_t* b) { bson_append_null(b, "v", -1); }, R"({"v":null})"},
      {"undefined", [](bson_t* b) { bson_append_undefined(b, "v", -1); },
       R"({"v":{"$undefined":true}})"},
      {"booleans",
       [](bson_t* b) {
         bson_append_bool(b, "v", -1, true);
         bson_append_bool(b, "w", -1, false);
       },
       R"({"v":true,"w":false})"},
      {"code", [](bson_t* b) { bson_append_code(b, "v", -1, "function(){return \"x\";}"); },
       R"({"v":{"$code":"function(){return \"x\";}"}})"},
      {"symbol", [](bson_t* b) { bson_append_symbol(b, "v", -1, "sym", -1); },
       R"({"v":{"$symbol":"sym"}})"},
      {"code with scope",
       [](bson_t* b) {
         bson_t scope;
         bson_init(&scope);
         bson_append_int32(&scope, "x", -1, 1);
         // The scope is copied into the document, so it can be destroyed straight afterwards.
         bson_append_code_with_scope(b, "v", -1, "x+1", &scope);
         bson_destroy(&scope);
       },
       R"({"v":{"$code":"x+1","$scope":{"x":1}}})"},
      {"db pointer", [](bson_t* b) { bson_append_dbpointer(b, "v", -1, "db.coll", &oid); },
       R"({"v":{"$dbPointer":{"$ref":"db.coll","$id":{"$oid":"65a1b2c3d4e5f60718293a4b"}}}})"},
      {"nested arrays and documents",
       [](bson_t* b) {
         // An open child writes into its parent's buffer. Children must therefore be ended from
         // the inside out, and a parent takes no members of its own while a child is open.
         bson_t outer, inner, doc;
         bson_append_array_begin(b, "v", -1, &outer);
         bson_append_int32(&outer, "0", -1, 1);
         bson_append_array_begin(&outer, "1", -1, &inner);
         bson_append_utf8(&inner, "0", -1, "two", -1);
         bson_append_array_end(&outer, &inner);
         bson_append_document_begin(&outer, "2", -1, &doc);
         bson_append_null(&doc, "k", -1);
         bson_append_document_end(&outer, &doc);
         bson_append_array_end(b, &outer);
         bson_t empty;
         bson_append_document_begin(b, "e", -1, &empty);
         bson_append_document_end(b, &empty);
         // The same bson_t can serve again because the document it stood for has been ended.
         bson_append_array_begin(b, "a", -1, &empty);
         bson_append_array_end(b, &empty);
       },
       R"({"v":[1,["two"],{"k":null}],"e":{},"a":[]})"},
      {"member order kept, keys escaped",
       [](bson_t* b) {
         // The names are in neither ascending nor descending order, so a writer that sorted
         // members would be caught.
         bson_append_int32(b, "z", -1, 1);
         bson_append_int32(b, "a\"\n", -1, 2);
         bson_append_int32(b, "m", -1, 3);
       },
       R"({"z":1,"a\"\n":2,"m":3})"},
  };
}

class WriterValueTest : public ::testing::TestWithParam<ValueCase> {};

// Runs once per entry of valueCases. The text comparison pins the exact form, and the byte
// comparison at the end is the strictest: it also notices a changed number type or member order.
TEST_P(WriterValueTest, WritesCompactRelaxedJsonThatReadsBackAsTheSameDocument) {
  const ValueCase& c = GetParam();
  BsonDocument document(bson_new());
  c.append(document.get());

  const std::string ours = writeJson(*document.get());
  EXPECT_EQ(ours, c.expected);
  // The length must be exact, whereas the bound on the next line may be too large but not too
  // small.
  EXPECT_EQ(relaxedJsonLength(*document.get()), ours.size());
  EXPECT_GE(testsupport::relaxedJsonBoundOf(*document.get()), ours.size());
  EXPECT_EQ(canonicalOfJson(ours), canonical(*document.get()));
  EXPECT_EQ(bytesOf(readBack(ours)), bytesOf(*document.get())) << "our reader gives the very bytes";

  // libbson's own relaxed form, read back, is the same document as ours read back.
  char* theirs = bson_as_relaxed_extended_json(document.get(), nullptr);
  // Fatal, because the pointer is used as a string below; libbson returns null when it cannot
  // convert a document.
  ASSERT_NE(theirs, nullptr);
  // libbson writes a year it cannot read back, and small Int64 values as plain numbers.
  const std::string name = c.name;
  // The exceptions are matched by the text of the case names, so renaming one of those cases
  // brings the comparison back. "int64 just beyond int32" stays compared, since 2147483648 reads
  // back as an Int64 even when plain.
  if (name != "date after 9999" && !name.starts_with("int64 small") &&
      name != "int64 at int32's bounds") {
    EXPECT_EQ(canonicalOfJson(ours), canonicalOfJson(theirs)) << theirs;
  }
  // libbson allocated the string, so bson_free must release it. The comparison above is not fatal,
  // so this line is reached even when it fails.
  bson_free(theirs);
}

INSTANTIATE_TEST_SUITE_P(EveryType, WriterValueTest, ::testing::ValuesIn(valueCases()),
                         [](const auto& info) {
                           // gtest accepts only letters, digits and underscores in these names,
                           // and they must be unique: "double huge" becomes "double_huge". Two
                           // case names that differ just in punctuation would collide.
                           std::string name;
                           for (const char c : std::string(info.param.name)) {
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

// A Decimal128 that JSON cannot write as it is encoded is written as the value it holds, which
// reads back in that value's one encoding.
TEST(WriterTest, DecimalsEncodedOutOfTheCanonicalFormWriteTheirValue) {
  // high and low are the encoding that goes in; readHigh and readLow are the encoding expected
  // once the text has been read back.
  struct Case {
    const char* name;
    std::uint64_t high;
    std::uint64_t low;
    const char* text;
    std::uint64_t readHigh;
    std::uint64_t readLow;
  };
  // Below the sign, the usual form has 14 exponent bits, biased by 6176, then 113 significand
  // bits. 0xb03d gives 6174, hence exponent -2, and a significand above 10^34 - 1 counts as zero:
  // "-0.00". In the form starting with 11 the exponent sits two bits lower, so 0x7000000000000010
  // gives 8192 - 6176 = 2016.
  const Case cases[] = {
      // 10^34 at exponent 0: one digit too many, so zero; libbson writes its 35 digits.
      {"significand of 10^34", 0x3041ed09bead87c0, 0x378d8e6400000000, "0", 0x3040000000000000, 0},
      {"largest significand the field holds, negative, exponent -2", 0xb03dffffffffffff,
       0xffffffffffffffff, "-0.00", 0xb03c000000000000, 0},
      // The form whose combination field starts with 11 implies a significand beyond 2^113.
      {"implied significand", 0x7000000000000010, 0, "0E+2016", 0x4000000000000000, 0},
      {"implied significand, largest exponent", 0x77ff800000000000, 0, "0E+6111",
       0x5ffe000000000000, 0},
      {"NaN with a sign and a payload", 0xfc00000000000000, 5, "NaN", 0x7c00000000000000, 0},
      {"infinity with a payload", 0xf800000000000000, 7, "-Infinity", 0xf800000000000000, 0},
      // The largest significand that is one: written and read as it is.
      {"34 nines", 0x3041ed09bead87c0, 0x378d8e63ffffffff, "9999999999999999999999999999999999",
       0x3041ed09bead87c0, 0x378d8e63ffffffff},
  };
  for (const Case& c : cases) {
    BsonDocument document(bson_new());
    bson_decimal128_t value;
    // The halves are set directly, since parsing a decimal text would not produce these unusual
    // encodings.
    value.high = c.high;
    value.low = c.low;
    bson_append_decimal128(document.get(), "v", -1, &value);
    const std::string json = writeJson(*document.get());
    EXPECT_EQ(json, std::string(R"({"v":{"$numberDecimal":")") + c.text + R"("}})") << c.name;

    BsonDocument expected(bson_new());
    value.high = c.readHigh;
    value.low = c.readLow;
    bson_append_decimal128(expected.get(), "v", -1, &value);
    // Comparing bytes shows that the sign and exponent of a zero survive, which a comparison of
    // numeric values would miss.
    EXPECT_EQ(bytesOf(readBack(json)), bytesOf(*expected.get())) << c.name;
  }
}

TEST(WriterTest, ShortestDoublesReadBackExactly) {
  std::mt19937_64 random(20261214);
  // Random bit patterns, not random values, make the binary exponents equally likely, so very
  // large, tiny and subnormal numbers turn up.
  std::uniform_int_distribution<std::uint64_t> bits;
  for (int i = 0; i < 20000; ++i) {
    double value = std::bit_cast<double>(bits(random));
    // Infinities and NaNs are one exponent in 2048, so about ten of the 20000 patterns are
    // skipped. They have a wrapped form, which the table of values covers.
    if (!std::isfinite(value)) continue;
    BsonDocument document(bson_new());
    bson_append_double(document.get(), "v", -1, value);
    const std::string json = writeJson(*document.get());
    ASSERT_EQ(canonicalOfJson(json), canonical(*document.get())) << json;
  }
}

// Random documents of every kind of value, nested: ours must read back as the very document.
// A member name: one letter and a number. Built by appending, since GCC 12's optimiser reports a
// false overlap for "k" + std::to_string(n).
std::string prefixed(char letter, unsigned long number) {
  // Parentheses matter: with braces this would be a string of two characters, the first with code
  // 1. prefixed('k', 42) gives "k42".
  std::string name(1, letter);
  name += std::to_string(number);
  return name;
}

// Set when a value of appendRandomValue is an Int64 that also fits 32 bits, which libbson's
// relaxed form writes as a plain number (read back as an Int32).
bool smallInt64Written = false;

// Appends one value of a random kind under key, calling itself for the members of arrays and
// documents. It sets smallInt64Written but does not clear it, so the flag covers everything
// appended since the caller's reset.
void appendRandomValue(bson_t* into, const std::string& key, std::mt19937& random, int depth) {
  static const char* const kTexts[] = {
      "", "plain", "quote\" and \\", "tab\tnew\nline", "Grüße, 世界 🌍", "\x01\x02"};
  // Kinds 10 and 11 are the containers and can be drawn at depths 0 to 3. At depth 4 only the ten
  // simple kinds remain, which ends the recursion.
  const int kind = static_cast<int>(random() % (depth < 4 ? 12 : 10));
  const char* k = key.c_str();
  switch (kind) {
    case 0:
      // A 32-bit integer scaled by 2^-40 to 2^39 fits a double's 53-bit significand exactly and
      // stays finite.
      bson_append_double(into, k, -1, std::ldexp(double(random()), int(random() % 80) - 40));
      break;
    case 1:
      bson_append_utf8(into, k, -1, kTexts[random() % 6], -1);
      break;
    case 2: {
      bson_oid_t oid;
      // This id comes from libbson's own generator, not from random, so it differs between runs
      // with the same seed. Its text has 24 digits either way.
      bson_oid_init(&oid, nullptr);
      bson_append_oid(into, k, -1, &oid);
      break;
    }
    case 3:
      // At most 4294967295 seconds and 999 milliseconds after 1970, which falls in 2106, so these
      // dates stay within the range written as ISO text.
      bson_append_date_time(into, k, -1, std::int64_t(random()) * 1000 + random() % 1000);
      break;
    case 4:
      bson_append_int32(into, k, -1, std::int32_t(random()));
      break;
    case 5:
      // The first branch shifts 32 random bits up by 31, which gives a non-negative value below
      // 2^63. The second takes a value of the 32-bit range, negative ones included, and has to
      // report it through the flag.
      if (random() % 2 == 0) {
        bson_append_int64(into, k, -1, (std::int64_t(random()) << 31) ^ random());
      } else {
        bson_append_int64(into, k, -1, std::int32_t(random()));
        smallInt64Written = true;
      }
      break;
    case 6: {
      bson_decimal128_t value{random(), random()};
      // Keeps the significand bits and sets a positive sign and exponent 0. The two halves hold 32
      // random bits apiece, so the significand is below 2^96 and thus below 10^34: the encoding is
      // canonical and can read back byte for byte.
      value.high = (value.high & 0x0001FFFFFFFFFFFFull) | 0x3040000000000000ull;
      bson_append_decimal128(into, k, -1, &value);
      break;
    }
    case 7: {
      std::uint8_t bytes[7];
      for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
      // The length is 0 to 7, so the seven bytes suffice, empty data occurs, and so do the three
      // cases of base64 padding.
      bson_append_binary(into, k, -1, BSON_SUBTYPE_BINARY, bytes, random() % 8);
      break;
    }
    case 8:
      bson_append_bool(into, k, -1, random() % 2 == 0);
      break;
    case 9:
      bson_append_null(into, k, -1);
      break;
    default: {
      const bool isArray = kind == 10;
      // Refers to the parent's buffer until it is ended, so into must not be appended to inside
      // the loop below.
      bson_t child;
      if (isArray) {
        bson_append_array_begin(into, k, -1, &child);
      } else {
        bson_append_document_begin(into, k, -1, &child);
      }
      // Zero to four members, so empty arrays and documents are covered too.
      const int members = static_cast<int>(random() % 5);
      for (int i = 0; i < members; ++i) {
        // Array members are named by their index, as BSON requires. Document members draw from 100
        // names, so one document can hold the same name twice, which the random test has to allow
        // for.
        appendRandomValue(&child, isArray ? std::to_string(i) : prefixed('k', random() % 100),
                          random, depth + 1);
      }
      // The call that ends the child must match the one that began it.
      if (isArray) {
        bson_append_array_end(into, &child);
      } else {
        bson_append_document_end(into, &child);
      }
    }
  }
}

TEST(WriterTest, RandomDocumentsReadBackAsTheSameDocumentAndAsLibbsonsOutputDoes) {
  // Fixed, so that a failure can be repeated, and printed in the failure messages.
  const unsigned seed = 1214;
  std::mt19937 random(seed);
  for (int n = 0; n < 500; ++n) {
    BsonDocument document(bson_new());
    const int members = 1 + static_cast<int>(random() % 8);
    // Must come before the members are appended; a flag left over from the previous document would
    // skip the comparison with libbson for this one.
    smallInt64Written = false;
    for (int i = 0; i < members; ++i) {
      // The top-level names f0 to f7 are distinct, so a repeated name can come only from a nested
      // document.
      appendRandomValue(document.get(), prefixed('f', i), random, 0);
    }
    const std::string ours = writeJson(*document.get());
    ASSERT_EQ(canonicalOfJson(ours), canonical(*document.get())) << "seed " << seed << ": " << ours;
    ASSERT_EQ(relaxedJsonLength(*document.get()), ours.size()) << "seed " << seed << ": " << ours;
    ASSERT_GE(testsupport::relaxedJsonBoundOf(*document.get()), ours.size()) << "seed " << seed;
    // The JSON reader keeps one member per name, the last one written.
    if (!testsupport::namesAMemberTwice(*document.get())) {
      ASSERT_EQ(bytesOf(readBack(ours)), bytesOf(*document.get()))
          << "seed " << seed << ": " << ours;
    }
    // Placed after the checks of our own text, so that only the comparison with libbson is
    // skipped, and before the string that would need freeing.
    if (smallInt64Written) continue;
    char* theirs = bson_as_relaxed_extended_json(document.get(), nullptr);
    ASSERT_EQ(canonicalOfJson(ours), canonicalOfJson(theirs)) << "seed " << seed;
    bson_free(theirs);
  }
}

TEST(WriterTest, InvalidUtf8InValuesAndKeysBecomesEscapedReplacementCharacters) {
  struct Case {
    std::string input;
    std::string expected;  // the string's JSON text
  };
  // Escaped, so that the text tells a replaced byte from a real U+FFFD.
  const std::string r = "\\ufffd";
  // One escape stands for one bad byte, not for a whole bad sequence: the cut-off "\xE2\x82" gives
  // two. In "\xE2\x82\xAC\xE2" the first three bytes are a complete euro sign and stay, and the
  // last byte alone is replaced.
  const std::vector<Case> cases = {
      {"ab\xff", "\"ab" + r + "\""},
      {"\x80x", "\"" + r + "x\""},                        // stray continuation byte
      {"\xC0\xAF", "\"" + r + r + "\""},                  // overlong '/'
      {"\xED\xA0\x80", "\"" + r + r + r + "\""},          // UTF-16 surrogate
      {"\xF4\x90\x80\x80", "\"" + r + r + r + r + "\""},  // beyond U+10FFFF
      {"\xE2\x82", "\"" + r + r + "\""},                  // cut short at the end
      {"\xE2\x82\xAC\xE2", "\"€" + r + "\""},
      {"\xEF\xBF\xBD\xff", "\"\xEF\xBF\xBD" + r + "\""},  // a real U+FFFD keeps its bytes
  };
  for (const Case& c : cases) {
    BsonDocument document(bson_new());
    bson_append_utf8(document.get(), "v", -1, c.input.data(), static_cast<int>(c.input.size()));
    const std::string json = writeJson(*document.get());
    EXPECT_EQ(json, "{\"v\":" + c.expected + "}");
    // A bad byte grows into six characters, so a length taken from the input's size would come out
    // too small here.
    EXPECT_EQ(relaxedJsonLength(*document.get()), json.size());
    EXPECT_GE(testsupport::relaxedJsonBoundOf(*document.get()), json.size());
    // With exceptions turned off, nlohmann's parser returns a discarded value for malformed JSON
    // or invalid UTF-8.
    EXPECT_FALSE(nlohmann::json::parse(json, nullptr, false).is_discarded()) << json;
  }
  // Names take the same replacement as values.
  BsonDocument badKey(bson_new());
  bson_append_int32(badKey.get(), "k\xfe", -1, 1);
  EXPECT_EQ(writeJson(*badKey.get()), "{\"k" + r + "\":1}");
}

// {"a":{"a":...1}} with `levels` documents below the top one.
void appendNested(bson_t* into, int levels) {
  // The innermost document holds the number, so levels = 2 gives {"a":{"a":{"a":1}}}, which is
  // three objects.
  if (levels == 0) {
    bson_append_int32(into, "a", -1, 1);
    return;
  }
  bson_t child;
  bson_append_document_begin(into, "a", -1, &child);
  // The child must be complete before it is ended, since ending it fixes its length in the parent.
  appendNested(&child, levels - 1);
  bson_append_document_end(into, &child);
}

BsonDocument nestedDocument(int levels) {
  BsonDocument document(bson_new());
  appendNested(document.get(), levels);
  return document;
}

TEST(WriterTest, RefusesCorruptAndTooDeeplyNestedDocuments) {
  // A well-framed document whose string member claims more bytes than there are.
  const std::uint8_t corrupt[] = {12, 0, 0, 0, 0x02, 'a', 0, 16, 0, 0, 0, 0};
  bson_t truncated;
  // Accepted because only the frame is checked here: the leading length, 12, equals the array's
  // size and the last byte is zero. The string's claim of 16 bytes, with one byte left, shows up
  // only when the members are read. The bytes are not copied, so the array must outlive the
  // bson_t.
  ASSERT_TRUE(bson_init_static(&truncated, corrupt, sizeof corrupt));
  std::string out;
  std::string why;
  EXPECT_FALSE(appendRelaxedJson(out, truncated, &why));
  EXPECT_EQ(why, "its BSON data is corrupt");
  EXPECT_FALSE(relaxedJsonLength(truncated));
  // An element type that BSON does not define: libbson stops there as at corrupt data.
  const std::uint8_t unknownType[] = {8, 0, 0, 0, 0x42, 'a', 0, 0};
  bson_t unknown;
  ASSERT_TRUE(bson_init_static(&unknown, unknownType, sizeof unknownType));
  // Cleared so that the message of the previous refusal cannot satisfy the check below.
  why.clear();
  EXPECT_FALSE(appendRelaxedJson(out, unknown, &why));
  EXPECT_FALSE(why.empty());
  // An array whose last byte is not the zero that ends it: libbson's iterator reads its members
  // all the same.
  const std::uint8_t unended[] = {20, 0,    0,   0, 0x04, 'a', 0, 12, 0,    0,
                                  0,  0x10, '0', 0, 1,    0,   0, 0,  0x7f, 0};
  bson_t unendedArray;
  // The inner array's length of 12 is right and it holds one Int32; just its final byte is 0x7f
  // instead of zero. The outer document ends properly, so the frame check passes.
  ASSERT_TRUE(bson_init_static(&unendedArray, unended, sizeof unended));
  why.clear();
  EXPECT_FALSE(appendRelaxedJson(out, unendedArray, &why));
  EXPECT_EQ(why, "its BSON data is corrupt");

  // kMaxJsonDepth levels are written; one more is refused.
  const auto nestedJson = [](int levels) {
    std::string json;
    for (int i = 0; i < levels; ++i)
      json += "{\"a\":";
    json += "1";
    for (int i = 0; i < levels; ++i)
      json += "}";
    return json;
  };
  // nestedDocument counts the documents below the top one, so the text has one more pair of braces
  // than the level passed in.
  EXPECT_EQ(writeJson(*nestedDocument(kMaxJsonDepth).get()), nestedJson(kMaxJsonDepth + 1));
  // "<not written>" is what the writeJson helper returns for a refused document.
  EXPECT_EQ(writeJson(*nestedDocument(kMaxJsonDepth + 1).get()), "<not written>");
  EXPECT_FALSE(relaxedJsonLength(*nestedDocument(kMaxJsonDepth + 1).get()));
  why.clear();
  EXPECT_FALSE(appendRelaxedJson(out, *nestedDocument(kMaxJsonDepth + 1).get(), &why));
  EXPECT_EQ(why, "it is nested deeper than 200 levels");
}

// A document past the size at which the builder measures texts: a long string of control
// characters (each written as a six-byte escape), many small members, binary data and a long key.
BsonDocument largeDocument() {
  BsonDocument document(bson_new());
  // This string alone brings the document past the threshold, and its text is about six times as
  // long as its BSON data.
  const std::string controls(JsonArrayBuilder::kMeasuredDocumentBytes, '\x01');
  bson_append_utf8(document.get(), "controls", -1, controls.data(),
                   static_cast<int>(controls.size()));
  bson_t numbers;
  // The opposite proportion: an element takes at least seven bytes of BSON, but its text is one
  // digit and a comma, because the index is not written.
  bson_append_array_begin(document.get(), "numbers", -1, &numbers);
  for (int i = 0; i < 5000; ++i)
    bson_append_int32(&numbers, std::to_string(i).c_str(), -1, i % 10);
  bson_append_array_end(document.get(), &numbers);
  // 1000 bytes are 333 groups of three and one byte over, so the base64 text has 1336 characters
  // with padding.
  const std::vector<std::uint8_t> data(1000, 0xAB);
  bson_append_binary(document.get(), "data", -1, BSON_SUBTYPE_BINARY, data.data(),
                     static_cast<std::uint32_t>(data.size()));
  bson_append_bool(document.get(), std::string(10000, 'k').c_str(), -1, true);
  return document;
}

TEST(WriterTest, MeasuresALargeDocumentAsLongAsItIsWritten) {
  const BsonDocument document = largeDocument();
  const std::size_t written = writeJson(*document.get()).size();
  EXPECT_EQ(relaxedJsonLength(*document.get()), written);
  EXPECT_GE(testsupport::relaxedJsonBoundOf(*document.get()), written);
}

// A large document's text stands in a piece of the answer of its own, with room for nothing
// else: the text never grows by doubling into an allocation several times as long.
TEST(ArrayBuilderTest, ALargeDocumentsTextHasAPieceOfItsOwnSize) {
  BsonDocument small(bson_new());
  bson_append_int32(small.get(), "_id", -1, 1);
  const BsonDocument large = largeDocument();
  JsonArrayBuilder builder;
  // The large document stands between two small ones, so the builder must both close the piece
  // before it and start a new one after it. std::as_const gives the three pointers one type, which
  // the braced list needs.
  for (const BsonDocument* document : {&std::as_const(small), &large, &std::as_const(small)})
    ASSERT_TRUE(builder.append(*document->get()));
  const FindAnswer answer = builder.take();

  const std::string text = writeJson(*large.get());
  ASSERT_EQ(answer.pieces.size(), 3u);
  EXPECT_EQ(answer.pieces[1], "," + text);
  // Growth by doubling would usually leave far more spare room than the single character allowed
  // here.
  EXPECT_LE(answer.pieces[1].capacity(), answer.pieces[1].size() + 1);
  // The BSON pieces are split at the same places as the text, so the same index finds the same
  // document, without a comma.
  EXPECT_EQ(answer.bsonPieces[1], bytesOf(large));
  // Appended, not added up: GCC 12's optimiser warns falsely about "[" + a temporary string.
  std::string whole = "[";
  whole.append(writeJson(*small.get())).append(",").append(text).append(",");
  whole.append(writeJson(*small.get())).append("]");
  EXPECT_EQ(FindAnswer(answer).joined(), whole);
}

}  // namespace
}  // namespace zanfo::platform
