// A save changes exactly what the user changed, on exactly the document they opened; what JSON
// cannot say exactly is kept as it is stored or refused, never guessed. Checked against the BSON
// bytes that the wire-protocol test server holds afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "saved_document_fixture.h"
#include "screens/document_editor/document_editor_screen.h"
#include "screens/workspace/query_runner.h"
#include "screens/workspace/result_list.h"
#include "services/status.h"
#include "support/ui_input.h"

namespace zanfo::document_editor::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using Json = nlohmann::ordered_json;

constexpr const char* kOid = "65a1b2c3d4e5f60718293a4b";

// Appends `value` under `key` reading no extended JSON: every object is an embedded document,
// so that documents which look like typed values can be stored as a server may hold them.
void appendPlain(bson_t* into, const std::string& key, const Json& value) {
  const char* k = key.c_str();
  if (value.is_object() || value.is_array()) {
    bson_t child;
    if (value.is_object()) {
      bson_append_document_begin(into, k, -1, &child);
      for (const auto& [name, member] : value.items())
        appendPlain(&child, name, member);
      bson_append_document_end(into, &child);
    } else {
      bson_append_array_begin(into, k, -1, &child);
      for (std::size_t i = 0; i < value.size(); ++i)
        appendPlain(&child, std::to_string(i), value[i]);
      bson_append_array_end(into, &child);
    }
  } else if (value.is_string()) {
    bson_append_utf8(into, k, -1, value.get_ref<const std::string&>().c_str(), -1);
  } else if (value.is_boolean()) {
    bson_append_bool(into, k, -1, value.get<bool>());
  } else if (value.is_number_integer()) {
    bson_append_int32(into, k, -1, value.get<std::int32_t>());
  } else if (value.is_number_float()) {
    bson_append_double(into, k, -1, value.get<double>());
  } else {
    bson_append_null(into, k, -1);
  }
}

// A document read from plain JSON (appendPlain), with an int32 "_id".
bson_t* plainDocument(int id, const char* json) {
  bson_t* document = bson_new();
  bson_append_int32(document, "_id", -1, id);
  const Json members = Json::parse(json);
  for (const auto& [name, member] : members.items())
    appendPlain(document, name, member);
  return document;
}

class ExactSavesTest : public SavedDocumentTest {
 protected:
  // The documents of "shop"."items" as the server stores them, in order.
  std::vector<std::string> all() const { return server_.documentsBson("shop", "items"); }
};

// Beside a document whose _id is an ObjectId, one whose _id is the embedded document
// {"$oid": the same digits}: each card's save and delete reach its own document only.
TEST_F(ExactSavesTest, AnIdentifierThatLooksLikeAnotherSelectsOnlyItsOwnDocument) {
  const auto insertPair = [this](const char* coll) {
    bson_t* real = bson_new();
    bson_oid_t oid;
    bson_oid_init_from_string(&oid, kOid);
    bson_append_oid(real, "_id", -1, &oid);
    bson_append_utf8(real, "name", -1, "real", -1);
    server_.insert("shop", coll, real);
    bson_destroy(real);
    bson_t* lookAlike = bson_new();
    bson_t id;
    bson_append_document_begin(lookAlike, "_id", -1, &id);
    bson_append_utf8(&id, "$oid", -1, kOid, -1);
    bson_append_document_end(lookAlike, &id);
    bson_append_utf8(lookAlike, "name", -1, "look-alike", -1);
    server_.insert("shop", coll, lookAlike);
    bson_destroy(lookAlike);
  };
  insertPair("items");
  const std::vector<std::string> before = all();
  workspace::runQuery("shop", "items", "{}");
  settle();
  ASSERT_EQ(workspace::renderedDocumentCount(), 2);

  // Save from the editor of the second card.
  editCard(1);
  std::string text = editorText();
  replaceOnce(text, "look-alike", "edited");
  saveText(text);
  ASSERT_EQ(services::lastStatus().text, "Document saved");
  std::vector<std::string> after = all();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0], before[0]) << "the document with the ObjectId is left as it was";
  EXPECT_EQ(memberBytes(after[1], "_id"), memberBytes(before[1], "_id"));
  EXPECT_THAT(server_.documentsJson("shop", "items")[1], HasSubstr("\"edited\""));

  // Delete from the editor of the second card.
  editCard(1);
  test_support::pressButton(button("Delete Document"));
  ASSERT_EQ(services::lastStatus().text, "Document deleted");
  after = all();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0], before[0]);

  // And from the card itself.
  insertPair("cards");
  workspace::runQuery("shop", "cards", "{}");
  settle();
  workspace::testing::confirmCardDelete(1);
  ASSERT_EQ(services::lastStatus().text, "Document deleted");
  after = server_.documentsBson("shop", "cards");
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0], before[0]);
}

