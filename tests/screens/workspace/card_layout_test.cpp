// Where the result cards put their texts and buttons, measured on the laid-out widgets: keys
// keep their width, long values are cut with their whole text in the row's tip, the buttons
// stand at the same place in every card whether or not a confirmation shows, and messages wrap.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <cmath>
#include <string>
#include <vector>

#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"
#include "platform/mongo/json_array_builder.h"
#include "screens/workspace/query_runner.h"
#include "screens/workspace/result_list.h"
#include "screens/workspace/shown_text.h"
#include "screens/workspace/workspace_widgets.h"
#include "shell_state/module_state.h"
#include "support/layout_check.h"
#include "support/ui_input.h"
#include "ui/ui.h"
#include "workspace_fixture.h"

namespace zanfo::workspace::testing {
namespace {

using test_support::layoutFaults;
using test_support::placeIn;

const std::string kLongDescription =
    "A sturdy piece of furniture for everyday use, made of oak, finished by hand, shipped in one "
    "box, assembled in ten minutes with the key that comes with it, and guaranteed for twenty "
    "years against anything but fire, flood and the family dog.";

class CardLayoutTest : public WorkspaceFixture {
 protected:
  void SetUp() override {
    WorkspaceFixture::SetUp();
    shell_state::moduleState().currentDatabase = "shop";
    shell_state::moduleState().currentCollection = "items";
  }

  // Renders and lays out an answer in the window at `width`.
  void show(const std::string& answer, int width = 1100) {
    window_->resize(width, 750);
    renderResults(answer);
    settle();
  }

  QRect placeOf(const ui::Widget& widget) const { return placeIn(*widget, *window_); }

  // The shown button titled `title` in a card's action row.
  static ui::Widget action(const ui::Widget& card, const std::string& title) {
    for (const ui::Widget& child : ui::childrenOf(childAt(card, 0))) {
      if (ui::textOf(child) == title && !ui::isHidden(child)) return child;
    }
    ADD_FAILURE() << "no " << title;
    return {};
  }
};

// The key label and value label of a card's field row.
struct Field {
  ui::Widget row;
  ui::Widget key;
  ui::Widget value;
};

Field fieldOf(const ui::Widget& card, std::size_t row) {
  const ui::Widget r = childAt(card, row);
  return {r, childAt(r, 0), childAt(r, 2)};
}

TEST_F(CardLayoutTest, KeysKeepTheirWidthAndLongValuesAreCutOnOneLine) {
  show(R"([{"_id":1,"name":"lamp","description":")" + kLongDescription + R"("}])", 700);
  const ui::Widget card = documentCardAt(0);
  const Field name = fieldOf(card, 1);
  const Field description = fieldOf(card, 2);

  for (const Field& f : {name, description})
    EXPECT_EQ(f.key->width(), f.key->sizeHint().width()) << ui::textOf(f.key);
  const QString shown = qobject_cast<QLabel*>(description.value.data())->text();
  EXPECT_TRUE(shown.endsWith(QStringLiteral("\u2026"))) << shown.toStdString();
  EXPECT_EQ(ui::textOf(description.value), kLongDescription);
  EXPECT_EQ(description.value->height(), name.value->height());  // one line, as every row
  // Values stand at the card's right edge, inside its insets, after their key.
  EXPECT_EQ(placeOf(description.value).right(), placeOf(name.value).right());
  EXPECT_EQ(placeOf(name.value).right(), placeOf(card).right() - 16);
  EXPECT_GT(description.value->x(), description.key->geometry().right());
  const auto faults = layoutFaults(*card);
  EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_F(CardLayoutTest, TheRowsTipShowsTheWholeValue) {
  show(R"([{"_id":1,"description":")" + kLongDescription + R"("}])", 600);
  const Field description = fieldOf(documentCardAt(0), 1);
  for (QWidget* over : {description.key.data(), description.value.data()}) {
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), over->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(over, &help);
    ASSERT_TRUE(QToolTip::isVisible());
    const QString tip =
        QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText().remove(QLatin1Char('\n'));
    EXPECT_EQ(tip.toStdString(), kLongDescription);
  }
  QToolTip::hideText();
}

TEST_F(CardLayoutTest, ValuesCanBeSelectedAndCopiedWhole) {
  show(R"([{"_id":1,"description":")" + kLongDescription + R"("}])", 600);
  auto* value = qobject_cast<QLabel*>(fieldOf(documentCardAt(0), 1).value.data());
  ASSERT_NE(value, nullptr);
  QTest::mouseClick(value, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  EXPECT_TRUE(value->textInteractionFlags() & Qt::TextSelectableByMouse);
  QMetaObject::invokeMethod(value, "selectAll");
  QMetaObject::invokeMethod(value, "copy");
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), kLongDescription);
}

// The plain text of the tip that shows over `widget`.
std::string tipOver(QWidget* widget) {
  QToolTip::hideText();
  QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), widget->mapToGlobal(QPoint(1, 1)));
  QApplication::sendEvent(widget, &help);
  EXPECT_TRUE(QToolTip::isVisible());
  const QString tip =
      QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText().remove(QLatin1Char('\n'));
  QToolTip::hideText();
  return tip.toStdString();
}

