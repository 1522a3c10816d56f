/*
 * Builds real widgets, then checks the outcome by reading pixels from a grabbed image or by asking
 * Qt for sizes, margins and visibility. Widgets that are never shown get no layout or polish from
 * Qt's show step, so the tests force these by hand before they read anything that depends on them.
 * Tests that do show a window process pending events first; two of them then change its content
 * without dispatching events, to prove that a direct repaint call is enough.
 */
#include "ui/styling.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <cstdlib>

#include "runtime/run_loop.h"
#include "ui/buttons.h"
#include "ui/elements.h"
#include "ui/fields.h"
#include "ui/menus.h"
#include "ui/sizing.h"
#include "ui/stacks.h"
#include "ui/text.h"
#include "ui/window.h"

namespace zanfo::ui {
namespace {

// Compares channel by channel with an inclusive limit and ignores alpha. The slack absorbs
// rounding: 0.15 of 255 is 38.25, which no 8-bit channel can hold.
bool near(const QColor& actual, const QColor& expected, int tolerance = 6) {
  return std::abs(actual.red() - expected.red()) <= tolerance &&
         std::abs(actual.green() - expected.green()) <= tolerance &&
         std::abs(actual.blue() - expected.blue()) <= tolerance;
}

QColor rgb(double r, double g, double b) {
  return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
}

// The widget is not shown here, so no event would run its layout; activating it after the resize
// places the children before the grab. Labels and buttons may have no layout, hence the null
// check. Pixel positions used on the result assume a device pixel ratio of 1.
QImage render(const Widget& widget, int width, int height) {
  widget->resize(width, height);
  if (widget->layout() != nullptr) widget->layout()->activate();
  return widget->grab().toImage();
}

TEST(StylingTest, BackgroundColourFillsTheWidget) {
  const Widget card = verticalStack(4);
  setBackgroundColor(card, Color{0.2, 0.15, 0.1, 1});
  const QImage image = render(card, 100, 50);
  EXPECT_TRUE(near(image.pixelColor(50, 25), rgb(0.2, 0.15, 0.1)))
      << image.pixelColor(50, 25).name().toStdString();
}

TEST(StylingTest, GradientRunsAlongItsDirection) {
  const Color from{1, 0.624, 0.11, 1};
  const Color to{0, 0, 1, 1};
  // 1 runs left to right and 0 top to bottom, as the start and end points below show.
  for (const int direction : {1, 0}) {
    SCOPED_TRACE(direction);
    const Widget header = verticalStack(8);
    setBackgroundGradient(header, from, to, direction);
    const QImage image = render(header, 200, 200);
    const QPoint start = direction == 1 ? QPoint(0, 100) : QPoint(100, 0);
    const QPoint end = direction == 1 ? QPoint(199, 100) : QPoint(100, 199);
    // The top-left corner lies on the starting edge in both directions, so it must have the start
    // colour. A gradient that also varied across its direction would differ between here and the
    // middle of that edge.
    const QPoint across = direction == 1 ? QPoint(0, 0) : QPoint(0, 0);
    EXPECT_TRUE(near(image.pixelColor(start), rgb(1, 0.624, 0.11), 8));
    EXPECT_TRUE(near(image.pixelColor(end), rgb(0, 0, 1), 8));
    EXPECT_TRUE(near(image.pixelColor(across), rgb(1, 0.624, 0.11), 8));
  }
}

TEST(StylingTest, LaterSettingsAddToEarlierOnes) {
  const Widget outer = verticalStack(0);
  // White behind the red card makes a cut corner visible: the pixel at (0, 0) is about 16 from the
  // arc's centre at (12, 12), beyond the radius of 12.
  setBackgroundColor(outer, Color{1, 1, 1, 1});
  const Widget card = verticalStack(0);
  setBackgroundColor(card, Color{1, 0, 0, 1});
  setCornerRadius(card, 12);
  setInsets(card, Insets{14, 16, 14, 16});
  addChild(outer, card);
  matchParentWidth(card);
  setHeight(card, 60);
  const QImage image = render(outer, 120, 60);
  EXPECT_TRUE(near(image.pixelColor(60, 30), rgb(1, 0, 0)));  // colour kept
  EXPECT_FALSE(near(image.pixelColor(0, 0), rgb(1, 0, 0)));   // corner rounded off
  // Insets go top, left, bottom, right, while QMargins takes left, top, right, bottom, so 14 and
  // 16 swap places.
  EXPECT_EQ(card->layout()->contentsMargins(), QMargins(16, 14, 16, 14));
}

TEST(StylingTest, InsetsPadAStacksChildrenAndALabelsText) {
  const Widget stack = verticalStack(0);
  const Widget child = label("x");
  addChild(stack, child);
  setInsets(stack, Insets{20, 3, 20, 5});
  render(stack, 100, 100);
  // Left inset 3 gives x and top inset 20 gives y.
  EXPECT_EQ(child->pos(), QPoint(3, 20));

  const Widget padded = label("text");
  const QSize before = padded->sizeHint();
  setInsets(padded, Insets{4, 12, 6, 12});
  padded->ensurePolished();
  // Left and right add 12 + 12 = 24 to the width, top and bottom 4 + 6 = 10 to the height.
  EXPECT_EQ(padded->sizeHint(), before + QSize(24, 10));
}

TEST(StylingTest, ScrollViewShowsItsBackground) {
  const Widget scroll = scrollView();
  const Widget content = verticalStack(0);
  addChild(content, label("row"));
  addChild(scroll, content);
  setBackgroundColor(scroll, Color{0.1, 0.5, 0.2, 1});
  const std::unique_ptr<QWidget> window = createWindow("scroll", 150, 150);
  setWindowBody(*window, scroll);
  window->show();
  QCoreApplication::processEvents();
  const QImage image = window->grab().toImage();
  // This point is near the bottom right, away from the single short row, so the scroll view's own
  // colour has to show through the content.
  EXPECT_TRUE(near(image.pixelColor(140, 140), rgb(0.1, 0.5, 0.2)))
      << image.pixelColor(140, 140).name().toStdString();
  window->hide();
}

TEST(StylingTest, ButtonsTakeBackgroundRadiusInsetsAndTitleColour) {
  const Widget plain = button("+ New Connection", nullptr);
  const QSize natural = plain->sizeHint();
  const Widget styled = button("+ New Connection", nullptr);
  setTitleColor(styled, Color{1, 1, 1, 1});
  setBackgroundColor(styled, Color{1, 0.624, 0.11, 1});
  setCornerRadius(styled, 8);
  setInsets(styled, Insets{12, 20, 12, 20});
  styled->ensurePolished();
  EXPECT_GE(styled->sizeHint().width(), natural.width());
  // 24 is the top and bottom inset, 12 each, on top of one line of text.
  EXPECT_GE(styled->sizeHint().height(), 24 + plain->fontMetrics().height());
  EXPECT_EQ(styled->palette().color(QPalette::ButtonText), QColor(Qt::white));
  const QImage image = render(styled, styled->sizeHint().width(), styled->sizeHint().height());
  // x = 4 falls inside the left inset of 20, clear of the title, and half the height is clear of
  // the rounded corners.
  EXPECT_TRUE(near(image.pixelColor(4, image.height() / 2), rgb(1, 0.624, 0.11)));
}

TEST(SizingTest, FixedSizesAndImages) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::green);
  const QString path = dir.filePath("logo.png");
  ASSERT_TRUE(picture.save(path));