// Embedded documents that JSON shows as typed values, including ones no typed value could be.
constexpr const char* kLookAlikes[] = {
    R"({"$date":"2024-01-01T00:00:00Z"})",
    R"({"$numberLong":"12"})",
    R"({"$oid":"65a1b2c3d4e5f60718293a4b"})",
    R"({"$numberDecimal":"1.5"})",
    R"({"$symbol":"s"})",
    R"({"$numberInt":"5"})",
    R"({"$numberDouble":"1.5"})",
    R"({"$binary":{"base64":"","subType":"00"}})",
    R"({"$timestamp":{"t":1,"i":2}})",
    R"({"$regularExpression":{"pattern":"a","options":""}})",
    R"({"$minKey":1})",
    R"({"$undefined":true})",
    R"({"$code":"x"})",
    R"({"$date":"not a date"})",
    R"({"$numberLong":"12","x":1})",
};

TEST_F(ExactSavesTest, EmbeddedDocumentsThatLookLikeTypedValuesAreKeptAsStored) {
  std::string members = R"({"flag":"before")";
  for (std::size_t i = 0; i < std::size(kLookAlikes); ++i) {
    members += ",\"top" + std::to_string(i) + "\":" + kLookAlikes[i];
  }
  members += R"(,"doc":{"flag":"before")";
  for (std::size_t i = 0; i < std::size(kLookAlikes); ++i) {
    members += ",\"m" + std::to_string(i) + "\":" + kLookAlikes[i];
  }
  members += R"(},"list":[)";
  for (std::size_t i = 0; i < std::size(kLookAlikes); ++i) {
    members += std::string(kLookAlikes[i]) + ",";
  }
  members += R"("before"]})";
  bson_t* document = plainDocument(1, members.c_str());
  const std::string original(reinterpret_cast<const char*>(bson_get_data(document)), document->len);
  open(document);
  bson_destroy(document);

  // A member beside them, at the top, in an object and in an array, changes; they do not.
  std::string text = editorText();
  for (int i = 0; i < 3; ++i)
    replaceOnce(text, "\"before\"", "\"after\"");
  saveText(text);
  ASSERT_EQ(services::lastStatus().text, "Document saved");
  const std::string saved = stored();
  for (std::size_t i = 0; i < std::size(kLookAlikes); ++i) {
    const std::string top = "top" + std::to_string(i);
    EXPECT_EQ(memberBytes(saved, top.c_str()), memberBytes(original, top.c_str()))
        << kLookAlikes[i];
  }
  bson_t savedDoc;
  bson_init_static(&savedDoc, reinterpret_cast<const std::uint8_t*>(saved.data()), saved.size());
  bson_t originalDoc;
  bson_init_static(&originalDoc, reinterpret_cast<const std::uint8_t*>(original.data()),
                   original.size());
  for (std::size_t i = 0; i < std::size(kLookAlikes); ++i) {
    for (const std::string& path : {"doc.m" + std::to_string(i), "list." + std::to_string(i)}) {
      bson_iter_t got, want;
      ASSERT_TRUE(bson_iter_init(&got, &savedDoc) &&
                  bson_iter_find_descendant(&got, path.c_str(), &got));
      ASSERT_TRUE(bson_iter_init(&want, &originalDoc) &&
                  bson_iter_find_descendant(&want, path.c_str(), &want));
      EXPECT_EQ(valueBytes(got), valueBytes(want))
          << path << " " << kLookAlikes[i] << ": is " << typeName(valueBytes(got));
    }
  }
  EXPECT_THAT(server_.documentsJson("shop", "items")[0], HasSubstr(R"("flag" : "after")"));
}

