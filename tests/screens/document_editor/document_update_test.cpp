// The update "Save Changes" builds from the editor's text and the document as it was opened:
// what is sent, what is left out, and what is refused before anything is sent.
#include "screens/document_editor/document_update.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"

namespace zanfo::document_editor {
namespace {

using ::testing::StartsWith;
using Outcome = DocumentUpdate::Outcome;

// The opened document's BSON, read from extended JSON as the server would have stored it; none
// for a text that does not read.
platform::BsonBytes bsonOf(std::string_view json) {
  platform::JsonObjectParse read = platform::parseJsonObject(json);
  const auto* document = std::get_if<platform::BsonDocument>(&read);
  return document != nullptr ? platform::bytesOf(*document->get()) : platform::BsonBytes{};
}

// An update, as the writer shows it.
std::string jsonOf(const platform::BsonBytes& update) {
  bson_t view;
  std::string text;
  if (!platform::viewBson(update, view) || !platform::appendRelaxedJson(text, view)) return {};
  return text;
}

DocumentUpdate updateFor(std::string_view content, std::string_view opened) {
  return setUpdateFor(content, bsonOf(opened));
}

struct SentCase {
  const char* opened;
  const char* content;
  const char* update;
};

TEST(DocumentUpdateTest, ChangedAndNewMembersAreSetInTheTextsOrder) {
  const SentCase cases[] = {
      // Formatted text, one member changed.
      {R"({"name":"lamp","qty":3})", "{\n  \"name\": \"lamp\",\n  \"qty\": 4\n}",
       R"({"$set":{"qty":4}})"},
      // Order of the text kept, not sorted; a new member is set too.
      {R"({"a":1})", R"({"z":1,"a":2,"m":{"y":true,"b":null}})",
       R"({"$set":{"z":1,"a":2,"m":{"y":true,"b":null}}})"},
      // A member the text dropped is not unset.
      {R"({"a":1,"b":2})", R"({"b":3})", R"({"$set":{"b":3}})"},
      // A change deep inside sets the whole top-level member.
      {R"({"m":{"x":[1,2,{"y":1}]},"n":1})", R"({"m":{"x":[1,2,{"y":2}]},"n":1})",
       R"({"$set":{"m":{"x":[1,2,{"y":2}]}}})"},
      // An edited number keeps its stored type where that holds it: 4 for a double is 4.0.
      {R"({"f":3.0,"i":3})", R"({"f":4,"i":4.5})", R"({"$set":{"f":4.0,"i":4.5}})"},
      // Extended JSON wrappers travel as they are, for the server's reader.
      {R"({"at":{"$date":"2024-01-02T03:04:05Z"}})",
       R"({"at":{"$date":"2024-01-03T03:04:05Z"},"ref":{"$oid":"65a1f0c2e4b0a1b2c3d4e5f6"}})",
       R"({"$set":{"at":{"$date":"2024-01-03T03:04:05Z"},"ref":{"$oid":"65a1f0c2e4b0a1b2c3d4e5f6"}}})"},
      // 64-bit integers stay exact; floats keep their value.
      {"{}", R"({"big":9223372036854775807,"low":-9223372036854775808,"f":0.1,"e":1e300})",
       R"({"$set":{"big":9223372036854775807,"low":-9223372036854775808,"f":0.1,"e":1e+300}})"},
      // Keys and strings are written back with the escapes they need, and nothing more.
      {"{}", R"({"s":"a\"b\\c\u00e9\n","k\u0041\"":"\ud83d\ude00"})",
       "{\"$set\":{\"s\":\"a\\\"b\\\\c\xc3\xa9\\n\",\"kA\\\"\":\"\xf0\x9f\x98\x80\"}}"},
      // An opened text that is no object has no members to leave out.
      {"not json", R"({"a":1})", R"({"$set":{"a":1}})"},
  };
  for (const SentCase& c : cases) {
    SCOPED_TRACE(c.content);
    const DocumentUpdate update = updateFor(c.content, c.opened);
    ASSERT_EQ(update.outcome, Outcome::kSend) << update.error;
    EXPECT_EQ(jsonOf(update.update), c.update);
    EXPECT_TRUE(update.error.empty());
  }
}

TEST(DocumentUpdateTest, ATextThatChangesNothingSendsNothing) {
  const char* opened = R"({"name":"lamp","qty":3,"price":12.5,"tags":["a","b"],"m":{"k":null}})";
  for (const char* content :
       {opened,
        "{\n  \"name\": \"lamp\",\n  \"qty\": 3,\n  \"price\": 12.50,\n  \"tags\": [\n"
        "    \"a\",\n    \"b\"\n  ],\n  \"m\": {\n    \"k\": null\n  }\n}",
        // Reordered, or with members dropped: still nothing to set.
        R"({"qty":3,"name":"lamp"})", "{}"}) {
    SCOPED_TRACE(content);
    const DocumentUpdate update = updateFor(content, opened);
    EXPECT_EQ(update.outcome, Outcome::kUnchanged);
    EXPECT_TRUE(update.update.empty());
    EXPECT_TRUE(update.error.empty());
  }
}

