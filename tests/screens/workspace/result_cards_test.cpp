// The result list: messages, the header row, the content and order of each card, and its
// Edit / Delete / Cancel handlers (without a server).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

#include "screens/workspace/result_list.h"
#include "screens/workspace/workspace_widgets.h"
#include "shell_state/module_state.h"
#include "support/ui_input.h"
#include "ui/ui.h"
#include "workspace_fixture.h"

namespace zanfo::workspace::testing {
namespace {

using ::testing::_;
using ::testing::ElementsAre;
using ::testing::SizeIs;

class ResultCardsTest : public WorkspaceFixture {
 protected:
  void SetUp() override {
    WorkspaceFixture::SetUp();
    shell_state::moduleState().currentDatabase = "shop";
    shell_state::moduleState().currentCollection = "items";
  }
  ui::Widget list() const { return workspaceWidgets().resultsList; }
};

TEST_F(ResultCardsTest, MessagesStandAloneWithoutHeader) {
  struct Case {
    std::string answer;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"not json", "Failed to parse response"},
      {"", "Failed to parse response"},
      {"[1e500]", "Failed to parse response"},
      {R"([{"_id":1},{"a":"\xff"}])", "Failed to parse response"},
      {"[{\"a\":\"\xff\"}]", "Failed to parse response"},
      {R"({"error":1e999})", "Failed to parse response"},
      // The reader would stop at a NUL byte and take what comes before for the whole answer.
      {std::string("[{\"_id\":1}]\0,{\"_id\":2}]", 21), "Failed to parse response"},
      {std::string("[{\"_id\":1}]\0", 12), "Failed to parse response"},
      // Nesting beyond the limit, just past it and far past it.
      {"[" + std::string(512, '[') + std::string(512, ']') + "]", "Failed to parse response"},
      {std::string(1000000, '['), "Failed to parse response"},
      {R"({"error":)" + std::string(600, '[') + std::string(600, ']') + "}",
       "Failed to parse response"},
      {R"({"error":"not connected"})", "Error: not connected"},
      {R"({"error":"say \"hi\""})", "Error: say \"hi\""},
      {R"({"error":5})", "Error: 5"},
      {R"({"error":""})", "Unexpected response"},
      {R"({"error":null,"x":1})", "Unexpected response"},
      {"42", "Unexpected response"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.substr(0, 40));
    renderResults(c.answer);
    EXPECT_THAT(childTexts(list()), ElementsAre("(" + c.message + ")"));
    EXPECT_EQ(renderedDocumentCount(), 0);
  }
}

TEST_F(ResultCardsTest, AnAnswerNestedToTheLimitIsShown) {
  // 511 arrays inside a document inside the answer's array: 513 levels would be refused.
  const std::string deep = std::string(510, '[') + std::string(510, ']');
  renderResults(R"([{"_id":1,"v":)" + deep + "}]");
  ASSERT_EQ(renderedDocumentCount(), 1);
  EXPECT_EQ(describe(childAt(documentCardAt(0), 1)), "(v|~|" + deep + ")");
}

TEST_F(ResultCardsTest, EmptyAnswerShowsHeaderAndNoDocumentsCard) {
  renderResults("[]");
  EXPECT_THAT(childTexts(list()),
              ElementsAre("(shop.items|~|0 documents)", "(No documents match the query.)"));
}

TEST_F(ResultCardsTest, CountTextIsSingularOnlyForOne) {
  renderResults(R"([{"_id":1}])");
  EXPECT_EQ(describe(childAt(list(), 0)), "(shop.items|~|1 document)");
  renderResults(R"([{"_id":1},{"_id":2}])");
  EXPECT_EQ(describe(childAt(list(), 0)), "(shop.items|~|2 documents)");
}

// An answer cut at its bound says so under the header row, with the number it holds.
TEST_F(ResultCardsTest, ACutAnswerSaysItShowsTheFirstDocumentsAndHowToSeeTheRest) {
  platform::FindAnswer cut = platform::FindAnswer::ofText(R"([{"_id":1},{"_id":2}])");
  cut.documents = std::vector<platform::DocumentSpan>{{1, 10, 0, 0}, {11, 20, 0, 0}};
  cut.cut = true;
  renderResults(std::move(cut));
  EXPECT_THAT(childTexts(list()),
              ElementsAre("(shop.items|~|2 documents)",
                          "Showing the first 2 documents; narrow the filter to see the rest", _));
  EXPECT_EQ(renderedDocumentCount(), 2);

  // A companion's answer (a text from elsewhere) is held to its bound.
  const std::int64_t bound = platform::kCompanionAnswerBound.documents;
  std::string many = "[";
  for (std::int64_t n = 0; n <= bound; ++n)
    many += (n > 0 ? ",{\"_id\":" : "{\"_id\":") + std::to_string(n) + "}";
  many += "]";
  renderResults(many);
  EXPECT_THAT(
      childTexts(list()),
      ElementsAre("(shop.items|~|100000 documents)",
                  "Showing the first 100,000 documents; narrow the filter to see the rest", _));
  EXPECT_EQ(renderedDocumentCount(), bound);
  many.erase(many.rfind(','));
  renderResults(many + "]");
  EXPECT_THAT(childTexts(list()), ElementsAre("(shop.items|~|100000 documents)", _));
  EXPECT_EQ(renderedDocumentCount(), bound);
}

