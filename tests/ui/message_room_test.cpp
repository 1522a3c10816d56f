// Labels whose text comes and goes without moving what stands around them: one that keeps the
// room of its most lines, and one laid over the room above a stack's content.
#include <gtest/gtest.h>

#include <QFontMetrics>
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

using test_support::placeIn;
using test_support::settleLayout;

std::unique_ptr<QWidget> windowWith(const Widget& body) {
  auto window = createWindow("test", 400, 300);
  setWindowBody(*window, body);
  window->show();
  settleLayout();
  return window;
}

// Texts of none to five lines on a label about `width` wide.
std::vector<std::string> textsOfLines(const Widget& label, int width) {
  std::vector<std::string> texts{""};
  std::string text;
  const QFontMetrics metrics(label->font());
  for (int lines = 1; lines <= 5; ++lines) {
    while (metrics.horizontalAdvance(QString::fromStdString(text)) < (lines - 0.5) * width)
      text += " word";
    texts.push_back(text);
  }
  return texts;
}

TEST(MessageRoom, ALabelThatKeepsItsRoomMovesNothingBelowIt) {
  Widget column = verticalStack(8);
  Widget message = label("");
  setTextFit(message, TextFit::kWrapped);
  setMaximumLines(message, 3);
  keepRoomForMaximumLines(message);
  setHidden(message, true);
  Widget below = button("Save", [] {});
  addChild(column, message);
  addChild(column, below);
  matchParentWidth(message);
  const auto window = windowWith(column);
  const QRect where = placeIn(*below, *window);
  for (const std::string& text : textsOfLines(message, message->width())) {
    for (const bool hidden : {false, true}) {
      SCOPED_TRACE(text.size());
      setText(message, text);
      setHidden(message, hidden);
      settleLayout();
      EXPECT_EQ(placeIn(*below, *window), where);
    }
  }
  EXPECT_GE(message->height(), 3 * message->fontMetrics().height());
}

TEST(MessageRoom, ALabelLaidOverTheTopInsetStandsAboveTheContentAndMovesNothing) {
  Widget page = verticalStack(0);
  Widget header = label("Header");
  Widget body = verticalStack(16);
  setInsets(body, {70, 20, 10, 20});
  Widget first = button("Connect", [] {});
  addChild(body, first);
  addChild(page, header);
  addChild(page, body);
  matchParentWidth(body);
  Widget message = label("");
  setTextFit(message, TextFit::kWrapped);
  setMaximumLines(message, 3);
  setHidden(message, true);
  layOverTopInset(body, message, 4);
  const auto window = windowWith(page);
  const QRect where = placeIn(*first, *window);
  for (const std::string& text : textsOfLines(message, 360)) {
    SCOPED_TRACE(text.size());
    setText(message, text);
    setHidden(message, false);
    settleLayout();
    EXPECT_EQ(placeIn(*first, *window), where);
    const QRect over = placeIn(*message, *window);
    EXPECT_EQ(over.bottom() + 1 + 4, where.top());  // its bottom edge 4 above the content
    EXPECT_EQ(over.left(), where.left());
    EXPECT_LE(over.right(), window->width() - 20);
    EXPECT_GE(over.height(), message->heightForWidth(over.width()));
  }
  // It follows the body when the page above it grows.
  setText(header, "Header\nof two lines");
  settleLayout();
  EXPECT_EQ(placeIn(*message, *window).bottom() + 1 + 4, placeIn(*first, *window).top());
}

// A top inset too small for the label's most lines grows to hold them from the start: the label
// never covers what stands above the stack, and nothing moves when it shows or grows.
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
  Widget message = label("");
  setTextFit(message, TextFit::kWrapped);
  setMaximumLines(message, 3);
  setHidden(message, true);
  layOverTopInset(body, message, 4);
  const auto window = windowWith(page);
  const QRect where = placeIn(*first, *window);
  for (const std::string& text : textsOfLines(message, 360)) {
    SCOPED_TRACE(text.size());
    setText(message, text);
    setHidden(message, false);
    settleLayout();
    EXPECT_EQ(placeIn(*first, *window), where);
    EXPECT_GE(placeIn(*message, *window).top(), placeIn(*header, *window).bottom() + 1 + 4);
    EXPECT_EQ(placeIn(*message, *window).bottom() + 1 + 4, where.top());
  }
}

}  // namespace
}  // namespace zanfo::ui
