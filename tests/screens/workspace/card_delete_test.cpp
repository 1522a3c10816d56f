// Deleting a document from its card against the wire-protocol test server: the confirmation,
// the delete as the server sees it, the fresh query, and documents that must not be sent.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/run_loop.h"
#include "screens/workspace/query_runner.h"
#include "screens/workspace/result_list.h"
#include "screens/workspace/workspace_widgets.h"
#include "services/status.h"
#include "shell_state/module_state.h"
#include "support/ui_input.h"
#include "ui/ui.h"
#include "workspace_fixture.h"

namespace zanfo::workspace::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class CardDeleteTest : public WorkspaceFixture {
 protected:
  void SetUp() override {
    WorkspaceFixture::SetUp();
    connect();
  }
  std::vector<std::string> labels() const {
    std::vector<std::string> shown;
    for (std::int64_t i = 0; i < renderedDocumentCount(); ++i) {
      shown.push_back(ui::textOf(childAt(cardActionsOf(i), kLabel)));
    }
    return shown;
  }
};

TEST_F(CardDeleteTest, ConfirmedDeleteRemovesTheDocumentOnTheServerAndRendersAgain) {
  server_.insertJson("shop", "items",
                     R"({"_id":{"$oid":"65a1f0c2e4b0a1b2c3d4e5f6"},"name":"lamp"})");
  server_.insertJson("shop", "items",
                     R"({"_id":{"$oid":"65a1f0c2e4b0a1b2c3d4e5f7"},"name":"desk"})");
  runQuery("shop", "items", "{}");
  ASSERT_THAT(labels(), ElementsAre("65a1f0...e5f6", "65a1f0...e5f7"));

  std::vector<std::string> questionWhileDeleting;
  runtime::setWaitRepaintHook([&] {
    if (renderedDocumentCount() == 2) {
      questionWhileDeleting.push_back(ui::textOf(childAt(cardActionsOf(0), kQuestion)));
    }
  });
  server_.setDelayMs("delete", 40);
  confirmCardDelete(0);
  runtime::setWaitRepaintHook({});

  ASSERT_FALSE(questionWhileDeleting.empty());
  EXPECT_EQ(questionWhileDeleting.front(), "Deleting...");
  EXPECT_EQ(server_.count("shop", "items"), 1u);
  EXPECT_THAT(server_.documentsJson("shop", "items")[0], HasSubstr("desk"));
  EXPECT_THAT(server_.lastCommandJson("delete"), HasSubstr("65a1f0c2e4b0a1b2c3d4e5f6"));
  EXPECT_EQ(services::lastStatus().text, "Document deleted");
  EXPECT_FALSE(services::lastStatus().isError);
  EXPECT_THAT(labels(), ElementsAre("65a1f0...e5f7"));
}

TEST_F(CardDeleteTest, NumericAndStringIdentifiersSelectExactlyTheirDocument) {
  server_.insertJson("shop", "items", R"({"_id":7,"name":"seven"})");
  server_.insertJson("shop", "items", R"({"_id":8,"name":"eight"})");
  server_.insertJson("shop", "items", R"({"_id":"a\"b{","name":"odd"})");
  runQuery("shop", "items", "{}");
  confirmCardDelete(1);
  ASSERT_EQ(server_.count("shop", "items"), 2u);
  confirmCardDelete(1);  // now the odd string identifier
  EXPECT_EQ(server_.count("shop", "items"), 1u);
  EXPECT_THAT(server_.documentsJson("shop", "items")[0], HasSubstr("seven"));
  EXPECT_EQ(renderedDocumentCount(), 1);
}

TEST_F(CardDeleteTest, TheCardKeepsTheQueryThatShowedIt) {
  server_.insertJson("shop", "items", R"({"_id":1,"kind":"a"})");
  server_.insertJson("shop", "items", R"({"_id":2,"kind":"a"})");
  server_.insertJson("shop", "items", R"({"_id":3,"kind":"b"})");
  runQuery("shop", "items", R"({"kind":"a"})");
  // Something else becomes current meanwhile; the card's delete and fresh find do not follow.
  shell_state::moduleState().currentDatabase = "other";
  shell_state::moduleState().currentCollection = "elsewhere";
  shell_state::moduleState().currentFilter = "{}";
  confirmCardDelete(0);
  EXPECT_EQ(server_.count("shop", "items"), 2u);
  EXPECT_EQ(renderedDocumentCount(), 1);
  EXPECT_THAT(server_.lastCommandJson("find"), HasSubstr(R"("kind" : "a")"));
}

