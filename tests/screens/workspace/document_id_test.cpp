#include "screens/workspace/document_id.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "random_documents.h"
#include "support/turkish_locale.h"

namespace zanfo::workspace {
namespace {

using Json = nlohmann::ordered_json;

struct FilterCase {
  std::string_view name;
  std::string_view document;
  std::string_view expectedFilter;
};

// Every identifier type gives the filter of exactly that value, written by the JSON writer.
constexpr FilterCase kFilterCases[] = {
    {"object identifier", R"({"_id":{"$oid":"65a1f0c2e4b0a1b2c3d4e5f6"},"name":"lamp","n":3})",
     R"({"_id":{"$oid":"65a1f0c2e4b0a1b2c3d4e5f6"}})"},
    {"string identifier", R"({"_id":"user-1","age":41})", R"({"_id":"user-1"})"},
    {"number identifier", R"({"_id":7,"a":1})", R"({"_id":7})"},
    {"negative fraction", R"({"a":1,"_id":-1.5})", R"({"_id":-1.5})"},
    {"largest unsigned integer stays exact", R"({"_id":18446744073709551615})",
     R"({"_id":18446744073709551615})"},
    {"smallest signed integer stays exact", R"({"_id":-9223372036854775808})",
     R"({"_id":-9223372036854775808})"},
    {"null identifier", R"({"_id":null,"a":[1]})", R"({"_id":null})"},
    {"string with an escaped quote and braces", R"({"_id":"a\"b{c},d","x":1})",
     R"({"_id":"a\"b{c},d"})"},
    {"date identifier", R"({"_id":{"$date":"2024-01-01T00:00:00Z"},"v":2})",
     R"({"_id":{"$date":"2024-01-01T00:00:00Z"}})"},
    {"embedded document with a brace in a string", R"({"_id":{"k":"}","n":{"m":[1,"]"]}},"z":0})",
     R"({"_id":{"k":"}","n":{"m":[1,"]"]}}})"},
    {"array identifier", R"({"_id":[2,1]})", R"({"_id":[2,1]})"},
    {"multi-byte string", "{\"_id\":\"caf\xC3\xA9 \\u20ac\"}",
     "{\"_id\":\"caf\xC3\xA9 \xE2\x82\xAC\"}"},
    {"top-level member after a nested one", R"({"a":{"_id":5},"_id":"top"})", R"({"_id":"top"})"},
    {"blanks anywhere", " { \"_id\" : 5 , \"a\" : 1 } ", R"({"_id":5})"},
};

TEST(IdFilterOf, WritesTheTopLevelIdentifierByTheTable) {
  for (const FilterCase& c : kFilterCases) {
    SCOPED_TRACE(c.name);
    const IdFilter result = idFilterOf(c.document);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(*result.filter, c.expectedFilter);
    EXPECT_EQ(result.error, "");
  }
}

struct RefusalCase {
  std::string_view name;
  std::string_view document;
  std::string_view expectedErrorStart;
};

// Without a top-level identifier there is no filter at all: "{}" would match any document.
constexpr RefusalCase kRefusalCases[] = {
    {"no identifier", R"({"a":1})", kNoIdError},
    {"only a nested identifier", R"({"o":{"_id":1,"b":2},"c":3})", kNoIdError},
    {"empty object", "{}", kNoIdError},
    {"array of documents", R"([{"_id":1}])", kNoIdError},
    {"number", "5", kNoIdError},
    {"empty text", "", kInvalidJsonError},
    {"unclosed identifier object", R"({"_id":{"$oid":"x")", kInvalidJsonError},
    {"plain identifier without an end", R"({"_id":5)", kInvalidJsonError},
    {"string identifier without its quote", R"({"_id":"abc)", kInvalidJsonError},
    {"text ending after the key", R"({"a":1,"_id":)", kInvalidJsonError},
    {"bytes after the document", R"({"_id":1} x)", kInvalidJsonError},
    {"invalid UTF-8", "{\"_id\":\"\xFF\"}", kInvalidJsonError},
};

TEST(IdFilterOf, RefusesDocumentsWithoutATopLevelIdentifier) {
  for (const RefusalCase& c : kRefusalCases) {
    SCOPED_TRACE(c.name);
    const IdFilter result = idFilterOf(c.document);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.filter.has_value());
    EXPECT_TRUE(result.error.starts_with(c.expectedErrorStart)) << result.error;
    if (c.expectedErrorStart == kInvalidJsonError) {
      // The reader's own message follows, without its internal exception id.
      EXPECT_GT(result.error.size(), kInvalidJsonError.size());
      EXPECT_EQ(result.error.find("[json.exception"), std::string::npos) << result.error;
    }
  }
}

// A document whose identifier is nested `levels` deep in all: {"_id":[[...]]}.
std::string documentNested(int levels) {
  const auto arrays = static_cast<std::size_t>(levels - 1);
  return "{\"_id\":" + std::string(arrays, '[') + std::string(arrays, ']') + "}";
}

TEST(IdFilterOf, RefusesNestingBeyondTheLimitInsteadOfCrashing) {
  const IdFilter atLimit = idFilterOf(documentNested(512));
  ASSERT_TRUE(atLimit) << atLimit.error;
  EXPECT_EQ(*atLimit.filter, "{\"_id\":" + std::string(511, '[') + std::string(511, ']') + "}");
  for (const int levels : {513, 100000, 2000000}) {
    SCOPED_TRACE(levels);
    const std::string deep = documentNested(levels);
    const IdFilter result = idFilterOf(deep);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error,
              std::string(kInvalidJsonError) + "the JSON text is nested deeper than 512 levels");
    EXPECT_EQ(stripId(deep), deep);
  }
}