TEST_F(ExactSavesTest, AChangeToALookAlikeOrOneThatWouldTurnIntoOneIsRefused) {
  bson_t* document = plainDocument(
      1,
      R"({"when":{"at":{"$date":"2024-01-01T00:00:00Z"},"n":1},"ids":[{"$oid":"65a1b2c3d4e5f60718293a4b"},1,{"$code":"x","$scope":{"n":1}}]})");
  open(document);
  bson_destroy(document);
  const std::vector<std::string> before = all();
  const int updates = server_.commandCount("update");
  struct Case {
    const char* text;
    const char* status;
  };
  const Case cases[] = {
      // The look-alike itself, edited: a date or an embedded document, nothing can tell.
      {R"({"when":{"at":{"$date":"2025-01-01T00:00:00Z"},"n":1},"ids":[{"$oid":"65a1b2c3d4e5f60718293a4b"},1,{"$code":"x","$scope":{"n":1}}]})",
       "Cannot save: \"when.at\": it stands for an embedded document whose first member is named "
       "\"$date\""},
      // An embedded document that JSON shows as code with its scope, edited in its "scope".
      {R"({"when":{"at":{"$date":"2024-01-01T00:00:00Z"},"n":1},"ids":[{"$oid":"65a1b2c3d4e5f60718293a4b"},1,{"$code":"x","$scope":{"n":2}}]})",
       "Cannot save: \"ids[2]\": it stands for an embedded document whose first member is named "
       "\"$code\""},
      // A copy of one: which of the two is the embedded document, nothing can tell.
      {R"({"when":{"at":{"$date":"2024-01-01T00:00:00Z"},"n":1},"ids":[{"$oid":"65a1b2c3d4e5f60718293a4b"},{"$oid":"65a1b2c3d4e5f60718293a4b"},1,{"$code":"x","$scope":{"n":1}}]})",
       "Cannot save: \"ids[1]\": it stands for an embedded document whose first member is named "
       "\"$oid\""},
      // One moved out of its array into a new member, or copied into another member.
      {R"({"when":{"at":{"$date":"2024-01-01T00:00:00Z"},"n":1},"ids":[1,{"$code":"x","$scope":{"n":1}}],"ref":{"$oid":"65a1b2c3d4e5f60718293a4b"}})",
       "Cannot save: \"ref\": it stands for an embedded document whose first member is named "
       "\"$oid\""},
      {R"({"when":{"at":{"$date":"2024-01-01T00:00:00Z"},"n":1,"id":{"$oid":"65a1b2c3d4e5f60718293a4b"}},"ids":[{"$oid":"65a1b2c3d4e5f60718293a4b"},1,{"$code":"x","$scope":{"n":1}}]})",
       "Cannot save: \"when.id\": it stands for an embedded document whose first member is named "
       "\"$oid\""},
      {R"({"when":{"at":{"$date":"2024-01-01T00:00:00Z"},"n":1,"c":{"$code":"x","$scope":{"n":1}}},"ids":[{"$oid":"65a1b2c3d4e5f60718293a4b"},1,{"$code":"x","$scope":{"n":1}}]})",
       "Cannot save: \"when.c\": it stands for an embedded document whose first member is named "
       "\"$code\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    saveText(c.text);
    EXPECT_THAT(services::lastStatus().text, StartsWith(c.status));
    EXPECT_TRUE(services::lastStatus().isError);
    EXPECT_TRUE(isDocumentEditorOpen());
  }
  EXPECT_EQ(server_.commandCount("update"), updates);
  EXPECT_EQ(all(), before);

  // Beside it, in the same member, a change is saved and the look-alike kept; one that only
  // moves, by an element added before it, is kept as it is stored too.
  saveText(
      R"({"when":{"at":{"$date":"2024-01-01T00:00:00Z"},"n":2},"ids":[0,{"$oid":"65a1b2c3d4e5f60718293a4b"},1,{"$code":"x","$scope":{"n":1}}]})");
  ASSERT_EQ(services::lastStatus().text, "Document saved");
  bson_t saved;
  const std::string bytes = stored();
  bson_init_static(&saved, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  for (const char* path : {"when.at", "ids.1", "ids.3"}) {
    bson_iter_t at;
    ASSERT_TRUE(bson_iter_init(&at, &saved) && bson_iter_find_descendant(&at, path, &at)) << path;
    EXPECT_TRUE(BSON_ITER_HOLDS_DOCUMENT(&at)) << path << ": " << typeName(valueBytes(at));
  }
}

// libbson writes a regular expression's options sorted, but a server may hold them in any order.
TEST_F(ExactSavesTest, ValuesBesideAnEditAreCopiedNotWrittenAnew) {
  bson_t* document = bson_new();
  bson_append_int32(document, "_id", -1, 1);
  bson_t re;
  bson_append_document_begin(document, "m", -1, &re);
  bson_append_regex(&re, "re", -1, "a", "");
  bson_append_utf8(&re, "flag", -1, "before", -1);
  bson_append_document_end(document, &re);
  // The regular expression's options, "lmi", written into its empty options' place by hand:
  // [type 0x0B]["re\0"]["a\0"]["\0"] becomes ["a\0"]["lmi\0"] in a document built anew.
  std::string bytes(reinterpret_cast<const char*>(bson_get_data(document)), document->len);
  bson_destroy(document);
  const std::size_t options = bytes.find(std::string("\x0Bre\0a\0", 6)) + 6;
  bytes.insert(options, "lmi");
  const std::size_t embedded = bytes.find(std::string("\x03m\0", 3)) + 3;
  const auto length = static_cast<std::uint32_t>(bytes.size());
  const auto inner = static_cast<std::uint32_t>(bytes.size() - 1 - embedded);
  std::memcpy(bytes.data(), &length, 4);
  std::memcpy(bytes.data() + embedded, &inner, 4);
  bson_t handMade;
  ASSERT_TRUE(bson_init_static(&handMade, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                               bytes.size()));
  open(&handMade);
  std::string text = editorText();
  ASSERT_THAT(text, HasSubstr("\"lmi\""));
  replaceOnce(text, "before", "after");
  saveText(text);
  ASSERT_EQ(services::lastStatus().text, "Document saved");
  const std::string saved = stored();
  EXPECT_NE(saved.find(std::string("\x0Bre\0a\0lmi\0", 10)), std::string::npos)
      << "the options stay as they were stored";
}

// A value its place would store as another value is refused before anything is sent, with the
// member's name and what is wrong with it.
TEST_F(ExactSavesTest, AValueThatWouldBeStoredAsAnotherIsRefusedNotChanged) {
  bson_t* document = bson_new();
  bson_append_int32(document, "_id", -1, 1);
  bson_append_int64(document, "n", -1, 5);
  bson_append_timestamp(document, "ts", -1, 1, 1);
  appendDecimal(document, "dec", "1.5");
  open(document);
  bson_destroy(document);
  const std::string before = stored();
  const int updates = server_.commandCount("update");
  struct Case {
    const char* member;
    const char* typed;
    const char* why;
  };
  const Case cases[] = {
      {"n", "9007199254740993.0", "9007199254740993.0 cannot be stored exactly"},
      {"n", "12345678901234567.5", "12345678901234567.5 cannot be stored exactly"},
      {"n", "9223372036854775808", "9223372036854775808 is beyond the range of a 64-bit integer"},
      {"n", R"({"$numberLong": "9223372036854775808"})",
       R"({"$numberLong":"9223372036854775808"} is not a 64-bit integer)"},
      {"ts", R"({"$timestamp": {"t": 4294967296, "i": 1}})",
       "the timestamp's \"t\" is 4294967296, beyond 4294967295"},
      {"bin", R"({"$binary": {"base64": "", "subType": "100"}})",
       "the binary subtype \"100\" is not one or two hexadecimal digits"},
      {"re", R"({"$regularExpression": {"pattern": "a", "options": "iq"}})",
       "the regular expression option \"q\" is none of i, l, m, s, u, x"},
      {"day", R"({"$date": "2024-02-30T00:00:00Z"})",
       "the date \"2024-02-30T00:00:00Z\" does not exist"},
      // libbson would cut these at the NUL.
      {"code", R"({"$code": "a\u0000b"})", "its code holds a NUL character"},
      {"scoped", R"({"$scope": {}, "$code": "a\u0000b"})", "its code holds a NUL character"},
      {"ptr",
       R"({"$dbPointer": {"$ref": "db\u0000c", "$id": {"$oid": "65a1b2c3d4e5f60718293a4b"}}})",
       "the DBPointer's collection holds a NUL character"},
      {"dec", "1e7000", "1e7000 cannot be stored as a Decimal128"},
      {"big", "1e400", "1e400 is beyond what a double holds"},
      {"f", "1e-400",
       "1e-400 cannot be stored exactly: a number with a fraction or an exponent is a double, "
       "and a double holds it as 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member) + ": " + c.typed);
    // The stored members as shown, the one of the case typed in its place or added.
    std::string text = "{";
    for (const auto& [member, shown] : {std::pair{"n", R"({"$numberLong": "5"})"},
                                        std::pair{"ts", R"({"$timestamp": {"t": 1, "i": 1}})"},
                                        std::pair{"dec", R"({"$numberDecimal": "1.5"})"}}) {
      if (std::string(member) != c.member)
        text.append("\"").append(member).append("\": ").append(shown).append(", ");
    }
    text.append("\"").append(c.member).append("\": ").append(c.typed).append("}");
    saveText(text);
    EXPECT_THAT(services::lastStatus().text,
                StartsWith("Cannot save: \"" + std::string(c.member) + "\": "));
    EXPECT_THAT(services::lastStatus().text, HasSubstr(c.why));
    EXPECT_TRUE(services::lastStatus().isError);
  }
  // A member without a name cannot be set at all.
  saveText(R"({"": 1})");
  EXPECT_EQ(services::lastStatus().text,
            "Cannot save: \"\": an update cannot set a member whose name is empty");
  EXPECT_EQ(server_.commandCount("update"), updates);
  EXPECT_EQ(stored(), before);
}

// "\xC0\x80", the overlong form of NUL that some writers use, is no UTF-8: the editor shows
// U+FFFD for each of its bytes, in a name as in a string, and what shows so is kept as stored.
TEST_F(ExactSavesTest, AnOverlongNulInANameOrAStringIsKeptAsStored) {
  const auto build = [](const char* flag, bool withLast) {
    bson_t* document = bson_new();
    bson_append_int32(document, "_id", -1, 1);
    bson_append_utf8(document, "k\xC0\x80", -1, "v\xC0\x80", -1);
    bson_t list;
    bson_append_array_begin(document, "list", -1, &list);
    bson_append_utf8(&list, "0", -1, "\xC0\x80", -1);
    if (withLast) bson_append_utf8(&list, "1", -1, "x", -1);
    bson_append_array_end(document, &list);
    bson_append_utf8(document, "flag", -1, flag, -1);
    return document;
  };
  bson_t* document = build("before", true);
  open(document);
  bson_destroy(document);
  saveText(R"({"k\ufffd\ufffd": "v\ufffd\ufffd", "list": ["\ufffd\ufffd"], "flag": "after"})");
  ASSERT_EQ(services::lastStatus().text, "Document saved");
  bson_t* expected = build("after", false);
  EXPECT_EQ(stored(),
            std::string(reinterpret_cast<const char*>(bson_get_data(expected)), expected->len));
  bson_destroy(expected);
}

// Names the server stored, which libmongoc's own check of an update refuses (not UTF-8, empty, an
// overlong NUL), stay as stored in a member saved beside a change, and a member of such a name
// is saved at it.
TEST_F(ExactSavesTest, StoredNamesTheDriverWouldRefuseAreSavedAsTheyAre) {
  struct Case {
    const char* member;
    const char* name;  // in the member, beside "flag"; none for the member's own name
  };
  const Case cases[] = {
      {"notUtf8", "k\xff"},          // below the member: not UTF-8,
      {"empty", ""},                 // empty,
      {"overlongNul", "k\xC0\x80"},  // an overlong NUL;
      {"k\xff", nullptr},            // the member's own name
      {"k\xC0\x80", nullptr},
  };
  // Each case's member: {name: 1, "flag": flag}, or flag itself.
  const auto build = [&cases](std::size_t changed) {
    bson_t* document = bson_new();
    bson_append_int32(document, "_id", -1, 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const char* flag = i < changed ? "after" : "before";
      if (cases[i].name == nullptr) {
        bson_append_utf8(document, cases[i].member, -1, flag, -1);
        continue;
      }
      bson_t member;
      bson_append_document_begin(document, cases[i].member, -1, &member);
      bson_append_int32(&member, cases[i].name, -1, 1);
      bson_append_utf8(&member, "flag", -1, flag, -1);
      bson_append_document_end(document, &member);
    }
    return document;
  };
  bson_t* document = build(0);
  open(document);
  bson_destroy(document);
  std::string text = editorText();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].member);
    replaceOnce(text, "\"before\"", "\"after\"");
    saveText(text);
    EXPECT_EQ(services::lastStatus().text, "Document saved");
    bson_t* expected = build(i + 1);
    EXPECT_EQ(stored(),
              std::string(reinterpret_cast<const char*>(bson_get_data(expected)), expected->len));
    bson_destroy(expected);
    editCard(0);
  }
}

