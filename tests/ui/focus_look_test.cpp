// Every kind of button shows the keyboard focus, drawn on real widgets in an active window, with
// the font the test picks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>

#include "support/layout_check.h"
#include "ui/buttons.h"
#include "ui/stacks.h"
#include "ui/styling.h"
#include "ui/window.h"

namespace zanfo::ui {
namespace {

constexpr Color kAccent{1, 0.624, 0.11, 1};
constexpr Color kSurface{0.227, 0.239, 0.337, 1};  // a dark card

QColor fromColor(Color c) {
  return QColor::fromRgbF(static_cast<float>(c.red), static_cast<float>(c.green),
                          static_cast<float>(c.blue));
}

bool looksLike(const QColor& actual, const QColor& expected, int tolerance = 24) {
  return std::abs(actual.red() - expected.red()) <= tolerance &&
         std::abs(actual.green() - expected.green()) <= tolerance &&
         std::abs(actual.blue() - expected.blue()) <= tolerance;
}

std::string hexOf(const QColor& color) {
  return color.name().toStdString();
}

// The colour shown at `point` of `button`, as its card draws it.
QColor shownAt(const Widget& card, const Widget& button, QPoint point) {
  return card->grab().toImage().pixelColor(button->mapTo(card.data(), point));
}

TEST(FocusLookTest, EveryKindOfButtonRingsItsFocusAndOnlyThen) {
  setFocusColor(kAccent);
  struct Case {
    const char* name;
    void (*style)(const Widget&);
    QPoint ring;  // a point on the ring, from the button's left edge at half its height
    QColor ringColor;
  };
  const Case cases[] = {
      {"bordered", [](const Widget&) {}, {1, 0}, fromColor(kAccent)},
      {"borderless", [](const Widget& b) { setBorderless(b); }, {1, 0}, fromColor(kAccent)},
      // On its own accent background the ring is drawn in the title's white, inside the edge.
      {"on a background of its own",
       [](const Widget& b) {
         setTitleColor(b, {1, 1, 1, 1});
         setBackgroundColor(b, kAccent);
         setCornerRadius(b, 8);
         setInsets(b, {12, 20, 12, 20});
       },
       {3, 0},
       QColor(Qt::white)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Widget card = verticalStack(0);
    setBackgroundColor(card, kSurface);
    setInsets(card, {10, 10, 10, 10});
    const Widget pressed = button("Remove", nullptr);
    pressed->setFont(QFont("DejaVu Sans", 12));
    c.style(pressed);
    const Widget other = button("Cancel", nullptr);
    addChild(card, pressed);
    addChild(card, other);
    const auto window = createWindow("look", 240, 120);
    setWindowBody(*window, card);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    test_support::settleLayout();
    const QPoint ring(c.ring.x(), pressed->height() / 2);

    const QPoint top(pressed->width() / 2, c.ring.x());

    other->setFocus();
    const QColor unfocused = shownAt(card, pressed, ring);
    pressed->setFocus();
    ASSERT_TRUE(pressed->hasFocus());
    const QColor focused = shownAt(card, pressed, ring);
    EXPECT_TRUE(looksLike(focused, c.ringColor))
        << hexOf(focused) << " at " << ring.x() << "," << ring.y();
    EXPECT_FALSE(looksLike(unfocused, c.ringColor, 40)) << hexOf(unfocused);
    // Along the top edge too: a ring, not a mark at one side.
    EXPECT_TRUE(looksLike(shownAt(card, pressed, top), c.ringColor))
        << hexOf(shownAt(card, pressed, top));
  }
}

// A borderless title gets a light tint of the focus colour behind it, so the focus reads at a
// glance even where the ring runs close to the title.
TEST(FocusLookTest, ABorderlessTitleIsTintedWhileFocused) {
  setFocusColor(kAccent);
  const Widget card = verticalStack(0);
  setBackgroundColor(card, kSurface);
  setInsets(card, {10, 10, 10, 10});
  const Widget pressed = button("Cancel", nullptr);
  pressed->setFont(QFont("DejaVu Sans", 12));
  setBorderless(pressed);
  const Widget other = button("Other", nullptr);
  addChild(card, pressed);
  addChild(card, other);
  const auto window = createWindow("tint", 240, 120);
  setWindowBody(*window, card);
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  test_support::settleLayout();

  // Inside the ring, above the title.
  const QPoint inside(pressed->width() / 2, 4);
  other->setFocus();
  const QColor plain = shownAt(card, pressed, inside);
  pressed->setFocus();
  const QColor tinted = shownAt(card, pressed, inside);
  EXPECT_TRUE(looksLike(plain, fromColor(kSurface), 4)) << hexOf(plain);
  EXPECT_GT(tinted.red(), plain.red() + 20) << hexOf(tinted) << " over " << hexOf(plain);
  EXPECT_FALSE(looksLike(tinted, fromColor(kAccent), 60))
      << "a tint, not a fill: " << hexOf(tinted);
}

}  // namespace
}  // namespace zanfo::ui
