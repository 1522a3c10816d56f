#include "service_fixture.h"

namespace zanfo::services {
namespace {

using Json = nlohmann::ordered_json;

using MongoListTest = ServiceTest;

TEST_F(MongoListTest, ListsTheServersDatabasesAndADatabasesCollections) {
  server_.createCollection("shop", "orders");
  server_.createCollection("shop", "customers");
  server_.createCollection("Zürich", "äpfel");
  connectToServer();

  const Json databases = mongoListDatabases();
  ASSERT_TRUE(databases.is_array());
  EXPECT_NE(std::find(databases.begin(), databases.end(), "shop"), databases.end()) << databases;
  EXPECT_NE(std::find(databases.begin(), databases.end(), "Zürich"), databases.end());
  EXPECT_EQ(mongoListCollections("shop"), Json::parse(R"(["customers","orders"])"));
  EXPECT_EQ(mongoListCollections("Zürich"), Json::parse(R"(["äpfel"])"));
  EXPECT_EQ(mongoListCollections("nothing"), Json::array());
  EXPECT_FALSE(lastStatus().shown);
}

TEST_F(MongoListTest, WithoutAClientAnswersEmptyArraysAndAsksNothing) {
  EXPECT_EQ(mongoListDatabases(), Json::array());
  EXPECT_EQ(mongoListCollections("shop"), Json::array());
  EXPECT_EQ(server_.commandCount("listDatabases") + server_.commandCount("listCollections"), 0);
  EXPECT_FALSE(lastStatus().shown);
}

TEST_F(MongoListTest, ServerFailuresShowInTheStatusLineAndAnswerEmptyArrays) {
  connectToServer();
  server_.failCommand("listDatabases", 13, "not authorized on admin", 1);
  EXPECT_EQ(mongoListDatabases(), Json::array());
  EXPECT_EQ(statusText(),
            "Failed to list databases: List databases failed: not authorized on admin");
  EXPECT_TRUE(lastStatus().isError);
  server_.failCommand("listCollections", 13, "not authorized on shop", 1);
  EXPECT_EQ(mongoListCollections("shop"), Json::array());
  EXPECT_EQ(statusText(),
            "Failed to list collections: List collections failed: not authorized on shop");

  server_.failCommand("listDatabases", 2, "", 1);
  EXPECT_EQ(mongoListDatabases(), Json::array());
  EXPECT_EQ(statusText().rfind("Failed to list databases: List databases failed: ", 0), 0u);
  server_.failCommand("listCollections", 2, "", 1);
  EXPECT_EQ(mongoListCollections("shop"), Json::array());
  EXPECT_EQ(statusText().rfind("Failed to list collections: List collections failed: ", 0), 0u);
}

TEST_F(MongoListTest, UnreachableOrRefusingServersShowTheirFailure) {
  useClientFor(uriOfPort(closedPort()));
  EXPECT_EQ(mongoListDatabases(), Json::array());
  EXPECT_EQ(statusText().rfind("Failed to list databases: List databases failed: ", 0), 0u);
  EXPECT_EQ(mongoListCollections("shop"), Json::array());
  EXPECT_EQ(statusText().rfind("Failed to list collections: List collections failed: ", 0), 0u);

  useClientFor("mongodb://user:secret@127.0.0.1:" + std::to_string(server_.port()) +
               "/?serverSelectionTimeoutMS=2000");
  EXPECT_EQ(mongoListDatabases(), Json::array());
  EXPECT_NE(statusText().find("uthentication"), std::string::npos) << statusText();
  EXPECT_EQ(mongoListCollections("shop"), Json::array());
  EXPECT_NE(statusText().find("uthentication"), std::string::npos) << statusText();
}

TEST_F(MongoListTest, AClosedClientFailsAsInvalidHandles) {
  connectToServer();
  serviceState().mongoClient->close();
  EXPECT_EQ(mongoListDatabases(), Json::array());
  EXPECT_EQ(statusText(), "Failed to list databases: Invalid client handle");
  EXPECT_EQ(mongoListCollections("shop"), Json::array());
  EXPECT_EQ(statusText(), "Failed to list collections: Invalid database handle");
}

TEST_F(MongoListTest, TheWebBuildAsksNoMongoClient) {
  connectToServer();
  serviceState().isWeb = true;
  EXPECT_EQ(mongoListDatabases(), Json::array());
  EXPECT_EQ(mongoListCollections("shop"), Json::array());
  EXPECT_EQ(server_.commandCount("listDatabases"), 1);  // the connect's own
  EXPECT_EQ(server_.commandCount("listCollections"), 0);
  EXPECT_FALSE(lastStatus().shown);
}

}  // namespace
}  // namespace zanfo::services