struct RefusedCase {
  const char* content;
  const char* error;
};

TEST(DocumentUpdateTest, AnythingButOneObjectIsRefusedWithAReason) {
  const RefusedCase cases[] = {
      {"[1,2]", "Invalid JSON: a document is a JSON object, not an array"},
      {"42", "Invalid JSON: a document is a JSON object, not a number"},
      {"-1.5e3", "Invalid JSON: a document is a JSON object, not a number"},
      {R"("text")", "Invalid JSON: a document is a JSON object, not a string"},
      {"true", "Invalid JSON: a document is a JSON object, not true or false"},
      {"null", "Invalid JSON: a document is a JSON object, not null"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.content);
    const DocumentUpdate update = updateFor(c.content, "{}");
    EXPECT_EQ(update.outcome, Outcome::kInvalid);
    EXPECT_EQ(update.error, c.error);
    EXPECT_TRUE(update.update.empty());
  }
}

TEST(DocumentUpdateTest, TextThatDoesNotParseGivesTheReadersMessage) {
  for (const std::string& content :
       {std::string(), std::string(" \n\t "), std::string(R"({"a":1,})"),
        std::string(R"({"a":1} {"b":2})"), std::string("{\"a\":\"\xff\"}"),
        std::string("{\"a\":1}\0x", 9), std::string(600, '[') + std::string(600, ']')}) {
    SCOPED_TRACE(content.substr(0, 40));
    const DocumentUpdate update = updateFor(content, "{}");
    EXPECT_EQ(update.outcome, Outcome::kInvalid);
    EXPECT_THAT(update.error, StartsWith("Invalid JSON: "));
    // A reason follows, never the reader's exception id.
    EXPECT_GT(update.error.size(), std::string("Invalid JSON: ").size() + 4);
    EXPECT_EQ(update.error.find("[json.exception"), std::string::npos) << update.error;
  }
}

struct KeptTypeCase {
  const char* opened;
  const char* content;
  const char* update;
};

// A number the user edits keeps the numeric type it was opened with where that type holds the new
// value exactly; elsewhere it takes the type its text gives.
TEST(DocumentUpdateTest, AnEditedNumberKeepsItsTypeWhereTheTypeHoldsIt) {
  const KeptTypeCase cases[] = {
      // Int64, shown as a wrapper or (beyond 32 bits) as a plain number.
      {R"({"n":{"$numberLong":"5"}})", R"({"n":6})", R"({"$set":{"n":{"$numberLong":"6"}}})"},
      {R"({"n":{"$numberLong":"5"}})", R"({"n":{"$numberLong":"6"}})",
       R"({"$set":{"n":{"$numberLong":"6"}}})"},
      {R"({"n":5000000000})", R"({"n":7})", R"({"$set":{"n":{"$numberLong":"7"}}})"},
      {R"({"n":5000000000})", R"({"n":-7.0})", R"({"$set":{"n":{"$numberLong":"-7"}}})"},
      {R"({"n":5000000000})", R"({"n":6000000000})", R"({"$set":{"n":6000000000}})"},
      {R"({"n":{"$numberLong":"5"}})", R"({"n":2.5})", R"({"$set":{"n":2.5}})"},
      // Double.
      {R"({"d":2.5})", R"({"d":3})", R"({"$set":{"d":3.0}})"},
      {R"({"d":{"$numberDouble":"NaN"}})", R"({"d":-4})", R"({"$set":{"d":-4.0}})"},
      {R"({"d":2.5})", R"({"d":9007199254740992})", R"({"$set":{"d":9007199254740992.0}})"},
      {R"({"d":2.5})", R"({"d":9007199254740993})", R"({"$set":{"d":9007199254740993}})"},
      // Int32.
      {R"({"i":7})", R"({"i":8})", R"({"$set":{"i":8}})"},
      {R"({"i":7})", R"({"i":9.0})", R"({"$set":{"i":9}})"},
      {R"({"i":7})", R"({"i":-0.0})", R"({"$set":{"i":-0.0}})"},
      {R"({"i":7})", R"({"i":7.5})", R"({"$set":{"i":7.5}})"},
      {R"({"i":7})", R"({"i":5000000000})", R"({"$set":{"i":5000000000}})"},
      // Decimal128 takes the number's text.
      {R"({"m":{"$numberDecimal":"1.5"}})", R"({"m":2.25})",
       R"({"$set":{"m":{"$numberDecimal":"2.25"}}})"},
      {R"({"m":{"$numberDecimal":"1.5"}})", R"({"m":-3})",
       R"({"$set":{"m":{"$numberDecimal":"-3"}}})"},
      // Nested at the same place, in objects, arrays and a code's scope.
      {R"({"o":{"a":{"$numberLong":"1"},"b":"x"}})", R"({"o":{"a":2,"b":"x"}})",
       R"({"$set":{"o":{"a":{"$numberLong":"2"},"b":"x"}}})"},
      {R"({"l":[0.5,1]})", R"({"l":[2,1,3]})", R"({"$set":{"l":[2.0,1,3]}})"},
      {R"({"c":{"$code":"x","$scope":{"n":{"$numberLong":"1"}}}})",
       R"({"c":{"$code":"x","$scope":{"n":2}}})",
       R"({"$set":{"c":{"$code":"x","$scope":{"n":{"$numberLong":"2"}}}}})"},
      // Inside other typed values nothing is rewritten: their numbers are their own.
      {R"({"t":{"$timestamp":{"t":4294967295,"i":1}}})", R"({"t":{"$timestamp":{"t":5,"i":1}}})",
       R"({"$set":{"t":{"$timestamp":{"t":5,"i":1}}}})"},
      // No integer holds the sign of -0, also where an element is read as new.
      {R"({"l":[1]})", R"({"l":[1,-0]})", R"({"$set":{"l":[1,-0.0]}})"},
      // Not a number any more, or not one before: the text's own type.
      {R"({"i":7})", R"({"i":"7"})", R"({"$set":{"i":"7"}})"},
      {R"({"s":"7"})", R"({"s":7})", R"({"$set":{"s":7}})"},
  };
  for (const KeptTypeCase& c : cases) {
    SCOPED_TRACE(std::string(c.opened) + " -> " + c.content);
    const DocumentUpdate update = updateFor(c.content, c.opened);
    ASSERT_EQ(update.outcome, Outcome::kSend) << update.error;
    EXPECT_EQ(jsonOf(update.update), c.update);
  }
  // Only the wrapper taken away: the same value, nothing to save.
  EXPECT_EQ(updateFor(R"({"n":5})", R"({"n":{"$numberLong":"5"}})").outcome, Outcome::kUnchanged);
  EXPECT_EQ(updateFor(R"({"d":3})", R"({"d":3.0})").outcome, Outcome::kUnchanged);
}

