/*
 * Checks two readers of a document's raw JSON text: one splits it into its top-level members, the
 * other picks a short label from its identifier. Both scan bytes instead of parsing, so the tables
 * also fix the results for malformed or unusually spaced input. Tables give the exact results,
 * while generated inputs move delimiters and character edges through many positions.
 */
#include "screens/workspace/top_level_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screens/workspace/shown_text.h"

namespace zanfo::workspace {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Copies each key and value into owned strings, so that whole results compare by content and no
// longer depend on the text they were read from.
Pairs pairsOf(std::string_view text) {
  Pairs pairs;
  for (const TopLevelField& field : splitTopLevelFields(text)) {
    pairs.emplace_back(field.key, field.valueText);
  }
  return pairs;
}

// Walks the text one sequence at a time: the lead byte gives the length, and each following byte
// must have the form 10xxxxxx. For example 0xC3 >> 5 is 6, so one more byte is expected.
bool isValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80       ? 1
                               : lead >> 5 == 6  ? 2
                               : lead >> 4 == 14 ? 3
                               : lead >> 3 == 30 ? 4
                                                 : 0;
    // A length of 0 marks a byte that cannot start a sequence; without this return i would not
    // advance and the loop would never end. The second test keeps the reads below inside the text.
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

struct SplitCase {
  std::string_view name;
  std::string_view input;
  // Pairs in the order of the text, with repeated keys kept, since the vectors are compared
  // element by element.
  Pairs expected;
};

// String values step over an escaped quote, but keys end at the first quote, and nested values
// count brackets even inside strings. So in {"o":{"t":"}"},"b":1} the value of "o" ends at the
// brace inside the string, the next quote opens the key "},", and the rest up to the last brace,
// b":1, becomes its value.
const SplitCase kSplitCases[] = {
    {"empty text", "", {}},
    {"empty object", "{}", {}},
    {"array", "[{\"a\":1}]", {}},
    {"number", "42", {}},
    {"worked example",
     R"({"_id":{"$oid":"65a1f0c2e4b0a1b2c3d4e5f6"},"name":"lamp","tags":["x","y"],"n":3,"o":{"a":1}})",
     {{"_id", R"({"$oid":"65a1f0c2e4b0a1b2c3d4e5f6"})"},
      {"name", "lamp"},
      {"tags", R"(["x","y"])"},
      {"n", "3"},
      {"o", R"({"a":1})"}}},
    {"string identifier", R"({"_id":"user-1","age":41})", {{"_id", "user-1"}, {"age", "41"}}},
    {"bytes after the closing brace are not read", R"({"a":1},"b":2})", {{"a", "1"}}},
    {"blank before a key is skipped", R"({"a":1, "b":2})", {{"a", "1"}, {"b", "2"}}},
    {"tab before a key stops the scan", "{\"a\":1,\t\"b\":2}", {{"a", "1"}}},
    {"line break before a key stops the scan", "{\"a\":1,\n\"b\":2}", {{"a", "1"}}},
    {"blank after the colon makes a plain value", R"({"a": "x, y"})", {{"a", " \"x"}}},
    {"blank before a comma stays in the value", R"({"a":1 ,"b":2})", {{"a", "1 "}, {"b", "2"}}},
    {"string value keeps its escapes", R"({"k":"a\"b","c":1})", {{"k", R"(a\"b)"}, {"c", "1"}}},
    {"key ends at an escaped quote", R"({"k\"x":1,"c":2})", {{"k\\", R"(x":1)"}, {"c", "2"}}},
    {"brace inside a nested string ends the object",
     R"({"o":{"t":"}"},"b":1})",
     {{"o", R"({"t":"})"}, {"},", R"(b":1)"}}},
    {"bracket inside a nested string ends the array",
     R"({"a":["]",1],"b":2})",
     {{"a", R"(["])"}, {",1],", R"(b":2)"}}},
    {"unterminated string value", R"({"a":1,"b":"xyz)", {{"a", "1"}, {"b", "xyz"}}},
    {"unterminated object value", R"({"a":{"b":{"c":1})", {{"a", R"({"b":{"c":1})"}}},
    {"unterminated array value", R"({"a":[1,[2])", {{"a", "[1,[2]"}}},
    {"unterminated key", R"({"abc)", {{"abc", ""}}},
    {"trailing backslash in a string value", "{\"a\":\"x\\", {{"a", "x\\"}}},
    {"member without a colon", R"({"a"1,"b":2})", {{"a", "1"}, {"b", "2"}}},
    {"duplicate keys give a pair each", R"({"a":1,"a":true})", {{"a", "1"}, {"a", "true"}}},
    {"plain values are not trimmed or checked",
     R"({"a":null,"b":-1.5e3,"c":})",
     {{"a", "null"}, {"b", "-1.5e3"}, {"c", ""}}},
    {"multi-byte keys and values",
     "{\"\xE5\x90\x8D\":\"caf\xC3\xA9\",\"\xF0\x9F\x98\x80\":[\"\xE2\x82\xAC\"]}",
     {{"\xE5\x90\x8D", "caf\xC3\xA9"}, {"\xF0\x9F\x98\x80", "[\"\xE2\x82\xAC\"]"}}},
};

