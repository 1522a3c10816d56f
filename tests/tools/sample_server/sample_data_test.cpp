// The sample dataset, served by the wire server and read back through libmongoc.
#include "sample_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "mongoc_helpers.h"

namespace zanfo::sample {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace zanfo::testsupport::testing;

// The collections that hold documents. analytics.archive is left out because it is empty and gets
// its own check below.
const std::pair<const char*, const char*> kCollections[] = {
    {"sample_shop", "customers"}, {"sample_shop", "orders"},   {"sample_shop", "products"},
    {"sample_blog", "posts"},     {"sample_blog", "comments"}, {"analytics", "events"}};

// Joins the documents in the fixed order of kCollections and in stored order, so two servers give
// equal text only if content and order both agree.
std::string everything(const testsupport::WireServer& server) {
  std::string all;
  for (const auto& [db, coll] : kCollections) {
    for (const std::string& document : server.documentsJson(db, coll))
      all += document + "\n";
  }
  return all;
}

// Members are initialised in the order of declaration, and that order matters: the server must run
// before it is seeded, and the client needs its URI. GoogleTest builds a new fixture for each
// test, so no test sees another's changes.
class SampleDataTest : public ::testing::Test {
 protected:
  testsupport::WireServer server;
  std::size_t seeded = seedSampleData(server);
  ClientPtr client = connectTo(server.uri());
};

TEST_F(SampleDataTest, ServesAFewHundredDocumentsInThreeDatabases) {
  EXPECT_GE(seeded, 300U);
  EXPECT_LE(seeded, 1000U);
  EXPECT_THAT(databaseNames(client.get()).documents,
              ElementsAre("analytics", "sample_blog", "sample_shop"));
  EXPECT_THAT(collectionNames(client.get(), "sample_shop").documents,
              ElementsAre("customers", "orders", "products"));
  EXPECT_THAT(collectionNames(client.get(), "analytics").documents,
              ElementsAre("archive", "events"));
  // count also answers 0 for a collection that does not exist; the name list above is what shows
  // that archive was created.
  EXPECT_EQ(server.count("analytics", "archive"), 0U);
  for (const auto& [db, coll] : kCollections) {
    const auto collection = collectionOf(client.get(), db, coll);
    const Outcome found = findAll(collection.get(), "{}");
    ASSERT_TRUE(found.ok) << found.message;
    // Compares what came through the driver with the server's own copy, as text and in stored
    // order, so a lost, repeated or reordered document fails.
    EXPECT_EQ(found.documents, server.documentsJson(db, coll)) << db << "." << coll;
  }
}

TEST_F(SampleDataTest, HoldsVariedTypesAndText) {
  const std::string all = everything(server);
  // The markers depend on how libbson spaces its JSON: "[ {" finds an array whose first member is
  // a document, and ": null" needs the blank after the colon.
  for (const char* marker :
       {R"("$oid")", R"("$date")", R"("$numberLong")", R"("$numberDecimal")", R"("$numberDouble")",
        R"("$binary")", ": null", ": true", ": false", "東京", "Åberg", "😀", "[ {"}) {
    EXPECT_THAT(all, HasSubstr(marker)) << marker;
  }
}

TEST_F(SampleDataTest, PriceWithAnAwkwardDoubleRoundTrips) {
  const auto products = collectionOf(client.get(), "sample_shop", "products");
  const Outcome found = findAll(products.get(), R"({"sku": "SKU-1000"})");
  ASSERT_EQ(found.documents.size(), 1U);
  // The expected text ends without a closing quote, so further digits may follow. A price rounded
  // to 2295.649 on the way would not match.
  EXPECT_THAT(found.documents[0],
              HasSubstr(R"("price" : { "$numberDouble" : "2295.6489999999998)"));
}

TEST_F(SampleDataTest, OrdersReferToExistingCustomers) {
  static constexpr std::string_view customerIdPrefix = R"("customerId" : { "$oid" : ")";
  const auto customers = collectionOf(client.get(), "sample_shop", "customers");
  const auto orders = server.documentsJson("sample_shop", "orders");
  ASSERT_FALSE(orders.empty());
  // Takes a sample to keep the number of queries low: with 100 orders it looks up 0, 17, 34, 51,
  // 68 and 85.
  for (std::size_t index = 0; index < orders.size(); index += 17) {
    const std::size_t at = orders[index].find(customerIdPrefix);
    ASSERT_NE(at, std::string::npos) << orders[index];
    // An ObjectId is 12 bytes, hence 24 hex digits. The pattern check below stops the test before
    // a wrong cut goes into the filter.
    const std::string id = orders[index].substr(at + customerIdPrefix.size(), 24);
    ASSERT_THAT(id, ::testing::MatchesRegex("[0-9a-f]{24}"));
    const Outcome found = findAll(customers.get(), R"({"_id": {"$oid": ")" + id + R"("}})");
    EXPECT_EQ(found.documents.size(), 1U) << id;
  }
}

// The operators the server matches are the ones its message for any other names, the top-level
// $and, $or and $nor among them.
TEST_F(SampleDataTest, AnUnsupportedOperatorIsAnsweredWithWhatTheServerMatches) {
  const auto orders = collectionOf(client.get(), "sample_shop", "orders");
  for (const char* filter : {R"({"$and": [{"status": "paid"}, {"orderNumber": {"$gte": 50000}}]})",
                             R"({"$or": [{"status": "paid"}, {"status": "pending"}]})",
                             R"({"$nor": [{"status": "paid"}]})"}) {
    const Outcome found = findAll(orders.get(), filter);
    EXPECT_TRUE(found.ok) << found.message;
    // The sample data must keep orders that match each filter, or this fails although the operator
    // works.
    EXPECT_FALSE(found.documents.empty()) << filter;
  }
  const Outcome refused = findAll(orders.get(), R"({"items": {"$size": 2}})");
  EXPECT_FALSE(refused.ok);
  // Compares the whole message, so a change to the server's list of operators has to be made here
  // too.
  EXPECT_EQ(refused.message,
            "unsupported operator $size: this server matches $eq, $ne, $gt, $gte, $lt, $lte, $in, "
            "$nin, $exists, $not and $regex, and $and, $or and $nor at the top level, only");
}

// Covers every value in the listed collections, generated _ids included, so seeding must not
// depend on the clock or on unseeded randomness. Both servers run at once, each on its own
// ephemeral port.
TEST(SampleData, IsTheSameOnEveryStart) {
  testsupport::WireServer first;
  testsupport::WireServer second;
  seedSampleData(first);
  seedSampleData(second);
  EXPECT_EQ(everything(first), everything(second));
}

}  // namespace
}  // namespace zanfo::sample