TEST_F(ExactSavesTest, ADocumentThatNamesAMemberTwiceShowsBothAndIsNotSaved) {
  bson_t* document = bson_new();
  bson_append_int32(document, "_id", -1, 1);
  bson_append_int32(document, "a", -1, 1);
  bson_append_int32(document, "b", -1, 0);
  bson_append_int32(document, "a", -1, 2);
  open(document);
  bson_destroy(document);
  EXPECT_EQ(editorText(), "{\n  \"a\": 1,\n  \"b\": 0,\n  \"a\": 2\n}");
  const std::string before = stored();
  const int updates = server_.commandCount("update");
  saveText("{\n  \"a\": 1,\n  \"b\": 0,\n  \"a\": 3\n}");
  EXPECT_EQ(services::lastStatus().text, "Cannot save: the member \"a\" appears twice");
  // With one of the two taken out, which one the edit means is still not known.
  saveText("{\n  \"b\": 0,\n  \"a\": 3\n}");
  EXPECT_EQ(services::lastStatus().text,
            "Cannot save: \"a\": the stored document holds this name twice");
  saveText(R"({"b": {"x": 1, "x": 2}})");
  EXPECT_EQ(services::lastStatus().text, "Cannot save: the member \"b.x\" appears twice");
  EXPECT_EQ(server_.commandCount("update"), updates);
  EXPECT_EQ(stored(), before);
}

