// Labels whose messages show whole: a message of up to three lines comes and goes without moving
// what stands around it, a longer one takes the lines it needs and gives them back after, and
// nothing moves while a mouse button is held down. One label keeps its room in its stack, one is
// laid over the room above a stack's content.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTest>
#include <memory>
#include <string>

#include "support/layout_check.h"
#include "ui/elements.h"
#include "ui/overlay.h"
#include "ui/sizing.h"
#include "ui/stacks.h"
#include "ui/styling.h"
#include "ui/text.h"
#include "ui/window.h"

namespace zanfo::ui {
namespace {

using test_support::layoutFaults;
using test_support::placeIn;
using test_support::settleLayout;

constexpr int kLeastLines = 3;

std::unique_ptr<QWidget> windowOfHeight(const Widget& body, int height = 300) {
  auto window = createWindow("test", 400, height);
  setWindowBody(*window, body);
  window->show();
  settleLayout();
  return window;
}

// A text of short words `lines` lines long on a label `width` wide (none for 0).
std::string textOfLines(const Widget& label, int width, int lines) {
  std::string text;
  const QFontMetrics metrics(label->font());
  while (metrics.horizontalAdvance(QString::fromStdString(text)) < (lines - 0.5) * width)
    text += " word";
  return text;
}

// The height of a line of the label's text.
double lineHeightOf(const Widget& label) {
  return QFontMetricsF(label->font()).height();
}

// Whether the label is as tall as `lines` lines of its text (and less than one more).
bool holdsLines(const Widget& label, int lines) {
  const double line = lineHeightOf(label);
  return label->height() >= lines * line - 1 && label->height() < (lines + 1) * line;
}

Widget statusLabel(bool keepsRoom) {
  Widget message = label("");
  setTextFit(message, TextFit::kWrapped);
  setLeastRoomLines(message, kLeastLines);
  if (keepsRoom) keepRoom(message);
  setHidden(message, true);
  return message;
}

// The mouse pressed and released over `widget`, as the window system reports it, so that the
// application knows a button is held down.
void mousePress(QWidget& window, const Widget& widget) {
  QTest::mousePress(window.windowHandle(), Qt::LeftButton, {},
                    widget->mapTo(&window, widget->rect().center()));
}
void mouseRelease(QWidget& window, const Widget& widget) {
  QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(&window, widget->rect().center()));
}

TEST(MessageRoom, AKeptRoomMovesNothingForAFewLinesAndTakesWhatALongerMessageNeeds) {
  Widget page = verticalStack(0);
  Widget column = verticalStack(8);
  Widget message = statusLabel(true);
  Widget below = button("Save", [] {});
  addChild(page, column);
  addChild(column, message);
  addChild(column, below);
  matchParentWidth(column);
  matchParentWidth(message);
  const auto window = windowOfHeight(page);
  const QRect where = placeIn(*below, *window);
  const int lineHeight = message->fontMetrics().height();
  for (int lines = 0; lines <= 6; ++lines) {
    SCOPED_TRACE(lines);
    setText(message, textOfLines(message, message->width(), lines));
    setHidden(message, false);
    settleLayout();
    const int beyond = std::max(0, lines - kLeastLines);
    EXPECT_GE(message->height(), std::max(lines, kLeastLines) * lineHeight);
    EXPECT_LT(message->height(), (std::max(lines, kLeastLines) + 1) * lineHeight);
    if (beyond == 0) {
      EXPECT_EQ(placeIn(*below, *window), where);
    } else {
      EXPECT_GT(placeIn(*below, *window).top(), where.top() + (beyond - 1) * lineHeight);
    }
    EXPECT_TRUE(layoutFaults(*window).empty()) << layoutFaults(*window).front();
    // Hidden, it gives the lines back.
    setHidden(message, true);
    settleLayout();
    EXPECT_EQ(placeIn(*below, *window), where);
  }
}

// Below a part of fixed height, the room takes only the lines the window can spare; the lines it
// cannot hold are cut, and the fixed part keeps its height.
TEST(MessageRoom, AKeptRoomTakesOnlyWhatItsStackCanSpare) {
  Widget column = verticalStack(0);
  Widget fixed = verticalStack(0);
  setHeight(fixed, 200);
  Widget message = statusLabel(true);
  addChild(column, fixed);
  addChild(column, message);
  matchParentWidth(fixed);
  matchParentWidth(message);
  const int lineHeight = QFontMetrics(message->font()).height();
  // Room for the least lines and one and a half more.
  const auto window =
      windowOfHeight(column, 200 + (kLeastLines + 1) * lineHeight + lineHeight / 2 + 2);
  setText(message, textOfLines(message, message->width(), 10));
  setHidden(message, false);
  settleLayout();
  EXPECT_EQ(fixed->height(), 200);
  EXPECT_GE(message->height(), (kLeastLines + 1) * lineHeight);
  EXPECT_LT(message->height(), (kLeastLines + 2) * lineHeight);
  EXPECT_TRUE(layoutFaults(*window).empty()) << layoutFaults(*window).front();

  // A taller window gives it the lines it needs.
  window->resize(400, 200 + 12 * lineHeight);
  settleLayout();
  EXPECT_GE(message->height(), 10 * lineHeight);
  EXPECT_EQ(fixed->height(), 200);
}

// A message that comes, grows or goes while the mouse presses a button moves nothing until the
// button is released: the press stays a click, and then the message shows whole.
TEST(MessageRoom, NothingMovesWhileAMouseButtonIsHeldDown) {
  for (const bool laidOver : {false, true}) {
    SCOPED_TRACE(laidOver ? "laid over a top inset" : "a kept room");
    Widget page = verticalStack(0);
    Widget body = verticalStack(8);
    setInsets(body, {10, 20, 10, 20});
    Widget message = statusLabel(!laidOver);
    int clicks = 0;
    Widget below = button("Save", [&clicks] { ++clicks; });
    addChild(page, body);
    matchParentWidth(body);
    if (!laidOver) addChild(body, message);
    addChild(body, below);
    if (!laidOver) matchParentWidth(message);
    if (laidOver) layOverTopInset(body, message, 4);
    const auto window = windowOfHeight(page);
    const QRect where = placeIn(*below, *window);
    const int width = body->width() - 40;

    mousePress(*window, below);
    setText(message, textOfLines(message, width, 6));
    setHidden(message, false);
    settleLayout();
    EXPECT_EQ(placeIn(*below, *window), where) << "moved under the pressed pointer";
    EXPECT_TRUE(holdsLines(message, kLeastLines))
        << "shows the lines its room held: " << message->height();
    mouseRelease(*window, below);
    settleLayout();
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(placeIn(*below, *window).top(), where.top());
    EXPECT_TRUE(holdsLines(message, 6)) << "whole once the button is up: " << message->height();

    // Going, it gives the lines back only once the button is up.
    const QRect grown = placeIn(*below, *window);
    mousePress(*window, below);
    setHidden(message, true);
    settleLayout();
    EXPECT_EQ(placeIn(*below, *window), grown);
    mouseRelease(*window, below);
    settleLayout();
    EXPECT_EQ(placeIn(*below, *window), where);
    EXPECT_EQ(clicks, 2);
  }
}

TEST(MessageRoom, ALabelLaidOverTheTopInsetStandsAboveTheContent) {
  Widget page = verticalStack(0);
  Widget header = label("Header");
  Widget body = verticalStack(16);
  setInsets(body, {70, 20, 10, 20});
  Widget first = button("Connect", [] {});
  addChild(body, first);
  addChild(page, header);
  addChild(page, body);
  matchParentWidth(body);
  Widget message = statusLabel(false);
  layOverTopInset(body, message, 4);
  const auto window = windowOfHeight(page);
  const QRect where = placeIn(*first, *window);
  for (int lines = 0; lines <= 5; ++lines) {
    SCOPED_TRACE(lines);
    setText(message, textOfLines(message, 360, lines));
    setHidden(message, false);
    settleLayout();
    const QRect content = placeIn(*first, *window);
    if (lines <= kLeastLines) {
      EXPECT_EQ(content, where);
    }
    const QRect over = placeIn(*message, *window);
    EXPECT_EQ(over.bottom() + 1 + 4, content.top());  // its bottom edge 4 above the content
    EXPECT_EQ(over.left(), content.left());
    EXPECT_LE(over.right(), window->width() - 20);
    EXPECT_GE(over.height(), message->heightForWidth(over.width()));
    EXPECT_TRUE(holdsLines(message, std::max(lines, 1))) << over.height();
    EXPECT_GE(over.top(), placeIn(*header, *window).bottom() + 1) << "covers the header";
  }
  setHidden(message, true);
  settleLayout();
  EXPECT_EQ(placeIn(*first, *window), where) << "the lines given back";
  // It follows the body when the page above it grows.
  setText(message, "Saved");
  setHidden(message, false);
  setText(header, "Header\nof two lines");
  settleLayout();
  EXPECT_EQ(placeIn(*message, *window).bottom() + 1 + 4, placeIn(*first, *window).top());
}

// A top inset too small for the label's least lines grows to hold them from the start: the label
// never covers what stands above the stack, and nothing moves when a message of those lines
// shows.
TEST(MessageRoom, ALabelLaidOverASmallTopInsetNeverReachesAboveIt) {
  Widget page = verticalStack(0);
  Widget header = label("Header");
  Widget body = verticalStack(16);
  setInsets(body, {10, 20, 10, 20});
  Widget first = button("Connect", [] {});
  addChild(body, first);
  addChild(page, header);
  addChild(page, body);
  matchParentWidth(body);
  Widget message = statusLabel(false);
  layOverTopInset(body, message, 4);
  const auto window = windowOfHeight(page);
  const QRect where = placeIn(*first, *window);
  for (int lines = 0; lines <= kLeastLines; ++lines) {
    SCOPED_TRACE(lines);
    setText(message, textOfLines(message, 360, lines));
    setHidden(message, false);
    settleLayout();
    EXPECT_EQ(placeIn(*first, *window), where);
    EXPECT_GE(placeIn(*message, *window).top(), placeIn(*header, *window).bottom() + 1 + 4);
    EXPECT_EQ(placeIn(*message, *window).bottom() + 1 + 4, where.top());
  }
}

}  // namespace
}  // namespace zanfo::ui
