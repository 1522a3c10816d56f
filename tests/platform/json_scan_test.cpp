// The scanners that step over JSON without reading it: where a string or a bracketed value ends,
// also in texts that end early, and across the 16-byte steps of the search.
#include "platform/json_scan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zanfo::platform {
namespace {

const std::string kSixteen = "0123456789abcdef";

TEST(JsonScan, AStringEndsAtTheFirstQuoteNoBackslashEscapes) {
  struct Case {
    std::string text;  // a string opening at 0
    std::size_t end;
  };
  const Case cases[] = {
      {R"("abc" x)", 4},
      {R"("a\"b" x)", 5},
      {R"("a\\" x)", 4},
      {R"("a\\\"" x)", 6},
      {"\"" + kSixteen + R"(\")" + kSixteen + "\" x", 35},
      {"\"" + kSixteen + kSixteen + R"(\\)" + "\" x", 35},
      // Never closed: the end of the text, also after a last backslash.
      {R"("abc)", 4},
      {R"("ab\)", 4},
      {"\"" + kSixteen + "\\", 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(jsonStringEnd(c.text, 0), c.end);
  }
}

TEST(JsonScan, AContainerEndsAtItsClosingBracketOutsideStrings) {
  struct Case {
    std::string text;  // an object or array opening at 0
    std::optional<std::size_t> end;
  };
  const Case cases[] = {
      {R"({"a":[1,{}]} x)", 12},
      {R"({"a":"}]"} })", 10},
      {R"({"a":"\"}"}, 1)", 11},
      {R"([[], "[", []])", 13},
      {"[\"" + kSixteen + "\\\"]" + kSixteen + "\"]", 39},
      {R"([{"a":1})", std::nullopt},
      {R"({"a":"})", std::nullopt},
      {R"({"a":"\)", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(jsonContainerEnd(c.text, 0), c.end);
  }
}

TEST(JsonScan, BlanksAreTheFourJsonAllows) {
  EXPECT_EQ(skipJsonBlanks(" \t\r\n{", 0), 4u);
  EXPECT_EQ(skipJsonBlanks("\v{", 0), 0u);
  EXPECT_EQ(skipJsonBlanks("{  ", 1), 3u);
}

}  // namespace
}  // namespace zanfo::platform
