// The document editor against the wire-protocol test server, with the real code editor offscreen
// and real key events: what it shows, what Save and Delete send and when they keep the editor
// open, and that no editor outlives its card.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <algorithm>
#include <thread>

#include "data/connection_store/app_state.h"
#include "document_editor_fixture.h"
#include "editor/native/noop_ffi.h"
#include "editor/zorva/editor_module_state.h"
#include "held_answer.h"
#include "native_view/src/editor_view/editor_view.h"
#include "native_view/src/lib/live_editors.h"
#include "runtime/run_loop_interval_timers.h"
#include "screens/document_editor/document_editor_screen.h"
#include "screens/document_editor/editor_card.h"
#include "screens/workspace/explorer_data.h"
#include "screens/workspace/explorer_tree.h"
#include "screens/workspace/format_json.h"
#include "screens/workspace/query_runner.h"
#include "screens/workspace/result_list.h"
#include "screens/workspace/workspace_widgets.h"
#include "services/status.h"
#include "shell_state/module_state.h"
#include "support/dialog_driver.h"
#include "support/ui_input.h"
#include "ui/question.h"
#include "ui/ui.h"
#include "ui/wait_guard.h"

namespace zanfo::document_editor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using workspace::documentCardAt;
using workspace::renderedDocumentCount;
using workspace::testing::childAt;
using workspace::testing::childTexts;
using workspace::testing::statusShown;
using workspace::testing::StatusShown;

// The short form on screen is the id's first six and last four digits, so this one reads
// "65a1f0...e5f6" and the desk's "65a1f0...e5f7". The two ids differ in their last digit alone, so
// a mix-up of the documents shows there.
constexpr const char* kLamp =
    R"({"_id":{"$oid":"65a1f0c2e4b0a1b2c3d4e5f6"},"name":"lamp","qty":3})";
constexpr const char* kDesk =
    R"({"_id":{"$oid":"65a1f0c2e4b0a1b2c3d4e5f7"},"name":"desk","qty":1})";
constexpr const char* kLampText = "{\n  \"name\": \"lamp\",\n  \"qty\": 3\n}";

class DocumentEditorTest : public DocumentEditorFixture {
 protected:
  // The base fixture's set-up comes first, as the inserts and the query need the server and the
  // workspace. The lamp goes in before the desk, so card 0 is the lamp and card 1 the desk
  // throughout the tests.
  void SetUp() override {
    DocumentEditorFixture::SetUp();
    server_.insertJson("shop", "items", kLamp);
    server_.insertJson("shop", "items", kDesk);
    workspace::runQuery("shop", "items", "{}");
    settle();
  }

  static const workspace::WorkspaceWidgets& widgets() { return workspace::workspaceWidgets(); }
  static editor::zorva::EditorModuleState& editors() { return editor::zorva::editorModuleState(); }

  // The qty of the first document, 3, becomes 30: two lines down, to the line's end, a "0".
  static void typeQtyThirty() {
    // This works while "qty" is the last member: with a comma after the number, End would put the
    // caret behind the comma and the "0" would break the JSON.
    pressKeys({Qt::Key_Down, Qt::Key_Down, Qt::Key_End});
    typeText("0");
  }

  // Closed: the content pane back, the panel hidden and empty, no editor left alive.
  void expectClosed() {
    settle();
    EXPECT_FALSE(isDocumentEditorOpen());
    EXPECT_FALSE(ui::isHidden(widgets().contentPane));
    EXPECT_TRUE(ui::isHidden(widgets().documentEditorPanel));
    EXPECT_TRUE(ui::childrenOf(widgets().documentEditorPanel).empty());
    // Both counts have to be zero, so an editor left in either group of the poll slots fails the
    // test.
    EXPECT_EQ(editors().pollSlots.activeEditorCount(), 0);
    EXPECT_EQ(editors().pollSlots.waitingCount(), 0u);
  }

  static std::vector<std::string> cardRows(std::int64_t index) {
    return childTexts(documentCardAt(index));
  }
};

