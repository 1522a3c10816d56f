// The typed values built directly give what libbson's reader gives for the same text, and every
// other form is left to libbson.
#include "platform/mongo/common_typed_values.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "bson_test_util.h"

namespace zanfo::platform {
namespace {

using Json = nlohmann::ordered_json;

// {"v": value} as built directly, or nothing when the form is left to libbson.
std::optional<std::string> direct(const std::string& valueJson) {
  BsonDocument document(bson_new());
  if (!appendCommonTypedValue(*document.get(), "v", 1, Json::parse(valueJson))) {
    return std::nullopt;
  }
  return testing::bytesOf(document);
}

std::string byLibbson(const std::string& valueJson) {
  const std::string text = R"({"v":)" + valueJson + "}";
  bson_error_t error;
  BsonDocument document(bson_new_from_json(reinterpret_cast<const std::uint8_t*>(text.data()),
                                           static_cast<ssize_t>(text.size()), &error));
  return document ? testing::bytesOf(document) : std::string("refused: ") + error.message;
}

TEST(CommonTypedValuesTest, BuildsWhatLibbsonReadsFromTheSameText) {
  for (const char* value :
       {R"({"$oid":"65a1b2c3d4e5f60718293a4b"})", R"({"$oid":"65A1B2C3D4E5F60718293A4B"})",
        R"({"$numberLong":"5"})", R"({"$numberLong":"-9223372036854775808"})",
        R"({"$numberLong":"9223372036854775807"})", R"({"$numberLong":"0"})",
        R"({"$numberDecimal":"1.50"})", R"({"$numberDecimal":"-0"})", R"({"$numberDecimal":"NaN"})",
        R"({"$numberDecimal":"-1.2E+6000"})", R"({"$date":"1970-01-01T00:00:00Z"})",
        R"({"$date":"2024-02-29T23:59:59.999Z"})", R"({"$date":"9999-12-31T23:59:59.999Z"})",
        R"({"$date":"2000-03-01T00:00:00.001Z"})", R"({"$date":"1969-12-31T23:59:59.999Z"})",
        R"({"$date":"0001-01-01T00:00:00Z"})", R"({"$date":"0000-03-01T00:00:00Z"})",
        R"({"$date":{"$numberLong":"-86400001"}})",
        R"({"$date":{"$numberLong":"253402300800000"}})"}) {
    SCOPED_TRACE(value);
    const std::optional<std::string> built = direct(value);
    ASSERT_TRUE(built.has_value());
    EXPECT_EQ(*built, byLibbson(value));
  }
}

TEST(CommonTypedValuesTest, LeavesEveryOtherFormToLibbson) {
  for (const char* value : {R"({"$oid":"65a1b2c3d4e5f60718293a4"})",
                            R"({"$oid":"zz"})",
                            R"({"$oid":5})",
                            R"({"$numberLong":"05"})",
                            R"({"$numberLong":"+5"})",
                            R"({"$numberLong":" 5"})",
                            R"({"$numberLong":"9223372036854775808"})",
                            R"({"$numberLong":"-"})",
                            R"({"$numberLong":5})",
                            R"({"$numberDecimal":"x"})",
                            R"({"$date":"2024-02-30T00:00:00Z"})",
                            R"({"$date":"2024-01-01T00:00:00+01:00"})",
                            R"({"$date":"2024-01-01T00:00:00.5Z"})",
                            R"({"$date":"2024-01-01"})",
                            R"({"$date":5})",
                            R"({"$date":{"$numberLong":"1","x":1}})",
                            R"({"$oid":"65a1b2c3d4e5f60718293a4b","x":1})",
                            R"({"$numberInt":"5"})",
                            R"({"$binary":{"base64":"","subType":"00"}})",
                            R"({"a":1})"}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(direct(value), std::nullopt);
  }
}

// Every millisecond the writer shows as an ISO date reads back as itself.
TEST(CommonTypedValuesTest, TheWritersIsoDatesReadBackExactly) {
  std::mt19937_64 random(20261215);
  std::uniform_int_distribution<std::int64_t> milliseconds(0, 253402300799999);
  for (int i = 0; i < 20000; ++i) {
    BsonDocument document(bson_new());
    bson_append_date_time(document.get(), "v", 1, i == 0 ? 0 : milliseconds(random));
    const std::string json = testing::writeJson(*document.get());
    const std::string value = json.substr(5, json.size() - 6);
    ASSERT_EQ(direct(value), testing::bytesOf(document)) << json;
  }
}

}  // namespace
}  // namespace zanfo::platform
