/*
 * Drives buttons and text fields the way a user would and checks what their callbacks recorded.
 * Callbacks write into locals of the test they belong to, captured by reference, so a count or a
 * last text can be compared right after the press or edit. Input arrives through pressButton and
 * typeInto, or as hand-built mouse events sent straight to the widget. Callbacks that throw are
 * checked through captured stderr, because the exception must end as a log line and not reach the
 * caller. The remaining button tests cover the border and the width a title gets in a stack.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <stdexcept>

#include "support/ui_input.h"
#include "ui/buttons.h"
#include "ui/fields.h"
#include "ui/stacks.h"
#include "ui/styling.h"
#include "ui/text.h"

namespace zanfo::ui {
namespace {

using test_support::pressButton;
using test_support::typeInto;

TEST(ButtonTest, EachPressCallsTheAction) {
  int presses = 0;
  const Widget press = button("Connect", [&] { ++presses; });
  for (int i = 0; i < 3; ++i)
    pressButton(press);
  EXPECT_EQ(presses, 3);
}

TEST(ButtonTest, RealMouseClickCallsTheAction) {
  int presses = 0;
  const Widget press = button("Connect", [&] { ++presses; });
  // The size has to contain the point (10, 10) used below: a button counts a click only when the
  // release lands inside it.
  press->resize(120, 30);
  press->show();
  const QPointF inside(10, 10);
  QMouseEvent down(QEvent::MouseButtonPress, inside, press->mapToGlobal(inside), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
  // The last two button arguments differ from the press: left is the button that changed, but none
  // is still held once it is up.
  QMouseEvent up(QEvent::MouseButtonRelease, inside, press->mapToGlobal(inside), Qt::LeftButton,
                 Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(press, &down);
  QCoreApplication::sendEvent(press, &up);
  EXPECT_EQ(presses, 1);
  press->hide();
}

TEST(ButtonTest, AFailingActionEndsThatPressOnly) {
  int presses = 0;
  bool throwNext = true;
  // The count goes up before the throw, so the failed press is counted too, and the second press,
  // which succeeds, brings it to 2.
  const Widget press = button("Save", [&] {
    ++presses;
    if (throwNext) {
      throwNext = false;
      throw std::runtime_error("disk on fire");
    }
  });
  ::testing::internal::CaptureStderr();
  EXPECT_NO_THROW(pressButton(press));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("disk on fire"), std::string::npos) << log;
  // One newline means the failure was logged once, on a single line.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
  pressButton(press);
  EXPECT_EQ(presses, 2);

  // An int has no what() text to log, so only the word "failed" is looked for.
  const Widget odd = button("Odd", [] { throw 42; });
  ::testing::internal::CaptureStderr();
  EXPECT_NO_THROW(pressButton(odd));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("failed"), std::string::npos);
}

TEST(ButtonTest, BorderedUntilMadeBorderless) {
  const Widget press = button("Remove", nullptr);
  EXPECT_FALSE(qobject_cast<QPushButton*>(press.data())->isFlat());
  setBorderless(press);
  EXPECT_TRUE(qobject_cast<QPushButton*>(press.data())->isFlat());
  pressButton(press);  // no action: nothing happens
}

TEST(ButtonTest, BorderlessButtonsHugTheirTitles) {
  const Widget column = verticalStack(0);
  const std::vector<std::string> titles = {"a", "Edit", "a much longer database name"};
  std::vector<Widget> buttons;
  for (const std::string& title : titles) {
    buttons.push_back(button(title, nullptr));
    setBorderless(buttons.back());
    addChild(column, buttons.back());
  }
  const Widget bordered = button("a", nullptr);
  addChild(column, bordered);
  // Resizing and then activating the layout places the children at once, without showing the
  // window or running events.
  column->resize(600, 300);
  column->layout()->activate();

  for (std::size_t i = 0; i < titles.size(); ++i) {
    const int title =
        buttons[i]->fontMetrics().horizontalAdvance(QString::fromStdString(titles[i]));
    // The 8 is 4 on each side: a title 50 wide gives a button 58 wide, and (58 - 50) / 2 puts the
    // title 4 from the edge.
    EXPECT_EQ(buttons[i]->width(), title + 8) << titles[i];
    // Each title starts at the same place, a little room from the stack's edge.
    EXPECT_EQ(buttons[i]->x() + (buttons[i]->width() - title) / 2, 4) << titles[i];
  }
  // A bordered button keeps the push-button look's own width.
  EXPECT_GT(bordered->width(), buttons[0]->width() + 20);

  // Insets set on a borderless button are its room instead.
  setInsets(buttons[1], {8, 12, 8, 12});
  column->layout()->activate();
  // The 24 is the left and right insets, 12 each; they replace the usual 8 and are not added to
  // it.
  EXPECT_EQ(buttons[1]->width(), buttons[1]->fontMetrics().horizontalAdvance("Edit") + 24);
  column->hide();
}

TEST(FieldTest, KeepsATextOfAnyLength) {
  std::string last;
  const Widget field = textField("filter", [&](const std::string& text) { last = text; });
  std::string filter = R"({"$or":[)";
  while (filter.size() < 100000)
    filter += R"({"name":"a value that makes the filter long"},)";
  // The text is now over 100000 characters, far past QLineEdit's default limit of 32767, so a
  // field left at that limit would cut it.
  filter += R"({"k":1}]})";
  typeInto(field, filter);  // as a paste commits it
  EXPECT_EQ(last.size(), filter.size());
  EXPECT_EQ(textOf(field), filter);
  setText(field, filter + " ");
  EXPECT_EQ(textOf(field).size(), filter.size() + 1);
}

TEST(FieldTest, UserEditsCallTheActionButProgramSetTextDoesNot) {
  std::vector<std::string> seen;
  const Widget field =
      textField("localhost", [&](const std::string& text) { seen.push_back(text); });
  EXPECT_EQ(textOf(field), "");  // the placeholder is not the text
  EXPECT_EQ(qobject_cast<QLineEdit*>(field.data())->placeholderText(), "localhost");

  setText(field, "set by program");
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(textOf(field), "set by program");

  typeInto(field, "db.example");
  typeInto(field, "");
  // Clearing the field is an edit as well, so two calls are expected. The check is fatal because
  // the lines below index both entries.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "db.example");
  EXPECT_EQ(seen[1], "");
  EXPECT_EQ(textOf(field), "");
}

TEST(FieldTest, PasswordModeHidesWhatIsTyped) {
  std::string last;
  const Widget field = textField("", [&](const std::string& text) { last = text; });
  auto* edit = qobject_cast<QLineEdit*>(field.data());
  EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
  setPasswordMode(field);
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
  typeInto(field, "s3cret");
  EXPECT_EQ(last, "s3cret");
  // displayText() is what the field paints, masked in this mode, while the callback above still
  // got the real text.
  EXPECT_EQ(edit->displayText().toStdString().find("s3cret"), std::string::npos);
}

TEST(FieldTest, AFailingActionDoesNotEscape) {
  const Widget field = textField("", [](const std::string&) { throw std::logic_error("bad"); });
  ::testing::internal::CaptureStderr();
  EXPECT_NO_THROW(typeInto(field, "x"));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("bad"), std::string::npos);
  // The exception ends only the callback; the typed text stays in the field.
  EXPECT_EQ(textOf(field), "x");
}

}  // namespace
}  // namespace zanfo::ui