// More differences than the pairing of elements searches through: each element left as shown
// still finds the stored one it stands for.
TEST(DocumentUpdateTest, ALongArrayChangedPastThePairingsBoundKeepsEveryElementsType) {
  // 0, 1.0, 2, 3.0, ...: Int32 and Double by turns, so that an element paired with a neighbour
  // changes its type.
  constexpr int kCount = 4000;
  const auto shown = [](int i) { return std::to_string(i) + (i % 2 == 1 ? ".0" : ""); };
  const auto arrayOf = [](const std::vector<std::string>& elements) {
    std::string text = R"({"l":[)";
    for (std::size_t i = 0; i < elements.size(); ++i)
      text += (i > 0 ? "," : "") + elements[i];
    return text + "]}";
  };
  std::vector<std::string> stored;
  std::vector<std::string> reversed;
  std::vector<std::string> everySecondRemoved;
  for (int i = 0; i < kCount; ++i) {
    stored.push_back(shown(i));
    reversed.push_back(shown(kCount - 1 - i));
    if (i % 2 == 0 || i == kCount - 1) everySecondRemoved.push_back(shown(i));
  }
  const std::string opened = arrayOf(stored);
  for (const std::vector<std::string>* edited : {&reversed, &everySecondRemoved}) {
    const std::string content = arrayOf(*edited);
    const DocumentUpdate update = updateFor(content, opened);
    ASSERT_EQ(update.outcome, Outcome::kSend) << update.error;
    EXPECT_EQ(jsonOf(update.update), R"({"$set":)" + content + "}") << content.substr(0, 80);
  }
}

