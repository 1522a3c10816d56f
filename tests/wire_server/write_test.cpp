// update and delete as libmongoc sends them (OP_MSG with document sequences).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "mongoc_helpers.h"
#include "wire_server.h"

namespace zanfo::testsupport {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace zanfo::testsupport::testing;

class WriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.insertJson(
        "db", "c",
        R"({"_id": 1, "group": "a", "name": "one", "address": {"city": "Oslo", "zip": "0150"}, "n": 1})");
    server.insertJson("db", "c", R"({"_id": 2, "group": "a", "name": "two", "n": 2})");
    server.insertJson("db", "c", R"({"_id": 3, "group": "b", "name": "three", "n": 3})");
  }
  std::string stored(std::size_t index) { return server.documentsJson("db", "c").at(index); }

  WireServer server;
  ClientPtr client = connectTo(server.uri());
  CollectionPtr collection = collectionOf(client.get(), "db", "c");
};

TEST_F(WriteTest, SetChangesTheFirstMatchInPlace) {
  const Outcome result =
      updateOne(collection.get(), R"({"group": "a"})",
                R"({"$set": {"name": "uno", "address.city": "Bergen", "extra": true}})");
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_THAT(result.json, HasSubstr(R"("matchedCount" : 1)"));
  EXPECT_THAT(result.json, HasSubstr(R"("modifiedCount" : 1)"));
  EXPECT_EQ(
      stored(0),
      R"({ "_id" : { "$numberInt" : "1" }, "group" : "a", "name" : "uno", "address" : )"
      R"({ "city" : "Bergen", "zip" : "0150" }, "n" : { "$numberInt" : "1" }, "extra" : true })");
  EXPECT_THAT(stored(1), HasSubstr(R"("name" : "two")"));
  // The statement travelled as a document sequence and is folded back into the command.
  EXPECT_THAT(server.lastCommandJson("update"),
              HasSubstr(R"("updates" : [ { "q" : { "group" : "a" })"));
}

TEST_F(WriteTest, SetCreatesMissingNestedDocuments) {
  ASSERT_TRUE(
      updateOne(collection.get(), R"({"_id": 2})", R"({"$set": {"meta.seen.by": "me"}})").ok);
  EXPECT_THAT(stored(1), HasSubstr(R"("meta" : { "seen" : { "by" : "me" } })"));
}

TEST_F(WriteTest, CountsMatchedAndModifiedApart) {
  const Outcome same =
      updateOne(collection.get(), R"({"_id": 3})", R"({"$set": {"name": "three"}})");
  ASSERT_TRUE(same.ok) << same.message;
  EXPECT_THAT(same.json, HasSubstr(R"("matchedCount" : 1)"));
  EXPECT_THAT(same.json, HasSubstr(R"("modifiedCount" : 0)"));
  const Outcome none = updateOne(collection.get(), R"({"_id": 99})", R"({"$set": {"name": "x"}})");
  ASSERT_TRUE(none.ok) << none.message;
  EXPECT_THAT(none.json, HasSubstr(R"("matchedCount" : 0)"));
  EXPECT_EQ(server.count("db", "c"), 3U);
}

TEST_F(WriteTest, UnsetAndIncWork) {
  ASSERT_TRUE(updateOne(collection.get(), R"({"_id": 1})",
                        R"({"$unset": {"address": ""}, "$inc": {"n": 5}})")
                  .ok);
  EXPECT_EQ(
      stored(0),
      R"({ "_id" : { "$numberInt" : "1" }, "group" : "a", "name" : "one", "n" : { "$numberInt" : "6" } })");
}

TEST_F(WriteTest, ChangingIdOrUnknownModifierIsAWriteError) {
  const Outcome id = updateOne(collection.get(), R"({"_id": 1})", R"({"$set": {"_id": 5}})");
  EXPECT_FALSE(id.ok);
  EXPECT_THAT(id.message, HasSubstr("immutable field '_id'"));
  const Outcome unknown =
      updateOne(collection.get(), R"({"_id": 1})", R"({"$rename": {"n": "m"}})");
  EXPECT_FALSE(unknown.ok);
  EXPECT_THAT(unknown.message, HasSubstr("Unknown modifier: $rename"));
  EXPECT_THAT(stored(0), HasSubstr(R"("_id" : { "$numberInt" : "1" })"));
}

TEST_F(WriteTest, ReplaceKeepsTheId) {
  bson_t* filter = BCON_NEW("_id", BCON_INT32(2));
  bson_t* replacement = BCON_NEW("name", BCON_UTF8("dos"));
  bson_error_t error;
  ASSERT_TRUE(mongoc_collection_replace_one(collection.get(), filter, replacement, nullptr, nullptr,
                                            &error))
      << error.message;
  bson_destroy(filter);
  bson_destroy(replacement);
  EXPECT_EQ(stored(1), R"({ "_id" : { "$numberInt" : "2" }, "name" : "dos" })");
}