TEST_F(ResultCardsTest, RenderingShowsContentPaneAndHidesEditorPanel) {
  ui::setHidden(workspaceWidgets().contentPane, true);
  ui::setHidden(workspaceWidgets().documentEditorPanel, false);
  renderResults("[]");
  EXPECT_FALSE(ui::isHidden(workspaceWidgets().contentPane));
  EXPECT_TRUE(ui::isHidden(workspaceWidgets().documentEditorPanel));
}

TEST_F(ResultCardsTest, CardShowsLabelActionsAndTopLevelFieldsInOrder) {
  renderResults(R"([{"_id":{"$oid":"65a1f0c2e4b0a1b2c3d4e5f6"},"name":"lamp","tags":["x","y"],)"
                R"("o":{"_id":1,"q":"a\"b"},"n":3.5}])");
  ASSERT_EQ(renderedDocumentCount(), 1);
  const ui::Widget card = documentCardAt(0);
  EXPECT_THAT(childTexts(card, true),
              ElementsAre("(65a1f0...e5f6|~|Delete this document?|Yes, delete|Cancel|Edit|Delete)",
                          "(name|~|lamp)", R"((tags|~|["x","y"]))", R"((o|~|{"_id":1,"q":"a\"b"}))",
                          "(n|~|3.5)"));
  EXPECT_THAT(childTexts(card),
              ElementsAre("(65a1f0...e5f6|~|Edit|Delete)", "(name|~|lamp)", R"((tags|~|["x","y"]))",
                          R"((o|~|{"_id":1,"q":"a\"b"}))", "(n|~|3.5)"));
}

TEST_F(ResultCardsTest, ShortenedLabelNeverSplitsACharacter) {
  // Eleven bytes or more in two-byte characters: the label's cuts move to character edges.
  renderResults(R"([{"_id":{"$oid":"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"},"k":"\u00fc"}])");
  const std::string label = ui::textOf(childAt(childAt(documentCardAt(0), 0), 0));
  EXPECT_EQ(QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())).toStdString(),
            label);
  EXPECT_EQ(label.find("\xEF\xBF\xBD"), std::string::npos);  // no replacement character
  EXPECT_NE(label.find("..."), std::string::npos);
  EXPECT_THAT(childTexts(documentCardAt(0))[1], "(k|~|\xC3\xBC)");
}

TEST_F(ResultCardsTest, DocumentWithOnlyAnIdHasOnlyTheActionRow) {
  renderResults(R"([{"_id":"user-1"}])");
  EXPECT_THAT(childTexts(documentCardAt(0)), ElementsAre("(user-1|~|Edit|Delete)"));
}

TEST_F(ResultCardsTest, DeleteShowsConfirmationAndCancelHidesIt) {
  renderResults(R"([{"_id":"a","v":1}])");
  const ui::Widget actions = childAt(documentCardAt(0), 0);
  test_support::pressButton(childAt(actions, 6));
  EXPECT_EQ(describe(actions), "(a|~|Delete this document?|Yes, delete|Cancel|Edit|Delete)");
  test_support::pressButton(childAt(actions, 6));  // again: nothing changes
  EXPECT_EQ(describe(actions), "(a|~|Delete this document?|Yes, delete|Cancel|Edit|Delete)");
  test_support::pressButton(childAt(actions, 4));
  EXPECT_EQ(describe(actions), "(a|~|Edit|Delete)");
  test_support::pressButton(childAt(actions, 6));
  EXPECT_EQ(describe(actions), "(a|~|Delete this document?|Yes, delete|Cancel|Edit|Delete)");
}

TEST_F(ResultCardsTest, EditOpensTheDocumentEditorWithTheWriterText) {
  renderResults(R"([ {"_id" : 7, "name": "caf\u00e9", "a": [1, 2]} ])");
  test_support::pressButton(childAt(childAt(documentCardAt(0), 0), 5));
  EXPECT_THAT(openedDocuments_, ElementsAre("{\"_id\":7,\"name\":\"caf\xC3\xA9\",\"a\":[1,2]}"));
}

