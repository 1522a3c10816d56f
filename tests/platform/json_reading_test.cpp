// JSON texts from outside: refused beyond the nesting limit or with a NUL byte before any value is
// built, and deep values destroyed without recursion (run under AddressSanitizer, whose larger
// frames would show a recursion quickly).
#include "platform/json_reading.h"

#include <gtest/gtest.h>

#include <string>

namespace zanfo::platform {
namespace {

using Json = nlohmann::ordered_json;

std::string arraysNested(std::size_t levels) {
  return std::string(levels, '[') + std::string(levels, ']');
}

TEST(ReadOutsideJson, ReadsToTheNestingLimitAndRefusesPastIt) {
  const JsonReading atLimit = readOutsideJson(arraysNested(512));
  ASSERT_TRUE(atLimit.value) << atLimit.error;
  const std::string refusal = "the JSON text is nested deeper than 512 levels";
  for (const std::size_t levels : {513u, 100000u, 2000000u}) {
    SCOPED_TRACE(levels);
    const JsonReading deep = readOutsideJson(arraysNested(levels));
    EXPECT_FALSE(deep.value);
    EXPECT_EQ(deep.error, refusal);
    // Unclosed brackets count as well: the refusal comes before the reader.
    EXPECT_EQ(readOutsideJson(std::string(levels, '{')).error, refusal);
  }
  // Brackets inside strings are text, escaped quotes included.
  const std::string inString =
      "[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]";
  EXPECT_TRUE(readOutsideJson(inString).value);
}

TEST(ReadOutsideJson, RefusesANulByteWhereverItStands) {
  for (const std::string& text :
       {std::string("[1]\0junk", 8), std::string("\0", 1), std::string("{\"a\":\"\0\"}", 9)}) {
    const JsonReading read = readOutsideJson(text);
    EXPECT_FALSE(read.value);
    EXPECT_EQ(read.error, "the JSON text holds a NUL byte");
  }
}

TEST(ReadOutsideJson, ReportsTheReadersReasonWithoutItsExceptionId) {
  const JsonReading read = readOutsideJson("{\"a\":");
  EXPECT_FALSE(read.value);
  EXPECT_EQ(read.error.rfind("parse error at line 1, column 6", 0), 0u) << read.error;
}

TEST(ReadWithinNestingLimit, LeavesOutWhatStandsDeeper) {
  const std::string deep = R"({"id":7,"data":)" + arraysNested(200000) + "}";
  ASSERT_TRUE(nestsTooDeep(deep));
  const std::optional<Json> shallow = readWithinNestingLimit(deep);
  ASSERT_TRUE(shallow);
  EXPECT_EQ((*shallow)["id"], 7);
  EXPECT_FALSE(readWithinNestingLimit("{\"id\":"));
  EXPECT_FALSE(readWithinNestingLimit(std::string("{}\0", 3)));
}

TEST(DeepValues, AreDestroyedWithoutRecursion) {
  // Built from the inside out; the destructor must not descend one call per level.
  Json value = Json::array();
  for (int i = 0; i < 300000; ++i) {
    Json outer = Json::array();
    outer.push_back(std::move(value));
    value = std::move(outer);
  }
  value = nullptr;
  EXPECT_TRUE(value.is_null());
}

}  // namespace
}  // namespace zanfo::platform
