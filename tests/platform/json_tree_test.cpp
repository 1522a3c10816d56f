// A text the user typed, read as it was written: numbers keep their digits, names that stand
// twice stay twice, and a text that does not read says where it goes wrong and what is wrong
// there, in words.
#include "platform/json_tree.h"

#include <gtest/gtest.h>

#include <string>

#include "support/turkish_locale.h"

namespace zanfo::platform {
namespace {

TEST(ReadJsonTree, KeepsNumbersAsTypedAndNamesThatStandTwice) {
  const JsonTreeReading read =
      readJsonTree(R"( {"d": 1.10, "i": -0, "big": 123456789012345678901234567890, "e": 1E+6000,)"
                   R"( "a": 1, "a": [true, null, "x\u00e9"]} )");
  ASSERT_TRUE(read.value) << read.error.describe();
  const JsonNode& object = *read.value;
  ASSERT_TRUE(object.isObject());
  ASSERT_EQ(object.members.size(), 6u);
  const char* numbers[][2] = {
      {"d", "1.10"}, {"i", "-0"}, {"big", "123456789012345678901234567890"}, {"e", "1E+6000"}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(numbers[i][0]);
    EXPECT_EQ(object.members[i].name, numbers[i][0]);
    EXPECT_TRUE(object.members[i].value.isNumber());
    EXPECT_EQ(object.members[i].value.text, numbers[i][1]);
  }
  EXPECT_TRUE(object.members[1].value.isWholeNumberText());
  EXPECT_FALSE(object.members[3].value.isWholeNumberText());
  EXPECT_EQ(object.members[4].name, "a");
  EXPECT_EQ(object.members[5].name, "a");
  EXPECT_EQ(object.find("a"), &object.members[4].value);
  const JsonNode& array = object.members[5].value;
  ASSERT_EQ(array.elements.size(), 3u);
  EXPECT_EQ(array.elements[0].kind, JsonNode::Kind::kTrue);
  EXPECT_EQ(array.elements[1].kind, JsonNode::Kind::kNull);
  EXPECT_EQ(array.elements[2].text, "x\xC3\xA9");
}

struct SyntaxCase {
  const char* text;
  const char* where;  // "line L, column C: what"
};

TEST(ReadJsonTree, SaysWhereATextGoesWrongAndWhatIsWrongThere) {
  const SyntaxCase cases[] = {
      // A number where a member's name belongs: at the number, not after the line.
      {"{\n  \"_id\": 5,7\n}",
       "line 2, column 12: expected a member name in double quotes, found the number 7"},
      {"{\n  \"qty\": 99997,\n  @\n}",
       "line 3, column 3: expected a member name in double quotes, found \"@\""},
      {"{\"a\" 1}", "line 1, column 6: expected \":\" after the member name, found the number 1"},
      {"{\"a\": 1 \"b\": 2}",
       "line 1, column 9: expected \",\" or \"}\" after a member, found the string \"b\""},
      {"[1 2]", "line 1, column 4: expected \",\" or \"]\" after an element, found the number 2"},
      {"{\"a\": }", "line 1, column 7: expected a value, found \"}\""},
      {"{\"a\": 1,}", "line 1, column 9: expected a member name in double quotes, found \"}\""},
      {"{\"a\": 1} {}",
       "line 1, column 10: expected the end of the text after the value, found \"{\""},
      {"{\"a\": 1",
       "line 1, column 8: expected \",\" or \"}\" after a member, found the end of the text"},
      {"", "line 1, column 1: the text holds no value"},
      {" \n ", "line 2, column 2: the text holds no value"},
      // A text that ends where a value belongs says after what.
      {"{\"a\": ", "line 1, column 7: a value is missing after \"a\":"},
      {"{\"a\": 1,\n \"b\"\n :", "line 3, column 3: a value is missing after \"b\":"},
      {"{\"quantity_on_hand_at_warehouse\": ",
       "line 1, column 35: a value is missing after \"quantity_on_hand_at_war…:"},
      {"[1, ", "line 1, column 5: a value is missing after \",\""},
      {"{\"a\": [", "line 1, column 8: a value is missing after \"[\""},
      // Problems inside a token, said in words rather than the reader's own state.
      {"{\"a\": tru}",
       "line 1, column 7: \"tru\" is not a value: text goes in double quotes, and the only words "
       "are true, false and null"},
      {"{'a': 1}", "line 1, column 2: expected a member name in double quotes, found \"'a'\""},
      {"{\"a\": 'x'}",
       "line 1, column 7: \"'x'\" is not a value: text goes in double quotes, and the only words "
       "are true, false and null"},
      {"{\"a\": \"open}", "line 1, column 7: a string has no closing double quote"},
      // A line break in a string: most often its closing quote left out, said where it starts.
      {"{\n  \"a\": 1,\n  \"b\": \"open,\n  \"c\": 2\n}",
       "line 3, column 8: the string that starts here is not closed on its line (a line break in "
       "a string is written \\n)"},
      {"{\"a\": \"x\ry\"}",
       "line 1, column 7: the string that starts here is not closed on its line (a line break in "
       "a string is written \\n)"},
      {"{\"a\": \"x\ty\"}",
       "line 1, column 7: a string holds the control character U+0009 (HT), which is written "
       "\\u0009 or \\t"},
      {"{\"a\": \"\\q\"}",
       "line 1, column 7: a backslash in a string starts an escape, one of \\\" \\\\ \\/ \\b \\f "
       "\\n \\r \\t \\u"},
      {"{\"a\": \"\\u12\"}", "line 1, column 7: a \\u escape takes four hexadecimal digits"},
      {"{\"a\": \"\xFF\"}", "line 1, column 7: a string holds bytes that are not UTF-8"},
      {"{\"a\": 1.}", "line 1, column 7: the number \"1.\" is cut short: expected digit after '.'"},
      // Words a C library reads as numbers are not JSON.
      {"{\"a\": -Infinity}",
       "line 1, column 7: the number \"-Infinity\" is cut short: expected digit after '-'"},
      {"{\"a\": -nan}",
       "line 1, column 7: the number \"-nan\" is cut short: expected digit after '-'"},
      // The number the reader read, written as every message writes a number beyond a double.
      {"{\"a\": 1e400x}", "line 1, column 7: the number 1e400 is beyond what a double holds"},
      {"{\"a\": -1.5e400e5}",
       "line 1, column 7: the number -1.5e400 is beyond what a double holds"},
      // Numbers beyond a double that JSON does not write so.
      {"{\"a\": 1.e400}",
       "line 1, column 7: the number \"1.e400\" is cut short: expected digit after '.'"},
      {"{\"a\": 01e400}",
       "line 1, column 7: expected \",\" or \"}\" after a member, found the number 01e400"},
      // Comments, most often left in text taken from a configuration file.
      {"/* settings */ {\"a\": 1}",
       "line 1, column 1: \"/*\" is not a value: JSON has no comments"},
      {"// settings\n{\"a\": 1}", "line 1, column 1: \"//\" is not a value: JSON has no comments"},
      {"{\"a\": /*x*/ 1}", "line 1, column 7: \"/*\" is not a value: JSON has no comments"},
      {"{\n  // x\n  \"a\": 1\n}",
       "line 2, column 3: expected a member name in double quotes, found \"//\": JSON has no "
       "comments"},
      {"{\"a\": /}",
       "line 1, column 7: \"/\" is not a value: text goes in double quotes, and the only words "
       "are true, false and null"},
      // Columns count characters, not bytes.
      {"{\"caf\xC3\xA9\": x}",
       "line 1, column 10: \"x\" is not a value: text goes in double quotes, and the only words "
       "are true, false and null"},
  };
  for (const SyntaxCase& c : cases) {
    SCOPED_TRACE(c.text);
    const JsonTreeReading read = readJsonTree(c.text);
    ASSERT_FALSE(read.value);
    EXPECT_EQ(read.error.describe(), c.where);
  }
}

// A number beyond a double's range is read as typed under a locale whose decimal point is ","
// too.
TEST(ReadJsonTree, KeepsANumberBeyondADoubleWhateverTheLocale) {
  for (const char* number : {"1.5e400", "-2.5E+6000", "1e400"}) {
    SCOPED_TRACE(number);
    const testsupport::TurkishLocale turkish;
    ASSERT_TRUE(turkish.entered()) << turkish.missing();
    const JsonTreeReading read = readJsonTree(std::string("{\"n\": ") + number + "}");
    ASSERT_TRUE(read.value) << read.error.describe();
    EXPECT_EQ(read.value->members.at(0).value.text, number);
  }
}

TEST(ReadJsonTree, RefusesANulCharacterAndNestingPastTheLimitBeforeReading) {
  const JsonTreeReading nul = readJsonTree(std::string("{\"a\":\n 1\0}", 10));
  ASSERT_FALSE(nul.value);
  EXPECT_EQ(nul.error.describe(), "line 2, column 3: the text holds a NUL character");
  const JsonTreeReading deep = readJsonTree(std::string(600, '[') + std::string(600, ']'));
  ASSERT_FALSE(deep.value);
  EXPECT_EQ(deep.error.what, "the text nests arrays and objects deeper than 512 levels");
}

}  // namespace
}  // namespace zanfo::platform