// The escape's hexadecimal digits are ASCII, whatever case the locale gives other letters.
TEST(IdFilterOf, ReadsTheReplacementEscapeTheSameUnderEveryLocale) {
  for (std::string_view text : {R"({"_id":"caf\uFFFD"})", R"({"_id":"caf\uFffd"})"}) {
    SCOPED_TRACE(text);
    const testsupport::TurkishLocale turkish;
    ASSERT_TRUE(turkish.entered()) << turkish.missing();
    EXPECT_EQ(idFilterOf(text).error, kInexactIdError);
  }
}

TEST(IdFilterOf, RefusesAnIdentifierWhoseTextStandsForOtherBytes) {
  // The find's writer puts "\ufffd" where a string holds bytes that are not valid UTF-8: the
  // filter would select the document whose identifier really holds U+FFFD, or none.
  constexpr std::string_view kInexact[] = {
      R"({"_id":"caf\ufffd","a":1})",
      R"({"a":1,"_id":"caf\uFFFD"})",
      R"({"_id":{"k\ufffd":1}})",
      R"({"_id":["x",{"y":"\ufffd\ufffd"}]})",
  };
  for (std::string_view text : kInexact) {
    SCOPED_TRACE(text);
    const IdFilter result = idFilterOf(text);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, kInexactIdError);
  }
  // A real U+FFFD, an escaped backslash before "ufffd", and "\ufffd" outside the identifier
  // are carried exactly.
  const FilterCase exact[] = {
      {"real U+FFFD", "{\"_id\":\"caf\xEF\xBF\xBD\"}", "{\"_id\":\"caf\xEF\xBF\xBD\"}"},
      {"escaped backslash", R"({"_id":"a\\ufffd"})", R"({"_id":"a\\ufffd"})"},
      {"elsewhere", R"({"_id":1,"b":"\ufffd","c":{"_id":"\ufffd"}})", R"({"_id":1})"},
      {"escaped key", R"({"\u005fid":"k"})", R"({"_id":"k"})"},
  };
  for (const FilterCase& c : exact) {
    SCOPED_TRACE(c.name);
    const IdFilter result = idFilterOf(c.document);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(*result.filter, c.expectedFilter);
  }
}

struct StripCase {
  std::string_view name;
  std::string_view document;
  std::string_view expected;
};

constexpr StripCase kStripCases[] = {
    {"object identifier first",
     R"({"_id":{"$oid":"65a1f0c2e4b0a1b2c3d4e5f6"},"name":"lamp","n":3})",
     R"({"name":"lamp","n":3})"},
    {"identifier in the middle", R"({"a":1,"_id":7,"b":2})", R"({"a":1,"b":2})"},
    {"identifier last", R"({"a":1,"_id":7})", R"({"a":1})"},
    {"identifier alone", R"({"_id":"x"})", "{}"},
    {"member order is kept", R"({"z":1,"a":2,"_id":3,"m":4})", R"({"z":1,"a":2,"m":4})"},
    {"nested identifiers are untouched", R"({"o":{"_id":1},"_id":2,"c":[{"_id":3}]})",
     R"({"o":{"_id":1},"c":[{"_id":3}]})"},
    {"blank before the identifier", R"({"a":1, "_id":2})", R"({"a":1})"},
    {"identifier string with quotes and commas", R"({"_id":"a\"b,c","z":"caf\u00e9"})",
     R"({"z":"caf\u00e9"})"},
    {"a name twice stays twice", R"({"a":1,"_id":2,"b":0,"a":3})", R"({"a":1,"b":0,"a":3})"},
    {"identifier object with a brace in a string", R"({"_id":{"k":"}"},"z":{"y":"{"}})",
     R"({"z":{"y":"{"}})"},
};

TEST(StripId, RemovesTheTopLevelIdentifierByTheTable) {
  for (const StripCase& c : kStripCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(stripId(c.document), c.expected);
  }
}

// Texts that cannot be written back stay as they are, byte for byte; idFilterOf says why.
constexpr std::string_view kUnchangedTexts[] = {
    "",
    R"({"a": 1})",
    R"({"o":{"_id":1,"b":2},"c":3})",
    R"([{"_id":1}])",
    R"({"_id":{"$oid":"x")",
    R"({"_id":5)",
    R"({"_id":"abc)",
    "{\"_id\":\"\xFF\",\"a\":1}",
};

TEST(StripId, LeavesTextsWithoutATopLevelIdentifierUnchanged) {
  for (std::string_view text : kUnchangedTexts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(stripId(text), text);
    EXPECT_FALSE(idFilterOf(text));
  }
}

// On the writer's own texts both helpers equal removing or picking the member on the value.
TEST(DocumentId, AgreesWithTheWriterOnRandomDocuments) {
  const std::uint32_t seed = 42;
  SCOPED_TRACE("seed " + std::to_string(seed));
  testing::RandomDocuments random(seed);
  for (int round = 0; round < 500; ++round) {
    Json withoutId = random.document(true);
    withoutId["nested"] = Json{{"_id", random.identifier()}};
    const Json id = random.identifier();

    // Put the identifier at a random place among the members.
    Json document = Json::object();
    const std::size_t place = static_cast<std::size_t>(round) % (withoutId.size() + 1);
    std::size_t index = 0;
    for (const auto& [key, value] : withoutId.items()) {
      if (index++ == place) document["_id"] = id;
      document[key] = value;
    }
    if (place == withoutId.size()) document["_id"] = id;

    const std::string text = document.dump();
    ASSERT_EQ(stripId(text), withoutId.dump()) << text;
    const IdFilter filter = idFilterOf(text);
    ASSERT_TRUE(filter) << filter.error;
    ASSERT_EQ(Json::parse(*filter.filter), (Json{{"_id", id}})) << text;
  }
}

}  // namespace
}  // namespace zanfo::workspace
