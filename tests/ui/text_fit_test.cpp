// How labels take rows narrower than their text (kept whole, cut with "…", wrapped), what a
// copy of a cut text takes, and tips: on real widgets, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <memory>
#include <string>

#include "support/layout_check.h"
#include "ui/elements.h"
#include "ui/menus.h"
#include "ui/sizing.h"
#include "ui/stacks.h"
#include "ui/text.h"
#include "ui/window.h"

namespace zanfo::ui {
namespace {

using test_support::layoutFaults;
using test_support::settleLayout;

const std::string kLongValue =
    "A sturdy piece of furniture for everyday use, made of oak, finished by hand, shipped in "
    "one box and assembled in ten minutes with the key that comes with it.";
// Compact JSON has no blank to break a line at.
const std::string kLongToken =
    R"(["alpha","beta","gamma","delta","epsilon","zeta","eta","theta","iota","kappa","lambda"])";

QString shownText(const Widget& label) {
  return qobject_cast<QLabel*>(label.data())->text();
}

// A window of a given width holding `body`, laid out.
std::unique_ptr<QWidget> windowWith(const Widget& body, int width, int height = 200) {
  auto window = createWindow("test", width, height);
  setWindowBody(*window, body);
  window->show();
  settleLayout();
  return window;
}

struct FieldRow {
  Widget row;
  Widget key;
  Widget value;
};

// Key, spacer, value: the shape of a document card's field rows.
FieldRow fieldRow(const std::string& key, const std::string& value) {
  FieldRow r{horizontalStack(8), label(key), label(value)};
  setTextFit(r.value, TextFit::kElided);
  setSelectable(r.value);
  addChild(r.row, r.key);
  addChild(r.row, spacer());
  addChild(r.row, r.value);
  return r;
}

TEST(ElidedTextTest, ALongValueIsCutWhileTheKeyKeepsItsWidth) {
  const Widget column = verticalStack(4);
  const FieldRow shortRow = fieldRow("name", "lamp");
  const FieldRow longRow = fieldRow("description", kLongValue);
  for (const Widget& row : {shortRow.row, longRow.row}) {
    addChild(column, row);
    matchParentWidth(row);
  }
  const auto window = windowWith(column, 360);

  EXPECT_EQ(longRow.key->width(), longRow.key->sizeHint().width());
  EXPECT_EQ(shortRow.key->width(), shortRow.key->sizeHint().width());
  const QString shown = shownText(longRow.value);
  ASSERT_TRUE(shown.endsWith(QStringLiteral("\u2026"))) << shown.toStdString();
  EXPECT_TRUE(QString::fromStdString(kLongValue).startsWith(shown.chopped(1)));
  EXPECT_GT(shown.size(), 10);  // the room is used, not given up
  EXPECT_EQ(textOf(longRow.value), kLongValue);
  EXPECT_EQ(shownText(shortRow.value), "lamp");
  // The value stands at the right end, inside the window, one line high.
  EXPECT_EQ(longRow.value->geometry().right(), longRow.row->width() - 1);
  EXPECT_EQ(longRow.value->height(), shortRow.value->height());
  EXPECT_TRUE(layoutFaults(*window).empty());

  // With room enough the whole text shows again.
  window->resize(2000, 200);
  settleLayout();
  EXPECT_EQ(shownText(longRow.value).toStdString(), kLongValue);
}

TEST(ElidedTextTest, CutsOnWholeCharactersOfAHugeText) {
  std::string huge;
  for (int i = 0; i < 50000; ++i)
    huge += "\xF0\x9F\x8D\x8B";  // U+1F34B, two UTF-16 units each
  const FieldRow row = fieldRow("k", huge);
  const auto window = windowWith(row.row, 300);
  const QString shown = shownText(row.value);
  ASSERT_TRUE(shown.endsWith(QStringLiteral("\u2026")));
  EXPECT_EQ(shown.chopped(1).size() % 2, 0);  // no half of a surrogate pair
  EXPECT_FALSE(shown.chopped(1).isEmpty());
  EXPECT_EQ(textOf(row.value), huge);
  // Far wider than any window, yet measured without laying out megabytes.
  EXPECT_GT(row.value->sizeHint().width(), 4000);
}

TEST(ElidedTextTest, CopyingASelectionThatReachesTheEllipsisTakesTheRest) {
  const FieldRow row = fieldRow("description", kLongValue);
  const auto window = windowWith(row.row, 300);
  auto* value = qobject_cast<QLabel*>(row.value.data());
  const QString whole = QString::fromStdString(kLongValue);
  const int shownLength = static_cast<int>(value->text().size()) - 1;
  ASSERT_GT(shownLength, 5);
  // Selecting is set up when the label is first pressed.
  EXPECT_FALSE(value->textInteractionFlags() & Qt::TextSelectableByMouse);
  QTest::mouseClick(value, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  EXPECT_TRUE(value->textInteractionFlags() & Qt::TextSelectableByMouse);

  const auto copyOf = [&](int start, int length) {
    QGuiApplication::clipboard()->clear();
    value->setSelection(start, length);
    QMetaObject::invokeMethod(value, "copy");
    return QGuiApplication::clipboard()->text();
  };
  EXPECT_EQ(copyOf(0, 4), whole.left(4));                               // inside what shows
  EXPECT_EQ(copyOf(2, shownLength - 2 + 1), whole.mid(2));              // through the "…"
  EXPECT_EQ(copyOf(shownLength, 1), whole.mid(shownLength));            // the "…" alone
  EXPECT_EQ(copyOf(0, static_cast<int>(value->text().size())), whole);  // all of it

  // The key the platform uses for copying does the same.
  QGuiApplication::clipboard()->clear();
  QMetaObject::invokeMethod(value, "selectAll");
  QKeyEvent copyKey(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
  QCoreApplication::sendEvent(value, &copyKey);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), whole);
}

TEST(ElidedTextTest, EditMenuCopiesTheFocusedValue) {
  const FieldRow row = fieldRow("description", kLongValue);
  const auto window = windowWith(row.row, 300);
  installStandardMenus(*window);
  settleLayout();
  auto* value = qobject_cast<QLabel*>(row.value.data());
  // Until then it takes no focus: a label in every card would grab it whenever it moves.
  EXPECT_EQ(value->focusPolicy(), Qt::NoFocus);
  // The first click, as a user's selecting drag starts, gives the label the focus.
  QTest::mouseClick(value, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  ASSERT_EQ(window->focusWidget(), value);

  QMenuBar* bar = window->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QAction* selectAll = nullptr;
  QAction* copy = nullptr;
  for (QAction* menu : bar->actions()) {
    if (menu->text() != "Edit") continue;
    for (QAction* item : menu->menu()->actions()) {
      if (item->text() == "Select All") selectAll = item;
      if (item->text() == "Copy") copy = item;
    }
  }
  ASSERT_NE(selectAll, nullptr);
  ASSERT_NE(copy, nullptr);
  QGuiApplication::clipboard()->clear();
  selectAll->trigger();
  copy->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), kLongValue);
}

TEST(WrappedTextTest, WrapsWithinTheWindowAndBreaksLongTokens) {
  for (const std::string& text : {kLongValue, "Error: " + kLongToken + kLongToken}) {
    SCOPED_TRACE(text);
    const Widget column = verticalStack(8);
    const Widget status = label(text);
    setTextFit(status, TextFit::kWrapped);
    const Widget after = label("next");
    addChild(column, status);
    addChild(column, after);
    const auto window = windowWith(column, 320, 400);

    EXPECT_LE(status->geometry().right(), window->width() - 1);
    const int lineHeight = status->fontMetrics().height();
    EXPECT_GE(status->heightForWidth(status->width()), 2 * lineHeight);
    EXPECT_GE(after->y(), status->geometry().bottom());  // the lines push what follows down
    EXPECT_TRUE(layoutFaults(*window).empty());          // every line has its room

    // With room the text is one line.
    window->resize(3000, 400);
    settleLayout();
    EXPECT_LT(status->heightForWidth(status->width()), 2 * lineHeight);
  }
}

TEST(WholeTextTest, AKeptLabelMakesItsWindowWideEnough) {
  const Widget column = verticalStack(0);
  const Widget title = label("Welcome to Zanfo, a title that must show whole");
  addChild(column, title);
  const auto window = windowWith(column, 10);
  EXPECT_GE(window->minimumSizeHint().width(), title->sizeHint().width());
  EXPECT_GE(title->width(), title->sizeHint().width());
}

// The text a shown tip carries, as plain text.
QString shownTip() {
  return QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText();
}

void hover(QWidget* widget) {
  QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(widget, &help);
}

TEST(ToolTipTest, ARowsTipShowsOverEachChildAsPlainText) {
  const std::string value = "<b>not bold</b> " + kLongToken + kLongToken + kLongToken;
  const FieldRow row = fieldRow("tags", value);
  setToolTip(row.row, value);
  const auto window = windowWith(row.row, 300);

  for (QWidget* over : {row.key.data(), row.value.data()}) {
    QToolTip::hideText();
    hover(over);
    ASSERT_TRUE(QToolTip::isVisible());
    // Broken into lines a screen can show; joined again it is the whole text, tags and all.
    QString tip = shownTip();
    EXPECT_GT(tip.count(QLatin1Char('\n')), 0);
    tip.remove(QLatin1Char('\n'));
    EXPECT_EQ(tip.toStdString(), value);
  }
  QToolTip::hideText();
}

TEST(ToolTipTest, AHugeTextIsCutInTheTipOnWholeCharacters) {
  struct Case {
    std::string unit;    // repeated 100,000 times
    qsizetype expected;  // UTF-16 units the tip shows, "…" included
  };
  const Case cases[] = {
      {"x", 4001},
      {"\xC3\xA9", 4001},          // é, two UTF-8 bytes
      {"\xE2\x82\xAC", 4001},      // €, three
      {"\xF0\x9F\x8D\x8B", 4001},  // U+1F34B, four bytes and two UTF-16 units
  };
  for (const Case& c : cases) {
    std::string value;
    for (int i = 0; i < 100000; ++i)
      value += c.unit;
    const Widget text = label("short");
    setToolTip(text, value);
    const auto window = windowWith(text, 300);
    hover(text);
    QString tip = shownTip();
    tip.remove(QLatin1Char('\n'));
    EXPECT_EQ(tip.size(), c.expected) << c.unit;
    EXPECT_TRUE(tip.endsWith(QString::fromStdString(c.unit) + QStringLiteral("\u2026"))) << c.unit;
    EXPECT_FALSE(tip.contains(QChar::ReplacementCharacter)) << c.unit;
    QToolTip::hideText();
  }
}

}  // namespace
}  // namespace zanfo::ui