  const Widget logo = image(path.toStdString());
  setWidth(logo, 56);
  setHeight(logo, 56);
  // Read with no layout pass or event in between, so both setters must take effect at once.
  EXPECT_EQ(logo->size(), QSize(56, 56));
  EXPECT_FALSE(qobject_cast<QLabel*>(logo.data())->pixmap().isNull());
  EXPECT_TRUE(near(logo->grab().toImage().pixelColor(28, 28), QColor(Qt::green)));

  // A file that can't be loaded leaves an empty pixmap, yet the label still keeps the size it was
  // given.
  const Widget missing = image("logo/does-not-exist.png");
  setWidth(missing, 40);
  setHeight(missing, 40);
  EXPECT_EQ(missing->size(), QSize(40, 40));
  EXPECT_TRUE(qobject_cast<QLabel*>(missing.data())->pixmap().isNull());
}

TEST(SizingTest, DividerSpansTheStack) {
  const Widget stack = verticalStack(0);
  const Widget line = divider();
  addChild(stack, label("above"));
  addChild(stack, line);
  render(stack, 180, 100);
  EXPECT_EQ(line->width(), 180);
  EXPECT_LE(line->height(), 3);
}

TEST(WindowTest, BodyFillsTheWindowAndWaitsRepaintIt) {
  const std::unique_ptr<QWidget> window = createWindow("Zanfo", 640, 480);
  EXPECT_EQ(window->windowTitle(), "Zanfo");
  EXPECT_EQ(window->size(), QSize(640, 480));
  const Widget root = verticalStack(0);
  const Widget screen = verticalStack(0);
  const Widget status = label("");
  addChild(screen, status);
  addChild(root, screen);
  setWindowBody(*window, root);
  matchParentWidth(screen);
  window->show();
  QCoreApplication::processEvents();
  EXPECT_EQ(root->size(), QSize(640, 480));
  EXPECT_EQ(screen->height(), 480);  // the shown screen takes the window's height

  // During a wait no event is dispatched; the repaint still lays the new text out.
  setText(status, "Connecting to a server with a rather long name...");
  installWaitRepaint();
  repaintWindowsNow();
  // The label was laid out while empty, so it can only be this wide if the repaint ran the layout
  // again.
  EXPECT_GE(status->width(), status->sizeHint().width());
  runtime::resetRunLoop();
  (void)isDarkMode();
  window->hide();
}