TEST_F(DocumentEditorTest, EditShowsTheDocumentWithoutItsIdInTheCodeEditor) {
  editCard(0);
  ASSERT_TRUE(isDocumentEditorOpen());
  EXPECT_TRUE(ui::isHidden(widgets().contentPane));
  EXPECT_FALSE(ui::isHidden(widgets().documentEditorPanel));

  const std::vector<ui::Widget> parts = ui::childrenOf(card());
  // An ASSERT, as the checks below index parts 0, 2 and 4 and would read past the end of a shorter
  // list.
  ASSERT_EQ(parts.size(), 5u);
  EXPECT_EQ(childTexts(parts[0]),
            (std::vector<std::string>{"Edit Document", "~", "65a1f0...e5f6"}));
  EXPECT_EQ(ui::textOf(parts[2]), "Document JSON (without _id)");
  EXPECT_EQ(childTexts(parts[4]),
            (std::vector<std::string>{"Delete Document", "~", "Back to results", "Save Changes"}));
  // The card alone fills the panel, and the editor the room the card has left.
  EXPECT_EQ(ui::childrenOf(widgets().documentEditorPanel).size(), 1u);
  // The sizes are bounds and not exact values: up to 60 pixels may go to margins around the card,
  // and up to 250 to everything in the panel that is not the editor.
  const QWidget* panel = widgets().documentEditorPanel.data();
  EXPECT_GT(card()->height(), panel->height() - 60);

  EXPECT_EQ(editorText(), kLampText);
  EXPECT_EQ(editorView()->parentWidget(), editorSlotOf(card()).data());
  EXPECT_GT(editorView()->height(), panel->height() - 250);
  EXPECT_GT(editorView()->width(), 400);
  EXPECT_GE(editorWidget().editor().editorSlot(), 0);
}

TEST_F(DocumentEditorTest, SaveSetsWhatTheKeysChangedOnThisDocumentAndQueriesAgain) {
  editCard(0);
  typeQtyThirty();
  // The save does not depend on this tick: other tests press "Save Changes" right after typing and
  // the edit is still sent.
  pollOnce();
  EXPECT_EQ(editorText(), "{\n  \"name\": \"lamp\",\n  \"qty\": 30\n}");

  // Another query's names become current meanwhile; the fresh query is the card's.
  shell_state::moduleState().currentCollection = "elsewhere";
  // The query in SetUp has already sent a find, so the tests compare counts with the one before
  // the action and never with a fixed number.
  const int findsBefore = server_.commandCount("find");
  test_support::pressButton(button("Save Changes"));

  EXPECT_EQ(services::lastStatus().text, "Document saved");
  EXPECT_EQ(statusShown(), StatusShown::kSuccess);
  const std::vector<std::string> stored = server_.documentsJson("shop", "items");
  ASSERT_EQ(stored.size(), 2u);
  // The stored value is still a "$numberInt", so the edit kept the number's type. The desk's
  // quantity is checked as well, to show that the update reached one document and not both.
  EXPECT_THAT(stored[0], HasSubstr(R"("qty" : { "$numberInt" : "30" })"));
  EXPECT_THAT(stored[1], HasSubstr(R"("qty" : { "$numberInt" : "1" })"));
  const std::string update = server_.lastCommandJson("update");
  EXPECT_THAT(update, HasSubstr("65a1f0c2e4b0a1b2c3d4e5f6"));
  // The set holds "qty" alone: the unchanged "name" is not sent, so a save does not write back
  // members the user left as they were.
  EXPECT_THAT(update, HasSubstr(R"("$set" : { "qty" : { "$numberInt" : "30" } })"));

  expectClosed();
  EXPECT_EQ(server_.commandCount("find"), findsBefore + 1);
  // The query after the save takes its collection from the opened card: it asks for "items"
  // although the current collection was switched to "elsewhere" before the press.
  EXPECT_THAT(server_.lastCommandJson("find"), HasSubstr(R"("find" : "items")"));
  ASSERT_EQ(renderedDocumentCount(), 2);
  EXPECT_THAT(cardRows(0),
              ElementsAre("(65a1f0...e5f6|~|Edit|Delete)", "(name|~|lamp)", "(qty|~|30)"));
}

// A message belongs to the action that wrote it: "Run Query" on the same screen is a new one.
TEST_F(DocumentEditorTest, RunQueryClearsTheMessageOfTheSaveBeforeIt) {
  editCard(0);
  typeQtyThirty();
  test_support::pressButton(button("Save Changes"));
  // The message has to be there first; otherwise the checks at the end would pass without anything
  // having been cleared.
  ASSERT_EQ(services::lastStatus().text, "Document saved");
  ASSERT_EQ(statusShown(), StatusShown::kSuccess);

  const workspace::WorkspaceWidgets& w = widgets();
  ui::setText(w.databaseField, "shop");
  ui::setText(w.collectionField, "items");
  workspace::makeRunQueryPressedAction(w.databaseField, w.collectionField, w.filterField)();
  EXPECT_EQ(statusShown(), StatusShown::kHidden);
  EXPECT_FALSE(services::lastStatus().shown);
  EXPECT_EQ(renderedDocumentCount(), 2);
}

