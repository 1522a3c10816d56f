/*
 * Feeds texts to parseJsonObject and checks which side of the returned variant is set: a document,
 * which must write back as the expected JSON, or a message, which must not be empty.
 */
#include "platform/mongo/bson_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bson_test_util.h"

namespace zanfo::platform {
namespace {

TEST(ParseJsonObjectTest, ReadsExactlyOneExtendedJsonObject) {
  struct Case {
    std::string text;
    std::string expected;  // our JSON of the parsed document, or "" when it must be refused
  };
  // Blank space around the object is accepted but further text after it is not, and brackets
  // inside a string, as in "}{][", do not count as structure.
  const std::vector<Case> cases = {
      {"{}", "{}"},
      {" \n{\"a\":1}\t ", R"({"a":1})"},
      {R"({"s":"}{]["})", R"({"s":"}{]["})"},
      {R"({"s":"q\"}"})", R"({"s":"q\"}"})"},
      {R"({"_id":{"$oid":"65a1b2c3d4e5f60718293a4b"}})",
       R"({"_id":{"$oid":"65a1b2c3d4e5f60718293a4b"}})"},
      {R"({"n":{"$numberLong":"5"},"d":{"$date":"2020-01-01T00:00:00Z"}})",
       R"({"n":5,"d":{"$date":"2020-01-01T00:00:00Z"}})"},
      {"", ""},
      {"   ", ""},
      {"[1,2]", ""},
      {"42", ""},
      {"{} x", ""},
      {"{}{}", ""},
      {"{\"a\":1", ""},
      {"{\"a\":1,}", ""},
      {"{'a':1}", ""},
      {R"({"_id":{"$oid":"zz"}})", ""},
  };
  for (const Case& c : cases) {
    JsonObjectParse parsed = parseJsonObject(c.text);
    if (c.expected.empty()) {
      ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
      EXPECT_FALSE(std::get<std::string>(parsed).empty()) << c.text;
    } else {
      // gtest evaluates the streamed operands only when the assertion fails, so
      // std::get<std::string> is not reached while a document is held.
      ASSERT_TRUE(std::holds_alternative<BsonDocument>(parsed))
          << c.text << ": " << std::get<std::string>(parsed);
      EXPECT_EQ(testing::writeJson(*std::get<BsonDocument>(parsed).get()), c.expected);
    }
  }
}

}  // namespace
}  // namespace zanfo::platform