TEST(WindowTest, ChildrenAddedToAShownStackAppearWithoutEvents) {
  const std::unique_ptr<QWidget> window = createWindow("Zanfo", 400, 300);
  const Widget list = verticalStack(10);
  setWindowBody(*window, list);
  window->show();
  QCoreApplication::processEvents();

  // As during a wait in place: no event is dispatched between the additions and the repaint.
  std::vector<Widget> rows;
  for (int i = 0; i < 3; ++i) {
    rows.push_back(label("row " + std::to_string(i)));
    addChild(list, rows.back());
  }
  const Widget hidden = label("hidden");
  // Hidden before it is added: showing the new rows must not reveal a widget that was hidden on
  // purpose.
  setHidden(hidden, true);
  addChild(list, hidden);
  repaintWindowsNow();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(rows[i]->isVisible()) << i;
    if (i > 0) {
      // Each row starts where the previous one ends plus the stack's spacing of 10, which fails if
      // the rows are visible but not yet laid out.
      EXPECT_EQ(rows[i]->y(), rows[i - 1]->y() + rows[i - 1]->height() + 10) << i;
    }
  }
  EXPECT_FALSE(hidden->isVisible());
  window->hide();
}

TEST(WindowTest, StandardMenusActOnTheFocusedField) {
  const std::unique_ptr<QWidget> window = createWindow("Zanfo", 400, 300);
  const Widget field = textField("", nullptr);
  setWindowBody(*window, field);
  installStandardMenus(*window);
  installStandardMenus(*window);  // a second call adds nothing

  const auto bars = window->findChildren<QMenuBar*>();
  ASSERT_EQ(bars.size(), 1);
  const auto menus = bars.front()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_EQ(menus.size(), 2);
  QMenu* edit = menus.at(1);
  QStringList titles;
  for (QAction* action : edit->actions())
    titles << action->text();
  // Separators would appear here as empty titles, so the comparison also fixes that there are
  // none.
  EXPECT_EQ(titles, (QStringList{"Undo", "Redo", "Cut", "Copy", "Paste", "Select All"}));

  setText(field, "mongodb://localhost");
  field->setFocus();
  // The window is never shown, so the application has no focus widget to ask; the window itself
  // still remembers which child was given the focus.
  ASSERT_EQ(window->focusWidget(), field.data());
  auto* lineEdit = qobject_cast<QLineEdit*>(field.data());
  // Starts from no selection, so the selected text below can only come from the menu action.
  lineEdit->deselect();
  // Index 5 is "Select All" in the order checked above.
  edit->actions().at(5)->trigger();
  EXPECT_EQ(lineEdit->selectedText(), "mongodb://localhost");
}

}  // namespace
}  // namespace zanfo::ui
