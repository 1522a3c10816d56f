/*
 * Checks how stacks place, hide, move and drop their children, mostly by exact geometry. Most
 * tests build a small tree, size it with layOut() and compare positions that follow from the sizes
 * box() fixed, the spacing and the insets. Those need no shown window, whereas the tests about
 * scroll views filling a window or keeping focus show a real one. Removal happens in two steps
 * that several tests rely on: a dropped child leaves the stack at once, and the widget itself is
 * deleted later, when deleteDroppedWidgets() runs.
 */
#include "ui/stacks.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <string>

#include "support/ui_input.h"
#include "ui/buttons.h"
#include "ui/elements.h"
#include "ui/sizing.h"
#include "ui/styling.h"
#include "ui/text.h"
#include "ui/window.h"

namespace zanfo::ui {
namespace {

// A label of a known size, so geometry can be checked exactly.
Widget box(const std::string& name, int width, int height) {
  Widget w = label(name);
  setWidth(w, width);
  setHeight(w, height);
  return w;
}

// A hidden widget does not lay out its children on resize alone, so the layout is activated by
// hand before any geometry is read.
void layOut(const Widget& stack, int width, int height) {
  stack->resize(width, height);
  stack->layout()->activate();
}

std::vector<std::string> textsOf(const Widget& container) {
  std::vector<std::string> texts;
  for (const Widget& child : childrenOf(container))
    texts.push_back(textOf(child));
  return texts;
}

TEST(StackTest, KeepsChildrenInOrderAndMovesAChildBetweenStacks) {
  const Widget first = verticalStack(4);
  const Widget second = horizontalStack(4);
  const Widget a = label("a");
  const Widget b = label("b");
  addChild(first, a);
  addChild(first, b);
  EXPECT_EQ(textsOf(first), (std::vector<std::string>{"a", "b"}));
  // Adding a child to a second stack takes it out of the first; it is never in both.
  addChild(second, a);
  EXPECT_EQ(textsOf(first), (std::vector<std::string>{"b"}));
  EXPECT_EQ(textsOf(second), (std::vector<std::string>{"a"}));
  addChild(first, first);  // a stack cannot hold itself
  addChild(a, b);          // nor does a label hold children
  // Only b is left: neither refused call added anything, and b was not taken out of its stack by
  // the attempt to put it in a label.
  EXPECT_EQ(childrenOf(first).size(), 1u);
}

TEST(StackTest, HiddenChildTakesNoRoomAndComesBackInPlace) {
  const Widget stack = verticalStack(10);
  const Widget a = box("a", 50, 20);
  const Widget b = box("b", 50, 20);
  const Widget c = box("c", 50, 20);
  for (const Widget& w : {a, b, c})
    addChild(stack, w);
  // Three boxes of 20 and two gaps of 10 make 80.
  EXPECT_EQ(stack->sizeHint().height(), 80);

  setHidden(b, true);
  EXPECT_TRUE(isHidden(b));
  // Drops the cached size hint so that the next one is computed anew: two boxes of 20 and one gap
  // of 10 make 50, so the hidden child's gap goes too.
  stack->layout()->invalidate();
  EXPECT_EQ(stack->sizeHint().height(), 50);
  layOut(stack, 100, 200);
  EXPECT_EQ(c->y(), 30);

  setHidden(b, false);
  EXPECT_FALSE(isHidden(b));
  stack->layout()->invalidate();
  layOut(stack, 100, 200);
  EXPECT_EQ(b->y(), 30);
  // With b back, c stands after two boxes and two gaps: 20 + 10 + 20 + 10 = 60.
  EXPECT_EQ(c->y(), 60);
}

TEST(StackTest, AChildHiddenBeforeItIsAddedStaysHidden) {
  const Widget stack = verticalStack(0);
  const Widget hidden = label("confirm");
  setHidden(hidden, true);
  addChild(stack, hidden);
  // Showing a parent shows its children except those hidden explicitly. With the stack itself
  // shown, isVisible() being false can only come from the child's own state.
  stack->show();
  EXPECT_TRUE(isHidden(hidden));
  EXPECT_FALSE(hidden->isVisible());
  stack->hide();
}

// The pressed button's action clears the list that holds the button. The button and the values its
// action captured must outlive the press, so deletion is put off until the action has returned.
TEST(StackTest, ClearingFromAnActionOfItsOwnChildIsSafe) {
  const Widget list = verticalStack(10);
  std::string seenAfterClear;
  const std::string captured = "values the action holds";
  int rebuilds = 0;
  // Declared before it is assigned so that the lambda, and the button actions made inside it, can
  // call it by reference.
  std::function<void()> rebuild;
  rebuild = [&] {
    ++rebuilds;
    removeAllChildren(list);
    addChild(list, label("header " + std::to_string(rebuilds)));
    addChild(list, button("Yes, delete", [&, captured] {
               // Rebuilding twice from inside the running action, as the explorer does.
               rebuild();
               rebuild();
               // Reads the action's own copy after two clears; had the button been deleted at
               // once, this copy would be gone with it.
               seenAfterClear = captured;
             }));
  };
  rebuild();
  // Child 0 is the header and child 1 the button. The QPointer turns null when the widget is
  // deleted, which tells hidden from destroyed below.
  const QPointer<QWidget> oldButton = childrenOf(list).at(1).data();
  test_support::pressButton(oldButton.data());

  EXPECT_EQ(seenAfterClear, captured);
  // One rebuild at the start and two inside the press make 3; the second press further down adds
  // two more, hence "header 5".
  EXPECT_EQ(textsOf(list), (std::vector<std::string>{"header 3", "Yes, delete"}));
  EXPECT_TRUE(oldButton->isHidden());  // still alive, already out of sight
  test_support::deleteDroppedWidgets();
  EXPECT_TRUE(oldButton.isNull());
  EXPECT_EQ(childrenOf(list).size(), 2u);

  // The new button works as well.
  test_support::pressButton(childrenOf(list).at(1));
  test_support::deleteDroppedWidgets();
  EXPECT_EQ(textsOf(list).front(), "header 5");
}

TEST(StackTest, GravityPacksChildrenAtTheStart) {
  const Widget stack = verticalStack(6);
  const Widget a = box("a", 40, 20);
  const Widget b = label("b");
  addChild(stack, a);
  addChild(stack, b);
  layOut(stack, 200, 500);
  EXPECT_EQ(a->y(), 0);
  // The 20 of the first box and the gap of 6; the rest of the 500 stays empty below instead of
  // stretching the children.
  EXPECT_EQ(b->y(), 26);
  EXPECT_EQ(b->height(), b->sizeHint().height());
  EXPECT_EQ(b->x(), 0);  // leading edge, not stretched
  EXPECT_EQ(b->width(), b->sizeHint().width());
}

TEST(StackTest, HuggingDecidesWhoTakesTheRoomLeft) {
  const Widget screen = verticalStack(0);
  setStackDistribution(screen, distribution::kFill);
  const Widget header = label("header");
  const Widget body = scrollView();
  // The body gets its hugging before it is placed and the header after, so both orders have to
  // work. The lowest hugging takes the spare height.
  setHugging(body, kHuggingLowest);  // set before the widget is placed
  addChild(screen, header);
  addChild(screen, body);
  setHugging(header, kHuggingHigh);
  layOut(screen, 300, 600);
  EXPECT_EQ(header->height(), header->sizeHint().height());
  EXPECT_EQ(body->y() + body->height(), 600);
}

TEST(StackTest, MatchParentWidthSpansTheStack) {
  const Widget list = verticalStack(10);
  // The insets run top, left, bottom, right, so the width left for a child is 400 - 4 - 4 = 392.
  setInsets(list, Insets{4, 4, 16, 4});
  const Widget card = verticalStack(0);
  addChild(card, label("card"));
  addChild(list, card);
  layOut(list, 400, 300);
  // Narrower than the full width at first, so the 392 below can only come from matchParentWidth().
  EXPECT_LT(card->width(), 392);
  matchParentWidth(card);
  layOut(list, 400, 300);
  EXPECT_EQ(card->x(), 4);
  EXPECT_EQ(card->width(), 392);

  const Widget unplaced = verticalStack(0);
  // The call is not remembered for a later parent, unlike setHugging(), so matchParentWidth() has
  // to come after addChild().
  matchParentWidth(unplaced);  // no parent yet: nothing to match
  addChild(list, unplaced);
  layOut(list, 400, 300);
  EXPECT_LT(unplaced->width(), 392);
}

TEST(StackTest, MatchParentHeightFillsTheSlot) {
  const Widget slot = verticalStack(0);
  setHeight(slot, 200);
  const Widget editor = label("editor view");
  addChild(slot, editor);
  matchParentWidth(editor);
  matchParentHeight(editor);
  layOut(slot, 300, 200);
  EXPECT_EQ(editor->geometry(), QRect(0, 0, 300, 200));
}

// One row of the alignment table. The expected rectangle is given whole, but only the part across
// the stack's axis is compared: x and width in a vertical stack, y and height in a horizontal one.
struct AlignmentCase {
  const char* name;
  bool vertical;
  // A negative value leaves the stack's default alignment in place; 0 is passed on like the
  // others.
  int attribute;
  QRect expected;  // of a 40x20 child in a 200x100 stack
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const AlignmentCase& c, std::ostream* os) {
  *os << c.name;
}

class AlignmentTest : public ::testing::TestWithParam<AlignmentCase> {};

TEST_P(AlignmentTest, PlacesTheChildAcrossTheAxis) {
  const AlignmentCase& c = GetParam();
  const Widget stack = c.vertical ? verticalStack(0) : horizontalStack(0);
  const Widget child = label("x");
  child->setMinimumSize(40, 20);
  // The child is held to its size along the axis and may grow across it, so the filling alignments
  // can stretch it to 200 wide or 100 high.
  child->setMaximumHeight(c.vertical ? 20 : QWIDGETSIZE_MAX);
  child->setMaximumWidth(c.vertical ? QWIDGETSIZE_MAX : 40);
  addChild(stack, child);
  if (c.attribute >= 0) setStackAlignment(stack, c.attribute);
  layOut(stack, 200, 100);
  const QRect r = child->geometry();
  if (c.vertical) {
    EXPECT_EQ(r.x(), c.expected.x());
    EXPECT_EQ(r.width(), c.expected.width());
  } else {
    EXPECT_EQ(r.y(), c.expected.y());
    EXPECT_EQ(r.height(), c.expected.height());
  }
}

// Across the axis, centring gives (200 - 40) / 2 = 80 or (100 - 20) / 2 = 40, and the far end 200
// - 40 = 160 or 100 - 20 = 80. The last argument makes each name part of a test name, so names
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    AppKitNumbers, AlignmentTest,
    ::testing::Values(AlignmentCase{"VerticalDefaultLeading", true, -1, {0, 0, 40, 20}},
                      AlignmentCase{"VerticalLeading", true, 5, {0, 0, 40, 20}},
                      AlignmentCase{"VerticalTrailing", true, 6, {160, 0, 40, 20}},
                      AlignmentCase{"VerticalCenterX", true, 9, {80, 0, 40, 20}},
                      AlignmentCase{"VerticalWidthFills", true, 7, {0, 0, 200, 20}},
                      AlignmentCase{"VerticalNotAnAttributeFills", true, 0, {0, 0, 200, 20}},
                      AlignmentCase{"HorizontalDefaultCenterY", false, -1, {0, 40, 40, 20}},
                      AlignmentCase{"HorizontalTop", false, 3, {0, 0, 40, 20}},
                      AlignmentCase{"HorizontalBottom", false, 4, {0, 80, 40, 20}},
                      AlignmentCase{"HorizontalHeightFills", false, 8, {0, 0, 40, 100}},
                      AlignmentCase{"HorizontalNotAnAttributeFills", false, 0, {0, 0, 40, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StackTest, DistributionsShareTheRow) {
  const Widget equal = horizontalStack(0);
  // Two children share 300 as 150 each, whatever the length of their texts.
  setStackDistribution(equal, distribution::kFillEqually);
  const Widget a = label("a");
  const Widget b = label("a much longer text");
  addChild(equal, a);
  addChild(equal, b);
  layOut(equal, 300, 40);
  EXPECT_EQ(a->width(), 150);
  EXPECT_EQ(b->width(), 150);

  const Widget spaced = horizontalStack(0);
  setStackDistribution(spaced, distribution::kEqualSpacing);
  const Widget left = box("l", 30, 10);
  const Widget right = box("r", 30, 10);
  addChild(spaced, left);
  addChild(spaced, right);
  layOut(spaced, 300, 40);
  EXPECT_EQ(left->x(), 0);
  // The last child ends at the row's end: 300 - 30 = 270, with all the spare room between the two.
  EXPECT_EQ(right->x(), 270);

  // The earlier distribution stays in force; packing the children at the start would put this one
  // at 30.
  setStackDistribution(spaced, 99);  // not a distribution: ignored
  layOut(spaced, 300, 40);
  EXPECT_EQ(right->x(), 270);
}

TEST(StackTest, SpacerPushesTheRestToTheEnd) {
  const Widget row = horizontalStack(8);
  const Widget cancel = box("Cancel", 50, 20);
  const Widget save = box("Save", 60, 20);
  addChild(row, cancel);
  addChild(row, spacer());
  addChild(row, save);
  layOut(row, 400, 30);
  EXPECT_EQ(cancel->x(), 0);
  // Save ends at the row's end, 400 - 60 = 340, because the spacer takes the room between.
  EXPECT_EQ(save->x(), 340);
}

TEST(StackTest, ScrollViewContentSpansItsWidth) {
  const Widget scroll = scrollView();
  const Widget content = verticalStack(0);
  addChild(content, label("row"));
  setScrollContent(scroll, content);
  // Only the content counts as a child, not the viewport or scroll bars that QScrollArea makes for
  // itself.
  EXPECT_EQ(childrenOf(scroll).size(), 1u);
  const std::unique_ptr<QWidget> window = createWindow("scroll", 320, 200);
  setWindowBody(*window, scroll);
  window->show();
  QCoreApplication::processEvents();
  EXPECT_EQ(scroll->width(), 320);
  // Compared with the viewport and not the scroll view, whose width may also hold a scroll bar.
  EXPECT_EQ(content->width(), qobject_cast<QScrollArea*>(scroll.data())->viewport()->width());
  window->hide();

  removeAllChildren(scroll);
  EXPECT_TRUE(childrenOf(scroll).empty());
  const QPointer<QWidget> old = content.data();
  test_support::deleteDroppedWidgets();
  EXPECT_TRUE(old.isNull());
}

// A list built anew under the button that was clicked: the focus the click gave the button goes
// to the scroll view around the list, which shows already, so nothing scrolls to another row.
TEST(StackTest, ClearingAListInAScrollViewLeavesTheFocusInTheViewAndScrollsNothing) {
  const Widget scroll = scrollView();
  const Widget list = verticalStack(10);
  setScrollContent(scroll, list);
  // The same thirty rows are built both times, so the scroll range is the same again and the old
  // value stays valid.
  const auto fill = [&list] {
    for (int i = 0; i < 30; ++i)
      addChild(list, button("Remove " + std::to_string(i), {}));
  };
  fill();
  const std::unique_ptr<QWidget> window = createWindow("list", 320, 200);
  setWindowBody(*window, scroll);
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QScrollBar* bar = qobject_cast<QScrollArea*>(scroll.data())->verticalScrollBar();
  bar->setValue(bar->maximum() / 2);
  const int scrolledTo = bar->value();
  ASSERT_GT(scrolledTo, 0);
  // The first row in view.
  const std::vector<Widget> rows = childrenOf(list);
  // The list is the scrolled content, so a row's y and the bar's value share one scale: the first
  // row with y at or past the value begins at or just below the view's top.
  const auto inView = std::find_if(
      rows.begin(), rows.end(), [scrolledTo](const Widget& row) { return row->y() >= scrolledTo; });
  ASSERT_NE(inView, rows.end());
  QWidget* pressed = inView->data();
  QTest::mouseClick(pressed, Qt::LeftButton);
  ASSERT_TRUE(pressed->hasFocus());

  removeAllChildren(list);
  fill();
  // Lets pending layout requests run first, since a late one could still move the bar.
  QCoreApplication::processEvents();
  EXPECT_EQ(bar->value(), scrolledTo);
  EXPECT_TRUE(scroll->hasFocus());
  window->hide();
}

TEST(StackTest, NullHandlesAreIgnored) {
  // A default-made handle is null. It is passed as parent, as child and to each setter below, and
  // must neither crash nor change the real stack.
  const Widget none;
  const Widget stack = verticalStack(0);
  addChild(none, stack);
  addChild(stack, none);
  removeAllChildren(none);
  setStackAlignment(none, 5);
  setStackDistribution(none, 0);
  setHugging(none, 1);
  setHidden(none, true);
  matchParentWidth(none);
  matchParentHeight(none);
  setWidth(none, 10);
  setHeight(none, 10);
  EXPECT_TRUE(childrenOf(none).empty());
  EXPECT_TRUE(childrenOf(stack).empty());
  // A handle with no widget counts as hidden.
  EXPECT_TRUE(isHidden(none));
}

}  // namespace
}  // namespace zanfo::ui
