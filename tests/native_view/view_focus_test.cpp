// What the view tells its host besides keys and clicks: when it takes keys (focus events, so the
// caret blinks only then) and when there is something to poll (its wake-up), so that the host
// sleeps in between.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <string>

#include "editor_fixture.h"

namespace zanfo::native_view {
namespace {

using test::NativeEditor;

class ViewFocus : public testing::Test {
 protected:
  ViewFocus() {
    auto* layout = new QVBoxLayout(&window_);
    layout->addWidget(field_);
    layout->addWidget(&editor_.widget());
    window_.resize(500, 400);
  }
  ~ViewFocus() override { editor_.widget().setParent(nullptr); }

  void show_active() {
    window_.show();
    window_.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window_, 60000));
  }

  // The focus events queued since the last call: 'F' for Focus, 'B' for Blur; other events are
  // left out.
  std::string focus_events() {
    std::string kinds;
    for (const EditorEvent& event : editor_.state().events) {
      if (event.type == static_cast<std::int32_t>(EditorEventType::Focus)) kinds += 'F';
      if (event.type == static_cast<std::int32_t>(EditorEventType::Blur)) kinds += 'B';
    }
    editor_.state().events.clear();
    return kinds;
  }

  QWidget window_;
  QLineEdit* field_ = new QLineEdit;
  NativeEditor editor_;
};

TEST_F(ViewFocus, FocusChangesAreQueuedOncePerChange) {
  show_active();
  field_->setFocus();
  EXPECT_EQ(focus_events(), "B") << "shown without the focus: no caret yet";

  editor_.widget().setFocus();
  EXPECT_EQ(focus_events(), "F");
  editor_.widget().setFocus();
  EXPECT_EQ(focus_events(), "");

  field_->setFocus();
  EXPECT_EQ(focus_events(), "B");

  editor_.widget().setFocus();
  focus_events();
  editor_.widget().hide();
  EXPECT_EQ(focus_events(), "B") << "hidden with the focus: no keys reach it";
  editor_.widget().show();
  editor_.widget().setFocus();
  EXPECT_EQ(focus_events(), "F");
}

TEST_F(ViewFocus, AClickFocusesTheViewBeforeItsMouseDown) {
  show_active();
  field_->setFocus();
  focus_events();
  QTest::mouseClick(&editor_.widget(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 20));
  ASSERT_GE(editor_.state().events.size(), 2u);
  EXPECT_EQ(editor_.state().events[0].type, static_cast<std::int32_t>(EditorEventType::Focus));
  EXPECT_EQ(editor_.state().events[1].type, static_cast<std::int32_t>(EditorEventType::MouseDown));
}

// A modal question over the window, answered as Cancel is: without a window manager (none runs
// offscreen) nothing makes the window active again when the question goes, yet its keys go to
// the view. The view asks for its window back when it holds the window's focus, so it takes keys
// with its caret again; a view that does not hold it leaves the window as it is.
TEST_F(ViewFocus, TheViewTakesTheKeysBackWhenAModalQuestionGoes) {
  const struct {
    const char* name;
    bool editorHasTheFocus;
    const char* events;
    bool windowActiveAfter;
  } cases[] = {
      {"the view had the focus", true, "BF", true},
      {"another field had it", false, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show_active();
    if (c.editorHasTheFocus) {
      editor_.widget().setFocus();
    } else {
      field_->setFocus();
    }
    focus_events();
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Zanfo"),
                    QStringLiteral("Discard the changes to this document?"),
                    QMessageBox::Discard | QMessageBox::Cancel, &window_);
    // Answered as a user does: once the question shows, active in front of the window.
    QTimer::singleShot(0, &box, [&box] {
      EXPECT_TRUE(QTest::qWaitForWindowActive(&box, 60000));
      QTimer::singleShot(0, &box, [&box] { box.button(QMessageBox::Cancel)->click(); });
    });
    EXPECT_EQ(box.exec(), QMessageBox::Cancel);
    // The event loop's turn after the question: the window active again where the view asked.
    if (c.windowActiveAfter) {
      EXPECT_TRUE(QTest::qWaitFor([this] { return window_.isActiveWindow(); }, 60000));
    } else {
      QCoreApplication::processEvents();
    }
    EXPECT_EQ(focus_events(), c.events);
    EXPECT_EQ(window_.isActiveWindow(), c.windowActiveAfter);
    EXPECT_EQ(window_.focusWidget(),
              c.editorHasTheFocus ? &editor_.widget() : static_cast<QWidget*>(field_));
  }
}

// The wake-up counts the calls it gets in its context.
void count_wake(void* context) {
  ++*static_cast<int*>(context);
}

TEST(ViewWake, TheHostIsWokenForQueuedInputANewSizeAndScrollingAlone) {
  NativeEditor editor(400, 300);
  int wakes = 0;
  kolt_editor_set_wake_handler(editor.handle(), &count_wake, &wakes);
  EditorView& state = editor.state();

  state.on_text_input("ab");
  EXPECT_EQ(wakes, 2);
  state.on_action("moveLeft:");
  EXPECT_EQ(wakes, 3);
  state.on_action("noSuchCommand:");
  EXPECT_EQ(wakes, 3) << "nothing queued";

  // A paint at the size the view has wakes nobody; one at a new size does.
  editor.paint();
  const int afterPaint = wakes;
  editor.paint();
  EXPECT_EQ(wakes, afterPaint);
  editor.widget().resize(500, 300);
  editor.paint();
  EXPECT_EQ(wakes, afterPaint + 1);

  // Scrolling by itself: the host's viewport has to follow.
  kolt_editor_set_ts_mode(editor.handle(), 1);
  for (int line = 1; line <= 100; ++line)
    kolt_editor_cache_line(editor.handle(), line, "line", "");
  kolt_editor_set_viewport(editor.handle(), 1, 20, 0, 100, 20);
  const int beforeScroll = wakes;
  state.on_scroll(0, -40);
  EXPECT_EQ(wakes, beforeScroll + 1);
  state.on_scroll(0, 40);
  state.on_scroll(0, 40);  // at the top already: nothing moved
  EXPECT_EQ(wakes, beforeScroll + 2);

  // Without a handler nobody is called.
  kolt_editor_set_wake_handler(editor.handle(), nullptr, nullptr);
  state.on_text_input("c");
  EXPECT_EQ(wakes, beforeScroll + 2);
}

}  // namespace
}  // namespace zanfo::native_view