TEST_F(DocumentEditorTest, ASaveTheServerRejectsKeepsTheEditsOnScreen) {
  editCard(0);
  typeQtyThirty();
  // The last argument limits the failure to one command, which is why the second press of "Save
  // Changes" below goes through with the same text.
  server_.failCommand("update", 121, "Document failed validation", 1);
  const int findsBefore = server_.commandCount("find");
  test_support::pressButton(button("Save Changes"));

  EXPECT_THAT(services::lastStatus().text, StartsWith("Update failed: "));
  EXPECT_THAT(services::lastStatus().text, HasSubstr("Document failed validation"));
  EXPECT_TRUE(services::lastStatus().isError);
  ASSERT_TRUE(isDocumentEditorOpen());
  EXPECT_FALSE(ui::isHidden(widgets().documentEditorPanel));
  EXPECT_EQ(editorText(), "{\n  \"name\": \"lamp\",\n  \"qty\": 30\n}");
  // A rejected save must not query again: new results close the editor, and the user's edits would
  // go with it.
  EXPECT_EQ(server_.commandCount("find"), findsBefore);
  EXPECT_THAT(server_.documentsJson("shop", "items")[0], HasSubstr(R"("$numberInt" : "3" })"));

  // The same edits go through once the server takes them.
  test_support::pressButton(button("Save Changes"));
  EXPECT_EQ(services::lastStatus().text, "Document saved");
  EXPECT_THAT(server_.documentsJson("shop", "items")[0], HasSubstr(R"("$numberInt" : "30" })"));
  expectClosed();
}

TEST_F(DocumentEditorTest, ASaveThatChangesNothingKeepsTheEditorOpenAndSaysSo) {
  editCard(0);
  test_support::pressButton(button("Save Changes"));
  EXPECT_EQ(services::lastStatus().text, "No changes to save");
  // The text is compared with the document as it was opened, so an unchanged one is stopped here
  // and no update reaches the server.
  EXPECT_EQ(server_.commandCount("update"), 0);
  ASSERT_TRUE(isDocumentEditorOpen());

  // The server takes the update but changes nothing (the document went meanwhile).
  typeQtyThirty();
  // Now the update is sent and answered without an error, but the answer counts no changed
  // document. The editor has to read that count, or it would report a save that never happened and
  // close.
  server_.stateCount("update", 0);
  test_support::pressButton(button("Save Changes"));
  EXPECT_EQ(server_.commandCount("update"), 1);
  EXPECT_THAT(services::lastStatus().text, StartsWith("Nothing was saved: "));
  EXPECT_TRUE(services::lastStatus().isError);
  ASSERT_TRUE(isDocumentEditorOpen());
  EXPECT_EQ(editorText(), "{\n  \"name\": \"lamp\",\n  \"qty\": 30\n}");
}

TEST_F(DocumentEditorTest, ContentThatIsNotOneObjectIsRefusedBeforeAnythingIsSent) {
  editCard(0);
  struct Case {
    const char* content;
    const char* status;  // what the status line starts with
  };
  const Case cases[] = {
      {"[1, 2]", "Invalid JSON: a document is a JSON object, not an array"},
      {"42", "Invalid JSON: a document is a JSON object, not a number"},
      {"\"lamp\"", "Invalid JSON: a document is a JSON object, not a string"},
      {"", "Invalid JSON: line 1, column 1: the text holds no value"},
      {"  \n  ", "Invalid JSON: line 2, column 3: the text holds no value"},
      {"{\n  \"qty\": \n}", "Invalid JSON: line 3, column 1: expected a value, found \"}\""},
  };
  // One editor serves all the cases: each refusal leaves it open, with the refused text as it was
  // typed, and the next case replaces that text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    editorWidget().setContent(c.content);
    test_support::pressButton(button("Save Changes"));
    EXPECT_THAT(services::lastStatus().text, StartsWith(c.status));
    EXPECT_TRUE(services::lastStatus().isError);
    ASSERT_TRUE(isDocumentEditorOpen());
    EXPECT_EQ(editorText(), c.content);
  }
  EXPECT_EQ(server_.commandCount("update"), 0);
}