TEST(SplitTopLevelFields, SplitsByTheTable) {
  for (const SplitCase& c : kSplitCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pairsOf(c.input), c.expected);
  }
}

// Delimiters at every position around the 16-byte steps of the scans.
TEST(SplitTopLevelFields, FindsDelimitersAtEveryPosition) {
  // Lengths up to 40 span two full 16-byte steps and part of a third.
  for (std::size_t length = 0; length <= 40; ++length) {
    for (std::size_t at = 0; at <= length; ++at) {
      std::string text(length, 'x');
      // Odd positions get an escaped backslash, even ones an escaped quote. When at equals length
      // the escape touches the closing quote: after two backslashes that quote must still end the
      // value.
      const std::string escaped = std::string(text).insert(at, at % 2 ? "\\\\" : "\\\"");
      // The inserted pair of braces takes the nesting one level deeper and back, so the first
      // closing brace must not end the value.
      const std::string nested = std::string(text).insert(at, "{}");
      const std::string input = "{\"s\":\"" + escaped + "\",\"o\":{\"t\":" + nested + "},\"a\":[" +
                                text + "],\"n\":" + text + "}";
      const Pairs expected = {
          {"s", escaped}, {"o", "{\"t\":" + nested + "}"}, {"a", "[" + text + "]"}, {"n", text}};
      ASSERT_EQ(pairsOf(input), expected) << input;
    }
  }
}

TEST(SplitTopLevelFields, FieldsViewTheGivenText) {
  const std::string document = R"({"name":"lamp","o":{"a":1}})";
  const std::vector<TopLevelField> fields = splitTopLevelFields(document);
  ASSERT_EQ(fields.size(), 2u);
  // Comparing addresses, not content, shows that the value points into document, which therefore
  // has to outlive the fields.
  EXPECT_EQ(fields[1].valueText.data(), document.data() + document.find("{\"a\""));
}

struct LabelCase {
  std::string_view name;
  std::string_view input;
  std::string_view expected;
};