// "$set" reads a member name with "." as a path into other members, and one that starts with "$"
// as an operator: such a member is never sent.
TEST(DocumentUpdateTest, AChangedMemberThatSetCannotAddressIsRefused) {
  constexpr const char* kDotted =
      "an update reads the \".\" in this name as a path into other members, so it cannot set "
      "this member";
  constexpr const char* kOperator =
      "an update reads a name that starts with \"$\" as an operator, so it cannot set this member";
  struct NameCase {
    const char* content;
    const char* name;
    const char* why;
  };
  const NameCase cases[] = {
      {R"({"a.b":2})", "a.b", kDotted},
      {R"({"ok":1,".":2})", ".", kDotted},
      {R"({"$x":2})", "$x", kOperator},
      {R"({"$set":{"a":1}})", "$set", kOperator},
      {R"({"":2})", "", "an update cannot set a member whose name is empty"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.content);
    const DocumentUpdate update = updateFor(c.content, R"({"a.b":1,".":1,"$x":1,"ok":1})");
    EXPECT_EQ(update.outcome, Outcome::kInvalid);
    EXPECT_EQ(update.error, std::string("Cannot save: \"") + c.name + "\": " + c.why);
    EXPECT_TRUE(update.update.empty());
  }
  // Left as they were, such members are not sent, and the others are saved.
  const DocumentUpdate update = updateFor(R"({"a.b":1,"$x":1,"n":2,"x.y":{"$numberLong":"1"}})",
                                          R"({"a.b":1,"$x":1,"n":1,"x.y":{"$numberLong":"1"}})");
  ASSERT_EQ(update.outcome, Outcome::kSend) << update.error;
  EXPECT_EQ(jsonOf(update.update), R"({"$set":{"n":2}})");
  // Names inside a member are written as they are: "$set" takes them literally.
  EXPECT_EQ(jsonOf(updateFor(R"({"m":{"a.b":2,"$c":3}})", R"({"m":{}})").update),
            R"({"$set":{"m":{"a.b":2,"$c":3}}})");
}

// A member name is a C string in BSON: one with a NUL character has no BSON form at all.
// The refusal quotes the name with the NUL written as JSON writes it, so that no raw NUL cuts
// the text where it is shown.
TEST(DocumentUpdateTest, ANameWithANulCharacterIsRefused) {
  struct Case {
    const char* content;
    const char* error;
  };
  const Case cases[] = {
      {R"({"a\u0000b":1})",
       R"(Cannot save: "a\u0000b": its name holds a NUL character, which no member name can)"},
      {R"({"m":{"a\u0000b":1}})",
       R"(Cannot save: "m.a\u0000b": its name holds a NUL character, which no member name can)"},
      {R"({"m":[{"\u0000":1}]})",
       R"(Cannot save: "m[0].\u0000": its name holds a NUL character, which no member name can)"},
      {R"({"a\u0000b":1,"a\u0000b":2})", R"(Cannot save: the member "a\u0000b" appears twice)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    const DocumentUpdate update = updateFor(c.content, R"({"m":{}})");
    EXPECT_EQ(update.outcome, Outcome::kInvalid);
    EXPECT_EQ(update.error, c.error);
    EXPECT_EQ(update.error.find('\0'), std::string::npos);
  }
}

// {"_id": 1, "b": "x", "a": `fill` bytes of text}, as the server stored it.
platform::BsonBytes paddedDocument(std::int64_t fill) {
  platform::BsonDocument document(bson_new());
  bson_append_int32(document.get(), "_id", -1, 1);
  bson_append_utf8(document.get(), "b", -1, "x", -1);
  const std::string text(static_cast<std::size_t>(fill), 'a');
  bson_append_utf8(document.get(), "a", -1, text.data(), static_cast<int>(text.size()));
  return platform::bytesOf(*document.get());
}

// A server stores no document beyond 16 MiB: an update that would make one is not sent. The text
// leaves the large member out, which keeps it stored and counted.
TEST(DocumentUpdateTest, AnUpdateWhoseDocumentWouldOutgrow16MiBIsRefused) {
  constexpr std::int64_t kLimit = 16 * 1024 * 1024;
  const std::int64_t bare = static_cast<std::int64_t>(paddedDocument(0).bytes.size());
  struct SizeCase {
    const char* content;
    std::int64_t grows;  // bytes the stored document gains
  };
  const SizeCase cases[] = {
      {R"({"b":"x","c":1})", 7},    // a new Int32 member: type, "c", its zero, 4 bytes
      {R"({"b":"xyz"})", 2},        // a member set again, longer
      {R"({"b":"x","a":"s"})", 0},  // the large member set to one byte: far below the bound
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.content);
    // The fill that makes the updated document exactly 16 MiB.
    const std::int64_t fill = kLimit - bare - c.grows;
    const DocumentUpdate atTheBound = setUpdateFor(c.content, paddedDocument(fill));
    EXPECT_EQ(atTheBound.outcome, Outcome::kSend) << atTheBound.error;
    const DocumentUpdate beyond = setUpdateFor(c.content, paddedDocument(fill + 1));
    if (c.grows == 0) {
      EXPECT_EQ(beyond.outcome, Outcome::kSend) << beyond.error;
      continue;
    }
    EXPECT_EQ(beyond.outcome, Outcome::kInvalid);
    EXPECT_EQ(beyond.error,
              "Cannot save: the document would be 16.1 MB (16777217 bytes); a document holds at "
              "most 16 MB (16777216 bytes)");
    EXPECT_TRUE(beyond.update.empty());
  }
}

}  // namespace
}  // namespace zanfo::document_editor