std::string manyDocuments(int count) {
  std::string answer = "[";
  for (int i = 0; i < count; ++i) {
    if (i > 0) answer += ",";
    answer += R"({"_id":"doc-)" + std::to_string(i) + R"(","i":)" + std::to_string(i);
    // Cards of different heights: every third document has two more members.
    if (i % 3 == 0) answer += R"(,"x":"one","y":"two")";
    answer += "}";
  }
  return answer + "]";
}

QScrollBar* resultsScrollBar() {
  for (QWidget* w = workspaceWidgets().resultsList.data(); w != nullptr; w = w->parentWidget()) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) return area->verticalScrollBar();
  }
  return nullptr;
}

TEST_F(ResultCardsTest, ManyDocumentsBuildOnlyTheCardsInView) {
  renderResults(manyDocuments(2000));
  settle();
  ASSERT_EQ(renderedDocumentCount(), 2000);
  const auto cardList = childAt(list(), 1);
  const std::size_t builtAtFirst = cardList->children().size();
  EXPECT_GT(builtAtFirst, 3u);
  EXPECT_LT(builtAtFirst, 60u);

  // While the event loop is idle the cards just below the view are built ahead, a few only.
  for (int pass = 0; pass < 100; ++pass)
    QCoreApplication::processEvents();
  const std::size_t builtWhenIdle = cardList->children().size();
  EXPECT_GT(builtWhenIdle, builtAtFirst);
  EXPECT_LT(builtWhenIdle, 60u);

  // Scrolled to the end, the last card is built in view, and the first ones are gone.
  QScrollBar* bar = resultsScrollBar();
  ASSERT_NE(bar, nullptr);
  bar->setValue(bar->maximum());
  settle();
  const ui::Widget last = documentCardAt(1999);
  EXPECT_THAT(childTexts(last), ElementsAre("(doc-1999|~|Edit|Delete)", "(i|~|1999)"));
  EXPECT_TRUE(last->isVisible());
  EXPECT_LT(cardList->children().size(), 60u);
}

TEST_F(ResultCardsTest, CardsKeepOrderGapsAndTheirOwnHeights) {
  renderResults(manyDocuments(150));
  settle();
  QScrollBar* bar = resultsScrollBar();
  for (int step = 0; step <= 10; ++step) {
    bar->setValue(bar->maximum() * step / 10);
    settle();
  }
  // Every card, wherever it was built, stands 10 below the one before it and is as tall as
  // its content asks.
  int previousBottom = -10;
  for (int i = 0; i < 150; ++i) {
    const ui::Widget card = documentCardAt(i);
    ASSERT_TRUE(card) << i;
    EXPECT_EQ(card->y(), previousBottom + 10) << i;
    EXPECT_EQ(card->height(), card->sizeHint().height()) << i;
    EXPECT_EQ(card->width(), card->parentWidget()->width()) << i;
    EXPECT_EQ(describe(childAt(card, 0)), "(doc-" + std::to_string(i) + "|~|Edit|Delete)");
    EXPECT_THAT(childTexts(card), SizeIs(i % 3 == 0 ? 4 : 2)) << i;
    previousBottom = card->y() + card->height();
  }
  EXPECT_EQ(childAt(list(), 1)->height(), previousBottom);
}

TEST_F(ResultCardsTest, ConfirmationSurvivesScrollingAwayAndBack) {
  renderResults(manyDocuments(1000));
  settle();
  test_support::pressButton(childAt(childAt(documentCardAt(0), 0), 6));
  QScrollBar* bar = resultsScrollBar();
  bar->setValue(bar->maximum());
  settle();
  bar->setValue(0);
  settle();
  EXPECT_EQ(describe(childAt(documentCardAt(0), 0)),
            "(doc-0|~|Delete this document?|Yes, delete|Cancel|Edit|Delete)");
  EXPECT_EQ(describe(childAt(documentCardAt(1), 0)), "(doc-1|~|Edit|Delete)");
}

// A card that scrolls far away is dropped with the focus a click gave its button: only the user
// scrolls, never back to the next card that would take that focus.
TEST_F(ResultCardsTest, ACardDroppedWithTheFocusLeavesTheViewWhereTheUserScrolled) {
  renderResults(manyDocuments(1000));
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  settle();
  QWidget* pressed = childAt(childAt(documentCardAt(0), 0), 6).data();
  QTest::mouseClick(pressed, Qt::LeftButton);
  ASSERT_TRUE(pressed->hasFocus());
  QScrollBar* bar = resultsScrollBar();
  for (int step = 1; step <= 10; ++step) {
    const int scrolledTo = bar->maximum() * step / 100;
    bar->setValue(scrolledTo);
    settle();
    EXPECT_EQ(bar->value(), scrolledTo) << "step " << step;
  }
}

}  // namespace
}  // namespace zanfo::workspace::testing