// A "$oid" anywhere in the text comes before a string "_id", and "?" stands for neither being
// found. Over 10 bytes, an object identifier keeps its first 6 and last 4 around three dots. A cut
// inside a character moves outward, keeping less: with four three-byte characters the tail would
// start at byte 8, inside the third, so it starts at byte 9 and keeps one.
constexpr LabelCase kLabelCases[] = {
    {"object identifier is shortened",
     R"({"_id":{"$oid":"65a1f0c2e4b0a1b2c3d4e5f6"},"name":"lamp"})", "65a1f0...e5f6"},
    {"string identifier", R"({"_id":"user-1","age":41})", "user-1"},
    {"empty text", "", "?"},
    {"empty object", "{}", "?"},
    {"array", "[1,2]", "?"},
    {"number", "5", "?"},
    {"object identifier elsewhere wins over a string identifier",
     R"({"_id":"x","ref":{"$oid":"65a1f0c2e4b0a1b2c3d4e5f6"}})", "65a1f0...e5f6"},
    {"number identifier", R"({"_id":7,"a":"b"})", "?"},
    {"null identifier", R"({"_id":null})", "?"},
    {"blank before the colon", R"({"_id" :"x"})", "?"},
    {"blank after the colon", R"({"_id": "x"})", "?"},
    {"object identifier of 10 bytes stays whole", R"({"_id":{"$oid":"0123456789"}})", "0123456789"},
    {"object identifier of 11 bytes drops its seventh byte", R"({"_id":{"$oid":"0123456789a"}})",
     "012345...789a"},
    {"empty object identifier", R"({"_id":{"$oid":""}})", ""},
    {"long string identifier is never shortened",
     R"({"_id":"a-rather-long-string-identifier-of-many-bytes"})",
     "a-rather-long-string-identifier-of-many-bytes"},
    {"string identifier is cut at an escaped quote", R"({"_id":"a\"b"})", "a\\"},
    {"unterminated object identifier falls back", R"({"_id":{"$oid":"abc)", "?"},
    {"unterminated string identifier", R"({"_id":"abc)", "?"},
    {"two-byte characters keep whole",
     "{\"_id\":{\"$oid\":\"a\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
     "\xC3\xA9\xC3\xA9\"}}",
     "a\xC3\xA9\xC3\xA9...\xC3\xA9\xC3\xA9"},
    {"three-byte characters keep whole",
     "{\"_id\":{\"$oid\":\"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\"}}",
     "\xE2\x82\xAC\xE2\x82\xAC...\xE2\x82\xAC"},
    {"four-byte characters keep whole",
     "{\"_id\":{\"$oid\":\"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\"}}",
     "\xF0\x9F\x98\x80...\xF0\x9F\x98\x80"},
};

TEST(DocumentIdLabel, LabelsByTheTable) {
  for (const LabelCase& c : kLabelCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(documentIdLabel(c.input), c.expected);
  }
}

// A string identifier is shown whole up to the characters a card's texts hold, then cut.
TEST(DocumentIdLabel, AStringIdentifierLongerThanATextHoldsIsCut) {
  const std::string whole(kShownCharacters, 'i');
  EXPECT_EQ(documentIdLabel(R"({"_id":")" + whole + R"("})"), whole);
  // One character past the bound is enough for the cut, and the ellipsis comes on top of the kept
  // characters.
  EXPECT_EQ(documentIdLabel(R"({"_id":")" + whole + R"(j"})"), whole + "\u2026");
}

TEST(DocumentIdLabel, ShorteningNeverSplitsACharacter) {
  const std::string_view characters[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
  // Every mix of lengths and positions up to 16 characters of four widths.
  for (int length = 11; length <= 16; ++length) {
    // The 12 bits of pattern hold six choices of two bits each; the step of 7 takes a sample of
    // them to keep the run short.
    for (int pattern = 0; pattern < 4096; pattern += 7) {
      std::string id;
      for (int k = 0; k < length; ++k)
        id += characters[(pattern >> ((k * 2) % 12)) % 4];
      const std::string label = documentIdLabel("{\"_id\":{\"$oid\":\"" + id + "\"}}");
      ASSERT_TRUE(isValidUtf8(label)) << id;
      // 13 is the longest shortened label: 6 bytes, three dots and 4 bytes. Every id here has at
      // least 11 characters, so each one is long enough to be shortened.
      ASSERT_LE(label.size(), 13u) << id;
      // The first byte must survive, so moving the cut back to a character edge may not empty the
      // head.
      ASSERT_EQ(label.substr(0, 1), id.substr(0, 1)) << id;
    }
  }
}

}  // namespace
}  // namespace zanfo::workspace