// A name with a NUL character is quoted with the NUL written as JSON writes it: a raw one would
// cut the status line's text.
TEST_F(DocumentEditorTest, ARefusedNameWithANulShowsItWholeInTheStatusLine) {
  editCard(0);
  struct Case {
    const char* content;
    const char* status;
  };
  const Case cases[] = {
      {R"({"a\u0000b": 1})",
       R"(Cannot save: "a\u0000b": its name holds a NUL character, which no member name can)"},
      {R"({"qty": {"a\u0000b": 1}})",
       R"(Cannot save: "qty.a\u0000b": its name holds a NUL character, which no member name can)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    editorWidget().setContent(c.content);
    test_support::pressButton(button("Save Changes"));
    // The label itself is read here, and compared whole, because that is where a raw NUL would end
    // the text early.
    EXPECT_EQ(ui::textOf(widgets().statusLabel), c.status);
    ASSERT_TRUE(isDocumentEditorOpen());
  }
  EXPECT_EQ(server_.commandCount("update"), 0);
}

// However a save is refused, the editor stays open and the keys go back to it, where the user
// mends what the status line names.
TEST_F(DocumentEditorTest, ARefusedSaveGivesTheKeysBackToTheEditor) {
  struct Case {
    const char* status;  // what the status line starts with
    std::function<void(testsupport::WireServer&)> prepare;
  };
  // Each case is stopped at a different stage: the text does not parse, nothing differs, the
  // server rejects the update, or the server takes it and changes nothing. The keys have to come
  // back after all of them.
  const Case cases[] = {
      {"Invalid JSON: ", [](testsupport::WireServer&) { editorWidget().setContent("{\"qty\":"); }},
      {"No changes to save",
       [](testsupport::WireServer&) { editorWidget().setContent(kLampText); }},
      {"Update failed: ",
       [](testsupport::WireServer& server) {
         typeQtyThirty();
         server.failCommand("update", 121, "Document failed validation", 1);
       }},
      {"Nothing was saved: ",
       [](testsupport::WireServer& server) {
         typeQtyThirty();
         server.stateCount("update", 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    editCard(0);
    // The preparation types into the editor or replaces its text, so it can run only once the card
    // is open.
    c.prepare(server_);
    const ui::Widget save = button("Save Changes");
    save->setFocus();  // as the click on it does
    // Makes sure that the focus has really left the editor; if it had stayed there, the last check
    // would pass without anything giving it back.
    ASSERT_EQ(window_->focusWidget(), save.data());
    test_support::pressButton(save);
    EXPECT_THAT(services::lastStatus().text, StartsWith(c.status));
    ASSERT_TRUE(isDocumentEditorOpen());
    EXPECT_EQ(window_->focusWidget(), editorView().data());
    // This closes without a question, though the last two cases leave changed text behind: asking
    // belongs to the user's actions, and the fixture would fail the test if a question came.
    closeDocumentEditor();
  }
}

TEST_F(DocumentEditorTest, SaveAndDeleteSelectExactlyTheOpenedDocument) {
  server_.insertJson("shop", "things", R"({"_id":7,"n":"seven"})");
  server_.insertJson("shop", "things", R"({"_id":8,"n":"eight"})");
  // An id with a quote and a brace in it would break a filter pasted together from text without
  // escaping, and would then select nothing or the wrong document.
  server_.insertJson("shop", "things", R"({"_id":"a\"b{","n":"odd"})");
  workspace::runQuery("shop", "things", "{}");
  editCard(1);
  editorWidget().setContent(R"({"n":"EIGHT"})");
  test_support::pressButton(button("Save Changes"));
  EXPECT_EQ(services::lastStatus().text, "Document saved");
  std::vector<std::string> stored = server_.documentsJson("shop", "things");
  EXPECT_THAT(stored, ElementsAre(HasSubstr("seven"), HasSubstr("EIGHT"), HasSubstr("odd")));

  // The save has queried again, so the index refers to the new cards. The update left the
  // documents in their order, and the odd id is still the third.
  editCard(2);
  test_support::pressButton(button("Delete Document"));
  EXPECT_EQ(services::lastStatus().text, "Document deleted");
  stored = server_.documentsJson("shop", "things");
  EXPECT_THAT(stored, ElementsAre(HasSubstr("seven"), HasSubstr("EIGHT")));
  expectClosed();
  EXPECT_EQ(renderedDocumentCount(), 2);
}

TEST_F(DocumentEditorTest, ADocumentWithoutAUsableIdentifierIsNeverWritten) {
  // As a find could never answer it: "{}" would reach whatever document the server finds first.
  openDocumentEditor({R"({"name":"no id","o":{"_id":1}})", {}});
  // The text is changed so that the save has something to send, and the refusal can come only from
  // the missing identifier.
  editorWidget().setContent(R"({"name":"changed"})");
  test_support::pressButton(button("Save Changes"));
  // The nested "o._id" of 1 must not be taken for the document's own: a filter built from it would
  // select some other document or none.
  EXPECT_EQ(services::lastStatus().text, "Cannot save: Document has no _id");
  EXPECT_TRUE(services::lastStatus().isError);
  button("Delete Document")->setFocus();  // as the click on it does
  test_support::pressButton(button("Delete Document"));
  EXPECT_EQ(services::lastStatus().text, "Cannot delete: Document has no _id");
  EXPECT_EQ(window_->focusWidget(), editorView().data());
  EXPECT_TRUE(isDocumentEditorOpen());
  EXPECT_EQ(editorText(), R"({"name":"changed"})");
  EXPECT_EQ(server_.commandCount("update"), 0);
  EXPECT_EQ(server_.commandCount("delete"), 0);
  EXPECT_EQ(server_.count("shop", "items"), 2u);
}

TEST_F(DocumentEditorTest, DeleteRemovesTheDocumentOrSaysItFailedAndQueriesAgain) {
  editCard(0);
  test_support::pressButton(button("Delete Document"));
  EXPECT_EQ(services::lastStatus().text, "Document deleted");
  EXPECT_FALSE(services::lastStatus().isError);
  EXPECT_THAT(server_.documentsJson("shop", "items"), ElementsAre(HasSubstr("desk")));
  expectClosed();
  ASSERT_EQ(renderedDocumentCount(), 1);

  // The query after the deletion has drawn the cards anew, and the desk, once card 1, is now card
  // 0.
  editCard(0);
  server_.failCommand("delete", 8000, "write blocked", 1);
  const int findsBefore = server_.commandCount("find");
  test_support::pressButton(button("Delete Document"));
  EXPECT_EQ(services::lastStatus().text, "Delete failed");
  EXPECT_TRUE(services::lastStatus().isError);
  EXPECT_EQ(server_.count("shop", "items"), 1u);
  // A failed delete differs from a failed save: the editor closes and the results are queried
  // again, so the list shows what the server really holds.
  expectClosed();
  EXPECT_EQ(server_.commandCount("find"), findsBefore + 1);
}

TEST_F(DocumentEditorTest, BackShowsTheResultsAsTheyWereAndDropsTheEdits) {
  editCard(0);
  typeQtyThirty();
  const int findsBefore = server_.commandCount("find");
  int questions = 0;
  // This replaces the fixture's own answer, which fails the test on any question, and counts so
  // that asking twice would be noticed.
  ui::answerQuestionsWith([&questions](const ui::Question&) {
    ++questions;
    return true;  // Discard
  });
  test_support::pressButton(button("Back to results"));
  EXPECT_EQ(questions, 1);
  expectClosed();
  // Going back shows the cards that were already drawn; no find is sent for them.
  EXPECT_EQ(server_.commandCount("find"), findsBefore);
  EXPECT_EQ(server_.commandCount("update"), 0);
  EXPECT_EQ(renderedDocumentCount(), 2);

  editCard(0);
  // The card still holds the document as it was queried, so the edit to 30 is gone from a newly
  // opened editor too.
  EXPECT_EQ(editorText(), kLampText);
}

TEST_F(DocumentEditorTest, OnlyTheEditorOnScreenIsAliveAndItIsPolled) {
  editCard(0);
  // QPointer turns null when its widget is destroyed, so the test can ask whether the view is gone
  // without touching freed memory.
  const QPointer<QWidget> firstView = editorView().data();
  // Each turn opens a card over the one already open, without going back first. The last index is
  // 1, so the desk's id has to be in the heading afterwards.
  for (const std::int64_t index : {1, 0, 1, 0, 1}) {
    editCard(index);
  }
  settle();
  EXPECT_TRUE(firstView.isNull());
  EXPECT_EQ(editors().pollSlots.activeEditorCount(), 1);
  EXPECT_EQ(editors().pollSlots.waitingCount(), 0u);
  ASSERT_GE(editorWidget().editor().editorSlot(), 0);
  EXPECT_EQ(ui::childrenOf(widgets().documentEditorPanel).size(), 1u);
  EXPECT_EQ(childTexts(childAt(card(), 0)).back(), "65a1f0...e5f7");

  // The seventh editor since start-up still takes the keys, through the poll loop.
  pressKeys({Qt::Key_Down, Qt::Key_End});
  pollOnce();
  // Lines count from 0, so one Down from the top gives 1. End puts the caret behind that line's
  // comma, and the "x" below lands after it.
  EXPECT_EQ(editorWidget().editor().getCursorLine(), 1);
  typeText("x");
  pollOnce();
  EXPECT_EQ(editorText(), "{\n  \"name\": \"desk\",x\n  \"qty\": 1\n}");
}

TEST_F(DocumentEditorTest, NewResultsCloseTheEditorAndDisposeIt) {
  editCard(0);
  const QPointer<QWidget> view = editorView().data();
  // The results are replaced by a direct call and not through a button, so the closing has to come
  // from the new results themselves. The filter matches the desk alone, which leaves one card.
  workspace::runQuery("shop", "items", R"({"name":"desk"})");
  expectClosed();
  EXPECT_TRUE(view.isNull());
  EXPECT_EQ(renderedDocumentCount(), 1);
}

TEST_F(DocumentEditorTest, InputDuringASaveIsDroppedNotReplayedAfterIt) {
  // The guard's callback is for a quit requested during a wait. Nothing here requests one, so any
  // call to it is an error.
  ui::installWaitGuard([] { FAIL() << "no quit was asked for"; });
  window_->show();
  settle();
  editCard(0);
  typeQtyThirty();
  server_.failCommand("update", 121, "Document failed validation", 1);

  // While the save waits, the user clicks "Delete Document" and types into the editor.
  const ui::Widget remove = button("Delete Document");
  const ui::Widget view = editorView();
  std::thread user = testsupport::whileTheServerHolds(server_, "update", [remove, view] {
    test_support::postEvents(remove.data(), test_support::clickEvents(remove));
    // The events live on the heap and are moved into postEvents, as a posted event outlasts the
    // code that posts it. They are added one by one because a unique_ptr cannot be copied out of
    // an initializer list.
    std::vector<std::unique_ptr<QEvent>> keys;
    keys.push_back(std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z"));
    keys.push_back(std::make_unique<QKeyEvent>(QEvent::KeyRelease, Qt::Key_Z, Qt::NoModifier, "z"));
    test_support::postEvents(view.data(), std::move(keys));
  });
  test_support::pressButton(button("Save Changes"));
  // The thread must be joined before its object goes, or the program terminates. Only then does
  // settle() run, so that input kept back during the save would be delivered now and show up as a
  // delete command or a "z" in the text.
  user.join();
  settle();

  EXPECT_THAT(services::lastStatus().text, StartsWith("Update failed: "));
  EXPECT_EQ(server_.commandCount("delete"), 0);
  EXPECT_EQ(server_.count("shop", "items"), 2u);
  ASSERT_TRUE(isDocumentEditorOpen());
  EXPECT_EQ(editorText(), "{\n  \"name\": \"lamp\",\n  \"qty\": 30\n}");
}

// Actions that would drop the open document: each asks first when its text was changed.
class DiscardQuestionTest : public DocumentEditorTest {
 protected:
  // The second collection gives the explorer and "Run Query" somewhere else to go, and loading the
  // databases fills the list that explorerButton searches.
  void SetUp() override {
    DocumentEditorTest::SetUp();
    server_.insertJson("shop", "tools", R"({"_id":1,"name":"saw"})");
    workspace::loadDatabases();
  }

  // Answers every question with Discard or Cancel and keeps what was asked.
  void answerWith(bool discard) {
    ui::answerQuestionsWith([this, discard](const ui::Question& question) {
      // Text and button titles are kept as one string, "text [confirm|cancel]", the form kQuestion
      // is written in, so a changed title fails the test as well.
      asked_.push_back(question.text + " [" + question.confirm + "|" + question.cancel + "]");
      return discard;
    });
  }

  // The first card opened again, for the next action, with nothing asked yet.
  void reopen() {
    asked_.clear();
    // The action before may have moved to "tools", so the query for "items" is run again before
    // its first card is opened.
    workspace::runQuery("shop", "items", "{}");
    editCard(0);
  }

  // The button of the explorer row that reads `title`, expanding "shop" first.
  static ui::Widget explorerButton(const std::string& title) {
    const std::vector<std::string>& names = shell_state::moduleState().databases;
    const auto shop = std::find(names.begin(), names.end(), "shop") - names.begin();
    // The row is pressed only if "shop" is not the expanded one yet. Its buttons are searched for
    // after that, since the collections are rows of the tree once it is expanded.
    if (shell_state::moduleState().expandedDatabaseIndex != shop)
      workspace::onDatabaseRowPressed(shop);
    for (const ui::Widget& row : ui::childrenOf(widgets().explorerTree)) {
      const ui::Widget button = childAt(row, 1);
      if (ui::textOf(button) == title) return button;
    }
    // ADD_FAILURE and not FAIL, because FAIL returns without a value and cannot be used in a
    // function that returns a widget.
    ADD_FAILURE() << "no row " << title;
    return {};
  }

  struct Action {
    const char* name;
    std::function<void()> run;
  };
  // The three ways to leave an open document. "Back to results" stays on "items", the other two go
  // to "tools"; DiscardDropsTheEditsAndTakesTheAction relies on that difference.
  std::vector<Action> actions() const {
    return {
        {"Back to results", [] { test_support::pressButton(button("Back to results")); }},
        {"another collection", [] { test_support::pressButton(explorerButton("tools")); }},
        {"Run Query",
         [] {
           const workspace::WorkspaceWidgets& w = widgets();
           ui::setText(w.collectionField, "tools");
           workspace::makeRunQueryPressedAction(w.databaseField, w.collectionField,
                                                w.filterField)();
         }},
    };
  }

  std::vector<std::string> asked_;
};

const char* const kQuestion = "Discard the changes to this document? [Discard|Cancel]";

TEST_F(DiscardQuestionTest, NothingIsAskedWhenTheTextIsAsItOpened) {
  // The fixture fails a test on any question.
  for (const Action& action : actions()) {
    SCOPED_TRACE(action.name);
    reopen();
    // Typed and taken back: the same text as opened.
    typeQtyThirty();
    // After this the text equals the opened one although keys were pressed, so a mere "was edited"
    // flag would ask where the comparison of texts does not.
    pressKeys({Qt::Key_Backspace});
    action.run();
    expectClosed();
  }
}

TEST_F(DiscardQuestionTest, CancelKeepsTheEditsAndTheActionIsNotTaken) {
  answerWith(false);
  for (const Action& action : actions()) {
    SCOPED_TRACE(action.name);
    reopen();
    typeQtyThirty();
    const int findsBefore = server_.commandCount("find");
    // The filter stands for what the user has typed elsewhere on the screen; a cancelled action
    // must leave it as it is.
    ui::setText(widgets().filterField, R"({"qty":3})");
    button("Back to results")->setFocus();  // as a click on it does

    action.run();
    EXPECT_THAT(asked_, ElementsAre(kQuestion));
    ASSERT_TRUE(isDocumentEditorOpen());
    EXPECT_FALSE(ui::isHidden(widgets().documentEditorPanel));
    EXPECT_EQ(editorText(), "{\n  \"name\": \"lamp\",\n  \"qty\": 30\n}");
    EXPECT_EQ(server_.commandCount("find"), findsBefore);
    // Two of the actions lead to "tools", so the current collection may change only after the
    // question is answered with Discard.
    EXPECT_EQ(shell_state::moduleState().currentCollection, "items");
    EXPECT_EQ(ui::textOf(widgets().filterField), R"({"qty":3})");
    EXPECT_EQ(data::getState("lastColl"), "");
    // The keys go back to the document.
    EXPECT_EQ(window_->focusWidget(), editorView().data());
    closeDocumentEditor();
  }
}

TEST_F(DiscardQuestionTest, DiscardDropsTheEditsAndTakesTheAction) {
  answerWith(true);
  for (const Action& action : actions()) {
    SCOPED_TRACE(action.name);
    reopen();
    // An empty object would give an update with nothing to set, as dropped members are not unset.
    // The question is asked all the same, because it goes by the text and not by what a save would
    // send.
    editorWidget().setContent("{}");
    action.run();
    EXPECT_THAT(asked_, ElementsAre(kQuestion));
    expectClosed();
    EXPECT_EQ(server_.commandCount("update"), 0);
    // The name is made a std::string because comparing two char pointers would compare addresses
    // and not the characters.
    EXPECT_EQ(shell_state::moduleState().currentCollection,
              action.name == std::string("Back to results") ? "items" : "tools");
  }
}

// The real question, cancelled, while no window manager runs (none does offscreen): nothing but
// the editor makes the window active again when the dialog goes, and the keys that still reach
// the document come with its blinking caret, drawn at once.
TEST_F(DiscardQuestionTest, AfterCancelTheDocumentShowsItsCaretAgain) {
  // QApplication::focusWidget() is null while no window of the application is active, so the wait
  // further down needs an active window to begin with.
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  reopen();
  typeQtyThirty();
  // An empty function takes away the scripted answer, so that the dialog itself opens.
  ui::answerQuestionsWith({});
  {
    // The driver has to exist before the press, since the press does not return until the dialog
    // has been answered.
    test_support::DialogDriver cancel("Cancel");
    test_support::pressButton(button("Back to results"));
    ASSERT_TRUE(cancel.seen());
  }
  // The event loop's turn after the button's handler gives the keys back; then a tick of the
  // editor.
  EXPECT_TRUE(
      QTest::qWaitFor([] { return QApplication::focusWidget() == editorView().data(); }, 60000));
  pollOnce();
  const editor::CursorRenderState caret = editorWidget().editor().viewModel().cursorRenderState();
  EXPECT_TRUE(caret.focused);
  EXPECT_TRUE(caret.visible);
  // The editor's own caret state and the native view's are checked apart, as the first can be
  // right while nothing is drawn.
  const native_view::EditorView* view =
      native_view::live_editors::find(editorWidget().editor().nativeHandle());
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->primary_cursor) << "the caret is drawn";
  // The caret is still behind the "0" typed before the dialog, so 30 becomes 307.
  typeText("7");
  EXPECT_EQ(editorText(), "{\n  \"name\": \"lamp\",\n  \"qty\": 307\n}");
}

// Deleting the document from the editor keeps its own behaviour: no question.
TEST_F(DiscardQuestionTest, DeleteDocumentAsksNothing) {
  // answerWith is not called here, so the fixture's own answer is in place and any question would
  // fail the test.
  editCard(0);
  typeQtyThirty();
  test_support::pressButton(button("Delete Document"));
  EXPECT_EQ(services::lastStatus().text, "Document deleted");
  expectClosed();
}

// The editor drawn through the call recorder instead of a window: what the screen asks of the
// native view, in order.
class RecordedDocumentEditorTest : public DocumentEditorTest {
 protected:
  void SetUp() override {
    DocumentEditorTest::SetUp();
    // The recorder goes in after the base set-up and before any card is opened, so the editors
    // these tests open draw through it.
    editor::zorva::resetZorvaEditorComponent(recorder_, runtime::runLoopIntervalTimers());
  }
  std::vector<std::string> colourCalls() const {
    std::vector<std::string> calls;
    for (const std::string& call : recorder_->log()) {
      // Matching "Color(" keeps the calls that set a colour, in the order they were made, and
      // drops the rest of the log.
      if (call.find("Color(") != std::string::npos) calls.push_back(call);
    }
    return calls;
  }
  std::shared_ptr<editor::native::NoOpFFI> recorder_ = std::make_shared<editor::native::NoOpFFI>();
};

TEST_F(RecordedDocumentEditorTest, TheEditorTakesThePalettesColoursAndTheAccentCursor) {
  for (const int dark : {0, 1}) {
    SCOPED_TRACE(dark);
    // The palette is chosen when the module state is set up, so this has to come before the editor
    // opens and takes its colours.
    shell_state::initModuleState(
        shell_state::SystemQueries{4, [] { return 0; }, [dark] { return dark; }});
    // Clears the calls of the pass before, its "destroy" among them, so the count at the end of
    // the loop is for this editor alone.
    recorder_->reset();
    openDocumentEditor({kLamp, {}});
    const shell_state::Palette& p = shell_state::moduleState().palette;
    // "setBgColor(<handle>, r, g, b)", as the recorder writes its calls.
    const KoltEditorHandle handle = editorWidget().editor().nativeHandle();
    const auto call = [handle](const char* method, const shell_state::Rgb& c,
                               std::optional<double> a = {}) {
      // The expected text is built by the recorder's own formatter, so numbers such as 0.624 are
      // written alike on both sides. An alpha value, where given, follows as the fifth argument.
      editor::native::FfiCall described{method, {handle, c.r, c.g, c.b}};
      if (a) described.args.emplace_back(*a);
      return editor::native::describeCall(described);
    };
    // The match is on the whole list: a further colour call or another order fails. Cursor and
    // selection have the same accent in both palettes, the selection with an alpha of 0.2.
    EXPECT_THAT(colourCalls(),
                ElementsAre(call("setBgColor", p.surfaceColor), call("setFgColor", p.textColor),
                            call("setGutterFgColor", p.mutedColor),
                            call("setCursorColor", {1, 0.624, 0.11}),
                            call("setSelectionColor", {1, 0.624, 0.11}, 0.2)));
    closeDocumentEditor();
    // Closing has to destroy the native editor exactly once: none would leave it alive, two would
    // free it again.
    EXPECT_EQ(recorder_->getCalls("destroy").size(), 1u);
  }
}

}  // namespace
}  // namespace zanfo::document_editor::testing