// A shown text of a value: at most the characters a card holds and "…", the value's own start
// before it, cut where no character or escape is split (the value repeats "é\u0001").
void expectShownStartOf(const std::string& shown, std::string_view value) {
  const QString text = QString::fromStdString(shown);
  EXPECT_LE(text.size(), static_cast<qsizetype>(kShownCharacters + 1));
  ASSERT_TRUE(text.endsWith(QStringLiteral("\u2026")));
  const std::string start = shown.substr(0, shown.size() - 3);
  EXPECT_EQ(value.substr(0, start.size()), start);
  // What follows the cut in the value starts a character or an escape.
  const std::string_view rest = value.substr(start.size());
  EXPECT_TRUE(rest.starts_with("\xC3\xA9") || rest.starts_with("\\u0001")) << rest.substr(0, 8);
}

// Values of megabytes: the card's texts hold their first characters only, and Edit still takes
// the whole document.
TEST_F(CardLayoutTest, AHugeValueGivesItsRowABoundedTextAndTip) {
  std::string huge;
  for (int i = 0; i < 300000; ++i)
    huge += "\xC3\xA9\x01";  // written "é\u0001"
  platform::BsonDocument document(bson_new());
  bson_append_utf8(document.get(), "_id", -1, huge.data(), static_cast<int>(huge.size()));
  bson_append_utf8(document.get(), "text", -1, huge.data(), static_cast<int>(huge.size()));
  bson_t nested;
  bson_append_document_begin(document.get(), "nested", -1, &nested);
  bson_append_utf8(&nested, "text", -1, huge.data(), static_cast<int>(huge.size()));
  bson_append_document_end(document.get(), &nested);
  platform::JsonArrayBuilder builder;
  ASSERT_TRUE(builder.append(*document.get()));
  std::string written;
  ASSERT_TRUE(platform::appendRelaxedJson(written, *document.get()));
  const std::string_view text = std::string_view(written).substr(written.find("\"text\":\"") + 8);
  const std::string_view nestedText =
      std::string_view(written).substr(written.find("\"nested\":") + 9);

  window_->resize(800, 750);
  renderResults(builder.take());
  settle();
  const ui::Widget card = documentCardAt(0);
  expectShownStartOf(ui::textOf(childAt(childAt(card, 0), kLabel)), text);
  const Field field = fieldOf(card, 1);
  expectShownStartOf(ui::textOf(field.value), text);
  expectShownStartOf(tipOver(field.value.data()), text);
  expectShownStartOf(ui::textOf(fieldOf(card, 2).value), nestedText);

  test_support::pressButton(childAt(childAt(card, 0), 5));
  EXPECT_EQ(openedDocuments_, std::vector<std::string>{written});
}

TEST_F(CardLayoutTest, ButtonsStandAtTheSamePlaceInEveryCard) {
  show(R"([{"_id":1,"k":"v"},)"
       R"({"_id":{"$oid":"65a1f0c2e4b0a1b2c3d4e5f6"},"a much longer key":")" +
           kLongDescription +
           R"("},)"
           R"({"_id":"an identifier of some length"}])",
       800);
  ASSERT_EQ(renderedDocumentCount(), 3);
  const QRect edit = placeOf(action(documentCardAt(0), "Edit"));
  const QRect remove = placeOf(action(documentCardAt(0), "Delete"));
  for (std::int64_t i = 0; i < 3; ++i) {
    const ui::Widget card = documentCardAt(i);
    EXPECT_EQ(placeOf(action(card, "Edit")).x(), edit.x()) << i;
    EXPECT_EQ(placeOf(action(card, "Delete")).x(), remove.x()) << i;
    // At the right end of the card, inside its insets.
    EXPECT_EQ(placeOf(action(card, "Delete")).right(), placeOf(card).right() - 16) << i;
  }
}