TEST_F(WriteTest, UpsertInsertsFromFilterAndSet) {
  bson_t* filter = BCON_NEW("group", BCON_UTF8("z"));
  bson_t* update = BCON_NEW("$set", "{", "name", BCON_UTF8("new"), "}");
  bson_t* opts = BCON_NEW("upsert", BCON_BOOL(true));
  bson_t reply;
  bson_error_t error;
  ASSERT_TRUE(mongoc_collection_update_one(collection.get(), filter, update, opts, &reply, &error))
      << error.message;
  EXPECT_TRUE(bson_has_field(&reply, "upsertedId"));
  bson_destroy(&reply);
  bson_destroy(filter);
  bson_destroy(update);
  bson_destroy(opts);
  ASSERT_EQ(server.count("db", "c"), 4U);
  EXPECT_THAT(stored(3), HasSubstr(R"("group" : "z", "name" : "new")"));
}

TEST_F(WriteTest, DeleteOneRemovesOnlyTheFirstMatch) {
  const Outcome result = deleteOne(collection.get(), R"({"group": "a"})");
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_THAT(result.json, HasSubstr(R"("deletedCount" : 1)"));
  ASSERT_EQ(server.count("db", "c"), 2U);
  EXPECT_THAT(stored(0), HasSubstr(R"("name" : "two")"));
  EXPECT_THAT(server.lastCommandJson("delete"), HasSubstr(R"("limit" : { "$numberInt" : "1" })"));

  const Outcome none = deleteOne(collection.get(), R"({"group": "q"})");
  ASSERT_TRUE(none.ok);
  EXPECT_THAT(none.json, HasSubstr(R"("deletedCount" : 0)"));
}

TEST_F(WriteTest, DeleteManyRemovesEveryMatch) {
  bson_t* filter = BCON_NEW("n", "{", "$gte", BCON_INT32(2), "}");
  bson_error_t error;
  ASSERT_TRUE(mongoc_collection_delete_many(collection.get(), filter, nullptr, nullptr, &error));
  bson_destroy(filter);
  EXPECT_EQ(server.count("db", "c"), 1U);
}

TEST_F(WriteTest, InsertThroughTheDriverAndDuplicateIdsAreRefused) {
  bson_t* document = BCON_NEW("_id", BCON_INT32(7), "name", BCON_UTF8("seven"));
  bson_error_t error;
  EXPECT_TRUE(mongoc_collection_insert_one(collection.get(), document, nullptr, nullptr, &error));
  EXPECT_FALSE(mongoc_collection_insert_one(collection.get(), document, nullptr, nullptr, &error));
  EXPECT_EQ(error.code, 11000U);
  bson_destroy(document);
  EXPECT_EQ(server.count("db", "c"), 4U);
}

// A server stores no document beyond 16 MiB, the maxBsonObjectSize its hello announces: a write
// that would store a larger one is a write error, and nothing changes.
TEST_F(WriteTest, NoWriteStoresADocumentBeyond16MiB) {
  constexpr std::size_t kLimit = 16 * 1024 * 1024;
  EXPECT_THAT(runCommand(client.get(), "admin", R"({"hello": 1})").json,
              HasSubstr(R"("maxBsonObjectSize" : 16777216)"));
  const std::string before = stored(1);
  // Setting "blob" adds its type, its name and the name's zero, the text's length, the text and
  // its zero.
  const std::size_t fits = kLimit - server.documentsBson("db", "c").at(1).size() - 11;
  // Built as BSON: a text of 16 MiB read from JSON would only slow the test down.
  bson_error_t error;
  const auto setBlob = [this, &error](std::size_t textLength) {
    const std::string text(textLength, 'x');
    bson_t* filter = BCON_NEW("_id", BCON_INT32(2));
    bson_t* update = BCON_NEW("$set", "{", "blob", BCON_UTF8(text.c_str()), "}");
    const bool ok =
        mongoc_collection_update_one(collection.get(), filter, update, nullptr, nullptr, &error);
    bson_destroy(update);
    bson_destroy(filter);
    return ok;
  };
  EXPECT_FALSE(setBlob(fits + 1));
  EXPECT_EQ(error.code, 17419u);
  EXPECT_STREQ(error.message, "Resulting document after update is larger than 16777216");
  EXPECT_TRUE(stored(1) == before) << "the document changed";
  ASSERT_TRUE(setBlob(fits)) << error.message;
  EXPECT_EQ(server.documentsBson("db", "c").at(1).size(), kLimit);

  // {"_id": 9, "blob": text}: the id's 9 bytes, the blob's 11 and the text, in 5 bytes of frame.
  const std::string text(kLimit + 1 - 5 - 9 - 11, 'y');
  bson_t* document = BCON_NEW("_id", BCON_INT32(9), "blob", BCON_UTF8(text.c_str()));
  ASSERT_EQ(document->len, kLimit + 1);
  EXPECT_FALSE(mongoc_collection_insert_one(collection.get(), document, nullptr, nullptr, &error));
  EXPECT_EQ(error.code, 10334u);
  EXPECT_STREQ(error.message,
               "object to insert too large. size in bytes: 16777217, max size: 16777216");
  bson_destroy(document);
  EXPECT_EQ(server.count("db", "c"), 3U);
}

TEST_F(WriteTest, WriteFailureInjectedOnDelete) {
  server.failCommand("delete", 2, "bad delete", 1);
  const Outcome failed = deleteOne(collection.get(), R"({"_id": 1})");
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.message, "bad delete");
  EXPECT_EQ(server.count("db", "c"), 3U);
}

}  // namespace
}  // namespace zanfo::testsupport
