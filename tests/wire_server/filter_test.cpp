// Filters evaluated by the wire server, asked through libmongoc's find.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string_view>

#include "mongoc_helpers.h"
#include "wire_server.h"

namespace zanfo::testsupport {
namespace {

using namespace zanfo::testsupport::testing;

struct FilterCase {
  // Extended JSON, so a row can name BSON types that plain JSON lacks, such as {"$oid": ...} or
  // {"$numberLong": ...}.
  const char* filter;
  std::vector<int> ids;  // the _id values expected, in stored order
};

// One server and one client serve every row. The rows only read, so they can run in any order or
// singly; a test that writes to "people" would break the expected ids of the others.
class FilterTest : public ::testing::TestWithParam<FilterCase> {
 protected:
  static void SetUpTestSuite() {
    server = std::make_unique<WireServer>();
    // The same key holds different types on purpose: age is an int32, an int64, a double and a
    // string in turn. Fields are also missing, empty or null: tags is empty in 3 and absent in 4,
    // and score exists only in 2, as null. Changing a value here can change the expected ids of
    // many rows.
    const char* documents[] = {
        R"({"_id": 1, "name": "Ada", "age": 36, "tags": ["math", "code"], "address": {"city": "London", "zip": "N1"}, "ref": {"$oid": "65a1b2c3d4e5f60718293a4b"}, "active": true, "when": {"$date": "2024-01-01T00:00:00Z"}})",
        R"({"_id": 2, "name": "Bob", "age": {"$numberLong": "25"}, "tags": ["code"], "address": {"city": "Paris", "zip": "75001"}, "active": false, "score": null, "when": {"$date": "2024-06-01T00:00:00Z"}})",
        R"({"_id": 3, "name": "Émile", "age": 41.5, "tags": [], "address": {"city": "Paris"}, "items": [{"sku": "a", "qty": 2}, {"sku": "b", "qty": 7}], "price": {"$numberDecimal": "10.50"}})",
        R"({"_id": 4, "name": "Dee", "age": "unknown", "address": {"city": "London", "zip": "N1"}, "ref": {"$oid": "65a1b2c3d4e5f60718293a4c"}})",
    };
    for (const char* document : documents)
      server->insertJson("db", "people", document);
    client = connectTo(server->uri());
  }
  static void TearDownTestSuite() {
    // The client goes first, while the server it is connected to still exists.
    client.reset();
    server.reset();
  }
  static std::unique_ptr<WireServer> server;
  static ClientPtr client;
};

// Static members need a definition outside the class. Both are empty until SetUpTestSuite fills
// them.
std::unique_ptr<WireServer> FilterTest::server;
ClientPtr FilterTest::client;

// Reads the ids out of the reply text, keeping the order in which the documents came back. The
// prefix has to match libbson's canonical output to the letter, spaces included, and _id has to be
// the first field.
std::vector<int> idsOf(const std::vector<std::string>& documents) {
  static constexpr std::string_view prefix = R"({ "_id" : { "$numberInt" : ")";
  std::vector<int> ids;
  for (const std::string& document : documents) {
    // stoi stops at the closing quote, so text going on with 3" } gives 3. A document with another
    // beginning is left out, which then shows up as a missing id.
    if (document.starts_with(prefix)) ids.push_back(std::stoi(document.substr(prefix.size())));
  }
  return ids;
}

TEST_P(FilterTest, MatchesTheExpectedDocuments) {
  // The handle is released at the end of each test, before TearDownTestSuite frees the client, as
  // libmongoc requires.
  const auto collection = collectionOf(client.get(), "db", "people");
  const Outcome found = findAll(collection.get(), GetParam().filter);
  // Has to come before the ids are compared: a refused filter returns no documents and would
  // otherwise pass in the rows that expect none.
  ASSERT_TRUE(found.ok) << found.message;
  EXPECT_EQ(idsOf(found.documents), GetParam().ids) << GetParam().filter;
}

// Some rows follow from less obvious rules. Ordering operators compare only like types, so {"$lt":
// "v"} finds just "unknown" in 4. Negations also take documents where the field is missing or of
// another type: "$not" over "$gt" 30 gives 2 and 4, and "$ne" "code" gives 4, which has no tags. A
// number in a path is an array index, so items.1.qty is the 7 in the second item. With option x
// the blanks in "^ A d a $" are ignored, which leaves ^Ada$.
INSTANTIATE_TEST_SUITE_P(
    Filters, FilterTest,
    ::testing::Values(
        FilterCase{R"({})", {1, 2, 3, 4}}, FilterCase{R"({"name": "Ada"})", {1}},
        FilterCase{R"({"name": "Émile"})", {3}}, FilterCase{R"({"name": "ada"})", {}},
        FilterCase{R"({"ref": {"$oid": "65a1b2c3d4e5f60718293a4c"}})", {4}},
        FilterCase{R"({"address": {"city": "London", "zip": "N1"}})", {1, 4}},
        FilterCase{R"({"address": {"zip": "N1", "city": "London"}})", {}},  // order matters
        FilterCase{R"({"address.city": "Paris"})", {2, 3}},
        FilterCase{R"({"items.sku": "b"})", {3}}, FilterCase{R"({"items.1.qty": 7})", {3}},
        FilterCase{R"({"tags": "code"})", {1, 2}},  // an array matches by element
        FilterCase{R"({"tags": ["code"]})", {2}},   // or as a whole
        FilterCase{R"({"tags": []})", {3}},
        FilterCase{R"({"age": 25})", {2}},  // int32 equals Int64
        FilterCase{R"({"age": 25.0})", {2}},
        FilterCase{R"({"age": {"$gt": 30}})", {1, 3}},  // "unknown" is no number
        FilterCase{R"({"age": {"$gte": 36, "$lt": 41.5}})", {1}},
        FilterCase{R"({"age": {"$lte": {"$numberLong": "36"}}})", {1, 2}},
        FilterCase{R"({"age": {"$lt": "v"}})", {4}}, FilterCase{R"({"price": {"$gt": 10.4}})", {3}},
        FilterCase{R"({"when": {"$gt": {"$date": "2024-03-01T00:00:00Z"}}})", {2}},
        FilterCase{R"({"ref": {"$gt": {"$oid": "65a1b2c3d4e5f60718293a4b"}}})", {4}},
        FilterCase{R"({"items.qty": {"$gt": 5}})", {3}},
        FilterCase{R"({"name": {"$ne": "Ada"}})", {2, 3, 4}},
        FilterCase{R"({"tags": {"$ne": "code"}})", {3, 4}},
        FilterCase{R"({"name": {"$in": ["Bob", "Dee", "Zed"]}})", {2, 4}},
        FilterCase{R"({"age": {"$in": [36, 41.5]}})", {1, 3}},
        FilterCase{R"({"name": {"$nin": ["Bob", "Dee"]}})", {1, 3}},
        FilterCase{R"({"score": {"$exists": true}})", {2}},
        FilterCase{R"({"address.zip": {"$exists": false}})", {3}},
        FilterCase{R"({"score": null})", {1, 2, 3, 4}},  // null also matches a missing field
        FilterCase{R"({"active": true})", {1}}, FilterCase{R"({"active": {"$eq": false}})", {2}},
        FilterCase{R"({"age": {"$not": {"$gt": 30}}})", {2, 4}},
        FilterCase{R"({"$and": [{"address.city": "Paris"}, {"age": {"$lt": 30}}]})", {2}},
        FilterCase{R"({"$or": [{"name": "Dee"}, {"tags": "math"}]})", {1, 4}},
        FilterCase{R"({"$nor": [{"name": "Dee"}, {"tags": "math"}]})", {2, 3}},
        FilterCase{R"({"address.city": "London", "$or": [{"age": 36}, {"age": 99}]})", {1}},
        // Regular expressions, as libbson reads {"$regex": ...} (a BSON regular expression) and
        // beside another operator (a string with "$options").
        FilterCase{R"({"name": {"$regex": "^D"}})", {4}},
        FilterCase{R"({"name": {"$regex": "^d", "$options": "i"}})", {4}},
        FilterCase{R"({"name": {"$regex": "^É"}})", {3}},
        FilterCase{R"({"name": {"$regex": "^ A d a $", "$options": "x"}})", {1}},
        FilterCase{R"({"name": {"$regex": "a.a", "$options": "is"}})", {1}},
        FilterCase{R"({"tags": {"$regex": "^co"}})", {1, 2}},  // by element
        FilterCase{R"({"address.city": {"$regex": "ON", "$options": "im"}})", {1, 4}},
        FilterCase{R"({"name": {"$ne": "Dee", "$regex": "^[A-D]"}})", {1, 2}},
        FilterCase{R"({"name": {"$exists": true, "$regex": "^b", "$options": "i"}})", {2}},
        FilterCase{R"({"name": {"$in": [{"$regex": "^A"}, "Bob"]}})", {1, 2}},
        FilterCase{R"({"name": {"$nin": [{"$regex": "e$"}]}})", {1, 2}},
        FilterCase{R"({"name": {"$not": {"$regex": "^[AB]"}}})", {3, 4}},
        FilterCase{R"({"age": {"$regex": "6"}})", {}}),  // numbers are no strings
    [](const ::testing::TestParamInfo<FilterCase>& info) {
      // Readable case names: the index, then the filter's letters and digits.
      std::string name = std::to_string(info.index) + "_";
      // GoogleTest wants unique names made of letters, digits and underscores. The index keeps
      // them apart where the letters agree: {"tags": "code"} and {"tags": ["code"]} both reduce to
      // tagscode, and {} leaves nothing but its index.
      for (const char* c = info.param.filter; *c != '\0'; ++c) {
        // The cast is needed because isalnum is undefined for negative values, which the UTF-8
        // bytes of É are where char is signed.
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      }
      return name;
    });

// Each filter has to be refused with an error whose code and whole message match, so rewording a
// message in the server means changing it here too.
TEST(BadFilters, AreAnsweredAsBadValue) {
  // Declared before the client and the collection. Locals are destroyed in reverse order, so the
  // collection goes first, then the client, then the server.
  WireServer server;
  server.insertJson("db", "c", R"({"a": 1})");
  ClientPtr client = connectTo(server.uri());
  const auto collection = collectionOf(client.get(), "db", "c");
  // The third row shows that an operator's place counts: "$and" is accepted at the top level but
  // refused beneath a field, even deep inside an "$or". In the row with the pattern "(", offset 1
  // is the end of the one-character pattern, where the closing parenthesis was expected.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"a": {"$regexish": 1}})",
       "unsupported operator $regexish: this server matches $eq, $ne, $gt, $gte, $lt, $lte, $in, "
       "$nin, $exists, $not and $regex, and $and, $or and $nor at the top level, only"},
      {R"({"a": {"$size": 1}})",
       "unsupported operator $size: this server matches $eq, $ne, $gt, $gte, $lt, $lte, $in, "
       "$nin, $exists, $not and $regex, and $and, $or and $nor at the top level, only"},
      {R"({"$or": [{"a": 1}, {"a": {"$and": [{"a": 1}]}}]})",
       "unsupported operator $and: this server matches $eq, $ne, $gt, $gte, $lt, $lte, $in, "
       "$nin, $exists, $not and $regex, and $and, $or and $nor at the top level, only"},
      {R"({"$where": "1"})",
       "unsupported top-level operator $where: this server matches $and, $or and $nor only"},
      {R"({"a": {"$regex": "^a", "$options": "l"}})",
       R"(unsupported regular expression option "l": this server matches with the options i, m, s, x and u only)"},
      {R"({"a": {"$regex": "(", "$options": ""}})",
       "invalid regular expression at offset 1: missing closing parenthesis"},
      {R"({"a": {"$exists": true, "$options": "i"}})", "$options needs a $regex"},
      {R"({"a": {"$in": 1}})", "$in needs an array"},
      {R"({"$or": []})", "$or needs a non-empty array"},
  };
  for (const auto& [filter, message] : cases) {
    const Outcome found = findAll(collection.get(), filter);
    // These checks do not stop the loop, so one run reports every filter that is answered wrongly.
    EXPECT_FALSE(found.ok) << filter;
    // 2 is the code MongoDB calls BadValue.
    EXPECT_EQ(found.code, 2U) << filter;
    EXPECT_EQ(found.message, message) << filter;
  }
}

}  // namespace
}  // namespace zanfo::testsupport