TEST_F(ExactSavesTest, ARemovedMemberIsNamedAsNotSavedAndARemovedNestedOneIsSaved) {
  bson_t* document = plainDocument(1, R"({"a":1,"b":{"c":1,"d":2},"e":3})");
  open(document);
  bson_destroy(document);
  const int updates = server_.commandCount("update");

  saveText(R"({"b":{"c":1,"d":2},"e":3})");
  EXPECT_EQ(services::lastStatus().text, "Removing a member is not saved: \"a\"");
  EXPECT_TRUE(services::lastStatus().isError);
  EXPECT_TRUE(isDocumentEditorOpen());
  EXPECT_EQ(server_.commandCount("update"), updates);

  saveText(R"({"b":{"c":1},"e":4})");
  EXPECT_EQ(services::lastStatus().text, "Document saved. Removing a member is not saved: \"a\"");
  // What was not saved is a warning the user must not miss.
  EXPECT_EQ(workspace::testing::statusShown(), workspace::testing::StatusShown::kError);
  bson_t* expected = plainDocument(1, R"({"a":1,"b":{"c":1},"e":4})");
  EXPECT_EQ(stored(),
            std::string(reinterpret_cast<const char*>(bson_get_data(expected)), expected->len));
  bson_destroy(expected);
}

// A server stores no document beyond 16 MiB. A save that would make one is not sent; the editor
// keeps the text and says how large the document would be. (The bound itself is the update's
// test's; the server's refusal is the wire server's.)
TEST_F(ExactSavesTest, ASaveWhoseDocumentWouldOutgrow16MiBIsNotSent) {
  bson_t* document = bson_new();
  bson_append_int32(document, "_id", -1, 1);
  bson_append_utf8(document, "n", -1, "x", -1);
  const std::string filler(16 * 1024 * 1024 - 100, 'f');
  bson_append_utf8(document, "text", -1, filler.data(), static_cast<int>(filler.size()));
  open(document);
  bson_destroy(document);
  const std::string before = stored();
  const int updates = server_.commandCount("update");

  // The text leaves the large member out, which keeps it stored (and spares the test a text of
  // 16 MiB): what counts is the document the server would hold.
  saveText(R"({"n": ")" + std::string(200, 'x') + "\"}");
  EXPECT_THAT(services::lastStatus().text,
              StartsWith("Cannot save: the document would be 16.1 MB (16777349 bytes); a document "
                         "holds at most 16 MB"));
  EXPECT_EQ(workspace::testing::statusShown(), workspace::testing::StatusShown::kError);
  ASSERT_TRUE(isDocumentEditorOpen());
  EXPECT_EQ(server_.commandCount("update"), updates);
  EXPECT_TRUE(stored() == before) << "the stored document changed";
}

}  // namespace
}  // namespace zanfo::document_editor::testing
