#include "screens/workspace/format_json.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "random_documents.h"

namespace zanfo::workspace {
namespace {

struct LayoutCase {
  std::string_view name;
  std::string_view input;
  std::string_view expected;
};

constexpr LayoutCase kLayoutCases[] = {
    {"empty input", "", ""},
    {"empty object takes three lines", "{}", "{\n  \n}"},
    {"empty array takes three lines", "[]", "[\n  \n]"},
    {"text without delimiters is unchanged", "abc-1.5e3", "abc-1.5e3"},
    {"worked example", R"({"name":"lamp","tags":["x","y"],"n":3,"o":{"a":1},"e":{}})",
     "{\n  \"name\": \"lamp\",\n  \"tags\": [\n    \"x\",\n    \"y\"\n  ],\n  \"n\": 3,\n"
     "  \"o\": {\n    \"a\": 1\n  },\n  \"e\": {\n    \n  }\n}"},
    {"whitespace outside strings is dropped", "{ \"a\" : 1 ,\r\n\t\"b\":2 }",
     "{\n  \"a\": 1,\n  \"b\": 2\n}"},
    {"delimiters and blanks inside a string are copied", R"({"s":"a: b, {c} [d]\n"})",
     "{\n  \"s\": \"a: b, {c} [d]\\n\"\n}"},
    {"escaped backslash ends before the closing quote", R"({"a":"x\\","b":"y z"})",
     "{\n  \"a\": \"x\\\\\",\n  \"b\": \"y z\"\n}"},
    {"escaped quote does not end the string", R"(["say \"hi\", ok",1])",
     "[\n  \"say \\\"hi\\\", ok\",\n  1\n]"},
    {"unterminated string runs to the end", "{\"a\":\"b, {c\\", "{\n  \"a\": \"b, {c\\"},
    {"open brackets simply end", "[{\"a\":[1", "[\n  {\n    \"a\": [\n      1"},
    {"extra closing brackets go below zero without blanks", "}}{{1}}", "\n}\n}{\n{\n1\n}\n}"},
    {"brackets are not matched", "[1}", "[\n  1\n}"},
    {"numbers and literals are copied byte by byte", "[-1.5e+3,true,null]",
     "[\n  -1.5e+3,\n  true,\n  null\n]"},
    {"multi-byte and invalid bytes pass through", "{\"caf\xC3\xA9\":\"\xE2\x82\xAC\xFF\"}",
     "{\n  \"caf\xC3\xA9\": \"\xE2\x82\xAC\xFF\"\n}"},
    {"raw control bytes inside a string stay", "[\"a\tb\nc\"]", "[\n  \"a\tb\nc\"\n]"},
};

TEST(FormatJson, LaysOutTextByTheTable) {
  for (const LayoutCase& c : kLayoutCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(formatJson(c.input), c.expected);
  }
}

TEST(FormatJson, DeepIndentationIsWrittenInFull) {
  const std::string input = std::string(200, '[') + std::string(200, ']');
  const std::string output = formatJson(input);
  std::string blankLine(1, '\n');  // appended: "\n" + std::string is a false -Wrestrict at -O3
  blankLine.append(400, ' ').push_back('\n');
  EXPECT_NE(output.find(blankLine), std::string::npos);
  EXPECT_EQ(output.back(), ']');
}

// Escapes and quotes at every position around the 16-byte steps of the string scan.
// A large document's layout is handed to the editor whole, so the text carries little room it
// never uses (room takes memory: the writer fills it first), however much more than half longer
// than its input it grows.
TEST(FormatJson, LeavesLittleUnusedRoomWhenTheLayoutGrowsALot) {
  for (const char* item : {R"({"a":[1,{"b":{"c":2}}]})", R"("k":1)"}) {
    SCOPED_TRACE(item);
    std::string input = "[";
    for (int i = 0; i < 20000; ++i)
      input += std::string(i > 0 ? "," : "") + item;
    input += "]";
    const std::string laidOut = formatJson(input);
    EXPECT_GT(laidOut.size(), input.size() * 3 / 2);
    EXPECT_LE(laidOut.capacity(), laidOut.size() + laidOut.size() / 5);
  }
}

TEST(FormatJson, FindsTheClosingQuoteAtEveryPosition) {
  for (std::size_t length = 0; length <= 40; ++length) {
    for (std::size_t escape = 0; escape <= length; ++escape) {
      std::string value(length, 'x');
      value.insert(escape, escape % 2 ? "\\\\" : "\\\"");
      const std::string input = "{\"k\":\"" + value + "\",\"b\":[1]}";
      ASSERT_EQ(formatJson(input), "{\n  \"k\": \"" + value + "\",\n  \"b\": [\n    1\n  ]\n}")
          << input;
    }
  }
}

// The writer's two-blank layout is the same as ours wherever no container is empty, so it is
// an oracle for the document texts the screens hand over.
TEST(FormatJson, MatchesTheWriterLayoutOnRandomDocuments) {
  const std::uint32_t seed = 20261214;
  SCOPED_TRACE("seed " + std::to_string(seed));
  testing::RandomDocuments random(seed);
  for (int round = 0; round < 500; ++round) {
    const nlohmann::ordered_json document = random.document(false);
    const std::string compact = document.dump();
    ASSERT_EQ(formatJson(compact), document.dump(2)) << compact;
  }
}

TEST(FormatJson, KeepsTheValueOfRandomDocumentsWithEmptyContainers) {
  const std::uint32_t seed = 7;
  SCOPED_TRACE("seed " + std::to_string(seed));
  testing::RandomDocuments random(seed);
  for (int round = 0; round < 500; ++round) {
    const nlohmann::ordered_json document = random.document(true);
    const std::string laidOut = formatJson(document.dump());
    ASSERT_EQ(nlohmann::ordered_json::parse(laidOut), document) << laidOut;
    ASSERT_EQ(formatJson(laidOut), laidOut) << "laying out twice changes the text";
  }
}

}  // namespace
}  // namespace zanfo::workspace