TEST_F(CardLayoutTest, TheConfirmationDoesNotMoveTheButtons) {
  show(R"([{"_id":1,"k":"v"},{"_id":2,"k":"w"}])", 800);
  const ui::Widget card = documentCardAt(0);
  const QRect edit = placeOf(action(card, "Edit"));
  const QRect remove = placeOf(action(card, "Delete"));
  const int height = card->height();

  test_support::pressButton(action(card, "Delete"));
  settle();
  ASSERT_TRUE(action(card, "Yes, delete"));
  EXPECT_EQ(placeOf(action(card, "Edit")), edit);
  EXPECT_EQ(placeOf(action(card, "Delete")), remove);
  EXPECT_EQ(card->height(), height);
  // The other card is untouched, and nothing overlaps.
  EXPECT_EQ(placeOf(action(documentCardAt(1), "Delete")).x(), remove.x());
  const auto faults = layoutFaults(*card);
  EXPECT_TRUE(faults.empty()) << faults.front();

  test_support::pressButton(action(card, "Cancel"));
  settle();
  EXPECT_EQ(placeOf(action(card, "Delete")), remove);
}

TEST_F(CardLayoutTest, AnErrorMessageWrapsWithinTheResults) {
  std::string message = "No suitable servers found: ";
  for (int i = 0; i < 6; ++i)
    message += "[connection refused calling hello on 'db" + std::to_string(i) + ".example:27017'] ";
  message += std::string(300, 'x');  // and a token longer than a line
  show(R"({"error":")" + message + R"("})", 700);
  const ui::Widget messageCard = childAt(workspaceWidgets().resultsList, 0);
  const ui::Widget text = childAt(messageCard, 0);
  ASSERT_EQ(ui::textOf(text), "Error: " + message);
  const QRect list = placeOf(workspaceWidgets().resultsList);
  EXPECT_LE(placeOf(messageCard).right(), list.right());
  EXPECT_GE(text->height(), 3 * text->fontMetrics().height());
  const auto faults = layoutFaults(*window_);
  EXPECT_TRUE(faults.empty()) << faults.front();
}

// The query bar's own messages (a typed value that does not read is quoted, with what its type
// takes) wrap like the other texts of the results instead of widening what the window shows.
TEST_F(CardLayoutTest, AFiltersMessageWrapsWithinTheResults) {
  connect();
  window_->resize(700, 750);
  settle();
  runQuery("shop", "items", R"({"at": {"$date": "a sturdy desk made of solid oak"}})");
  settle();
  const ui::Widget text = childAt(workspaceWidgets().resultsList, 0);
  ASSERT_THAT(ui::textOf(text), ::testing::StartsWith("Invalid JSON: {\"$date\":\"a sturdy desk"));
  const QRect list = placeOf(workspaceWidgets().resultsList);
  EXPECT_LE(placeOf(text).right(), list.right());
  EXPECT_LE(list.right(), window_->width());
  EXPECT_GE(text->height(), 2 * text->fontMetrics().height());
  const auto faults = layoutFaults(*window_);
  EXPECT_TRUE(faults.empty()) << faults.front();
}

// A message in the place of the cards (no documents, the find's failure) takes the height of
// its lines, whatever room the results leave below it.
TEST_F(CardLayoutTest, AMessageCardIsAsTallAsItsLines) {
  struct Case {
    std::string answer;
    int width;
    int lines;
  };
  const std::string failure =
      "Find failed: the server holds no index on the members the filter "
      "names, and the query asks for one";
  const Case cases[] = {
      {"[]", 1100, 1},
      {R"({"error":"Find failed: bad query shape"})", 1100, 1},
      {R"({"error":")" + failure + R"("})", 900, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    show(c.answer, c.width);
    const ui::Widget card = ui::childrenOf(workspaceWidgets().resultsList).back();
    const ui::Widget text = childAt(card, 0);
    EXPECT_EQ(std::lround(text->height() / QFontMetricsF(text->font()).height()), c.lines)
        << ui::textOf(text);
    EXPECT_EQ(text->height(), text->heightForWidth(text->width()));
    EXPECT_EQ(card->height(), text->height() + 2 * 14);  // the card's insets
    const auto faults = layoutFaults(*window_);
    EXPECT_TRUE(faults.empty()) << faults.front();
  }
}

}  // namespace
}  // namespace zanfo::workspace::testing