TEST_F(CardDeleteTest, DeleteThatRemovesNothingReportsFailureAndKeepsTheDocument) {
  server_.insertJson("shop", "items", R"({"_id":1,"v":1})");
  runQuery("shop", "items", "{}");
  server_.failCommand("delete", 8000, "write blocked", 1);
  confirmCardDelete(0);
  EXPECT_EQ(services::lastStatus().text, "Delete failed");
  EXPECT_TRUE(services::lastStatus().isError);
  EXPECT_EQ(server_.count("shop", "items"), 1u);
  EXPECT_EQ(renderedDocumentCount(), 1);
  EXPECT_EQ(server_.commandCount("find"), 2);  // queried again all the same
}

TEST_F(CardDeleteTest, FailedFreshFindShowsTheErrorAndKeepsTheStatus) {
  server_.insertJson("shop", "items", R"({"_id":1,"v":1})");
  runQuery("shop", "items", "{}");
  server_.failCommand("find", 2, "find broke");
  confirmCardDelete(0);
  EXPECT_EQ(services::lastStatus().text, "Document deleted");
  const std::vector<std::string> shown = childTexts(workspaceWidgets().resultsList);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_THAT(shown[0], HasSubstr("Error: "));
  EXPECT_THAT(shown[0], HasSubstr("find broke"));
}

TEST_F(CardDeleteTest, DocumentWithoutUsableIdentifierIsNeverSent) {
  shell_state::moduleState().currentDatabase = "shop";
  shell_state::moduleState().currentCollection = "items";
  server_.insertJson("shop", "items", R"({"_id":1,"v":1})");
  // Answers as a find could never give them: a document without "_id" and one that is not an
  // object. Sending "{}" would delete the stored document instead.
  renderResults(R"([{"name":"no id","o":{"_id":1}},5])");
  for (std::int64_t card = 0; card < 2; ++card) {
    confirmCardDelete(card);
    const ui::Widget actions = cardActionsOf(card);
    EXPECT_EQ(describe(actions), "(?|~|Cannot delete: Document has no _id|Cancel|Edit|Delete)");
  }
  EXPECT_EQ(server_.commandCount("delete"), 0);
  EXPECT_EQ(server_.count("shop", "items"), 1u);

  // Cancel returns the card to rest; asking again shows the reason again, never "Yes, delete".
  const ui::Widget actions = cardActionsOf(0);
  test_support::pressButton(childAt(actions, 4));
  EXPECT_EQ(describe(actions), "(?|~|Edit|Delete)");
  test_support::pressButton(childAt(actions, kDelete));
  EXPECT_EQ(describe(actions), "(?|~|Cannot delete: Document has no _id|Cancel|Edit|Delete)");
}

// A string identifier with a byte that is not valid UTF-8 next to one that really holds U+FFFD:
// both show as "caf\ufffd"-like texts, but each delete filters on its own document's bytes.
TEST_F(CardDeleteTest, AnIdentifierTheJsonTextCannotCarryIsDeletedByItsOwnBytes) {
  for (const char* id : {"caf\xFF", "caf\xEF\xBF\xBD"}) {
    bson_t* document = bson_new();
    bson_append_utf8(document, "_id", -1, id, -1);
    bson_append_utf8(document, "name", -1, "cup", -1);
    server_.insert("shop", "items", document);
    bson_destroy(document);
  }
  runQuery("shop", "items", "{}");
  ASSERT_EQ(renderedDocumentCount(), 2);
  EXPECT_EQ(ui::textOf(childAt(cardActionsOf(0), kLabel)), "caf\\ufffd");

  confirmCardDelete(0);
  EXPECT_EQ(services::lastStatus().text, "Document deleted");
  ASSERT_EQ(server_.count("shop", "items"), 1u);
  ASSERT_EQ(renderedDocumentCount(), 1);
  // The one that really holds U+FFFD is left, and only its own delete removes it.
  EXPECT_EQ(ui::textOf(childAt(cardActionsOf(0), kLabel)), "caf\xEF\xBF\xBD");
  confirmCardDelete(0);
  EXPECT_EQ(services::lastStatus().text, "Document deleted");
  EXPECT_EQ(server_.count("shop", "items"), 0u);
}

TEST_F(CardDeleteTest, ADeleteCountsOneDocumentWhateverTheServerStates) {
  server_.insertJson("shop", "items", R"({"_id":1})");
  server_.insertJson("shop", "items", R"({"_id":2})");
  runQuery("shop", "items", "{}");
  server_.stateCount("delete", 5);
  confirmCardDelete(0);
  EXPECT_EQ(services::lastStatus().text, "Document deleted");
  EXPECT_EQ(server_.count("shop", "items"), 1u);
}

}  // namespace
}  // namespace zanfo::workspace::testing
