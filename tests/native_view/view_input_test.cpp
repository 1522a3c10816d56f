/*
 * Sends keys, input method text, mouse, wheel and context menu events to the editor's view and
 * checks what it queues for its host. The view appends to the event list of the editor's state,
 * and the tests read and clear that list between steps, so each check sees only what came since
 * the last one. In the queued events, type 1 is a character, 2 an action, 3 a scroll, 4 a press
 * and 5 a drag. The tests at the end use no fixture: they quit the application, or use a view
 * whose state is null or already destroyed.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cstdlib>
#include <optional>
#include <vector>

#include "editor_fixture.h"
#include "native_view/src/lib/kolt_editor.h"
#include "native_view/src/view/kolt_editor_view.h"

namespace zanfo::native_view {
namespace {

using test::NativeEditor;

// The editor inside a shown, active window, so that keys reach it as a user's would (shortcut
// overrides included).
class ViewInput : public testing::Test {
 protected:
  // The order matters: the window has to be shown and active before the view can hold the keyboard
  // focus, and the queue is cleared last, so that the events of getting there do not count.
  ViewInput() {
    auto* layout = new QVBoxLayout(&window_);
    // A second control that can take the focus, placed before the editor. The Control-Tab test
    // relies on it being the first item of the layout.
    layout->addWidget(new QLineEdit);
    layout->addWidget(&editor_.widget());
    window_.resize(500, 400);
    window_.show();
    window_.activateWindow();
    // Activation arrives from the window system through the event loop, so it has to be waited
    // for.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
    editor_.widget().setFocus();
    // The focus the view was shown with and gained is the host's to know; these tests look at
    // what keys and the pointer queue.
    events().clear();
  }

  // A QWidget deletes its children when it is destroyed. Taking the editor's widget out of the
  // window first leaves its lifetime to editor_.
  ~ViewInput() override { editor_.widget().setParent(nullptr); }

  // The cast is unchecked: it relies on the editor's widget being a KoltEditorView.
  view::KoltEditorView& view() { return static_cast<view::KoltEditorView&>(editor_.widget()); }
  // This is the live queue and not a copy, so clearing it empties the editor's own list.
  std::vector<EditorEvent>& events() { return editor_.state().events; }

  // Returns the action codes queued since the last clear and empties the queue, so a second call
  // in a row gives an empty list.
  std::vector<std::int32_t> actions() {
    std::vector<std::int32_t> codes;
    for (const EditorEvent& event : events()) {
      // An event of any other type fails the test here, so callers also learn that nothing else
      // was queued.
      EXPECT_EQ(event.type, 2);
      codes.push_back(event.action);
    }
    events().clear();
    return codes;
  }

  // Sends the key through QTest, which offers it to shortcuts as a real key press would be. Tests
  // that depend on who wins a key have to use this and not type().
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&view(), key, modifiers);
  }

  // A key event as the platform sends it, with the text it carries.
  void type(const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int key = 0) {
    // Sent straight to the view, as a press without a release and without any shortcut handling,
    // so that text, key and modifiers can be combined freely.
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&view(), &event);
  }

  // Here button is the one that changed and buttons are those held once the event has happened, so
  // a release of the left button passes Qt::NoButton for the second.
  void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
             quint64 time) {
    QMouseEvent event(type, at, view().mapToGlobal(at), button, buttons, Qt::NoModifier);
    // Multiple clicks are told apart by time, so each test sets its own milliseconds instead of
    // depending on how fast it runs.
    event.setTimestamp(time);
    QApplication::sendEvent(&view(), &event);
  }

  void click(QPointF at, quint64 time) {
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, time);
    mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, time + 5);
  }

  // For a press, the action field holds the click count: 1 for a single click, 2 for a double one.
  // Like actions(), this checks the type of each event and empties the queue.
  std::vector<int> click_counts() {
    std::vector<int> counts;
    for (const EditorEvent& event : events()) {
      EXPECT_EQ(event.type, 4);
      counts.push_back(event.action);
    }
    events().clear();
    return counts;
  }

  QWidget window_;
  NativeEditor editor_;
};

TEST_F(ViewInput, KeysBecomeTheirActions) {
  // Several keys may share a code: Return, keypad Enter and Shift-Return are all 9, and
  // Control-Shift-Z and Control-Y are both 26. Shift together with a movement key has a code of
  // its own, such as 15 for Shift-Left next to 1 for Left.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::int32_t action;  // 0: nothing queued
  } cases[] = {
      {Qt::Key_Left, Qt::NoModifier, 1},
      {Qt::Key_Right, Qt::NoModifier, 2},
      {Qt::Key_Up, Qt::NoModifier, 3},
      {Qt::Key_Down, Qt::NoModifier, 4},
      {Qt::Key_Home, Qt::NoModifier, 5},
      {Qt::Key_End, Qt::NoModifier, 6},
      {Qt::Key_Home, Qt::ControlModifier, 7},
      {Qt::Key_End, Qt::ControlModifier, 8},
      {Qt::Key_Return, Qt::NoModifier, 9},
      {Qt::Key_Enter, Qt::KeypadModifier, 9},
      {Qt::Key_Return, Qt::ShiftModifier, 9},
      {Qt::Key_Backspace, Qt::NoModifier, 10},
      {Qt::Key_Delete, Qt::NoModifier, 11},
      {Qt::Key_Tab, Qt::NoModifier, 12},
      {Qt::Key_Left, Qt::ControlModifier, 13},
      {Qt::Key_Right, Qt::ControlModifier, 14},
      {Qt::Key_Left, Qt::ShiftModifier, 15},
      {Qt::Key_Right, Qt::ShiftModifier, 16},
      {Qt::Key_Up, Qt::ShiftModifier, 17},
      {Qt::Key_Down, Qt::ShiftModifier, 18},
      {Qt::Key_Home, Qt::ShiftModifier, 19},
      {Qt::Key_End, Qt::ShiftModifier, 20},
      {Qt::Key_A, Qt::ControlModifier, 21},
      {Qt::Key_X, Qt::ControlModifier, 22},
      {Qt::Key_Delete, Qt::ShiftModifier, 22},
      {Qt::Key_C, Qt::ControlModifier, 23},
      {Qt::Key_Insert, Qt::ControlModifier, 23},
      {Qt::Key_V, Qt::ControlModifier, 24},
      {Qt::Key_Insert, Qt::ShiftModifier, 24},
      {Qt::Key_Z, Qt::ControlModifier, 25},
      {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, 26},
      {Qt::Key_Y, Qt::ControlModifier, 26},
      {Qt::Key_Backspace, Qt::ControlModifier, 27},
      {Qt::Key_PageUp, Qt::NoModifier, 28},
      {Qt::Key_PageDown, Qt::NoModifier, 29},
      {Qt::Key_Backtab, Qt::ShiftModifier, 30},
      {Qt::Key_Escape, Qt::NoModifier, 31},
      {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, 32},
      {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, 33},
      {Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, 34},
      {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, 35},
      {Qt::Key_PageUp, Qt::ShiftModifier, 36},
      {Qt::Key_PageDown, Qt::ShiftModifier, 37},
      {Qt::Key_Delete, Qt::ControlModifier, 38},
      // Without a host that takes them, other keys queue nothing, and no text either.
      {Qt::Key_B, Qt::ControlModifier, 0},
      {Qt::Key_F5, Qt::NoModifier, 0},
  };
  for (const auto& c : cases) {
    press(c.key, c.modifiers);
    const auto queued = actions();
    if (c.action == 0) {
      EXPECT_TRUE(queued.empty()) << c.key << " " << c.modifiers;
    } else {
      // Comparing the whole list also catches a key that queues its action twice, or its text as
      // well.
      EXPECT_EQ(queued, (std::vector<std::int32_t>{c.action})) << c.key << " " << c.modifiers;
    }
  }
}

// A key no binding takes goes to the host as it is, when the host takes it; the rest stays the
// application's, its window shortcuts included.
TEST_F(ViewInput, OtherKeysGoToTheHostWhenItTakesThem) {
  std::vector<EditorEvent> asked;
  // The filter records each key it is asked about and takes it only when key_press_of can describe
  // it and it is not w. Refusing w leaves Control-W free for the window's Close action below.
  kolt_editor_set_key_filter(editor_.handle(), [&](const EditorEvent& key) {
    asked.push_back(key);
    const std::optional<KeyPress> press = key_press_of(key.character, key.action);
    return press && press->key != "w";
  });
  int closes = 0;
  QAction close(QStringLiteral("Close"), &window_);
  close.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  QObject::connect(&close, &QAction::triggered, [&] { ++closes; });
  window_.addAction(&close);

  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    // The flags stand for Control, Shift, Alt and Meta in that order, so Control-Shift-L is {"l",
    // true, true, false, false}. The letter stays lower case although Shift is held. No value
    // means that nothing may be queued.
    std::optional<KeyPress> queued;
  } cases[] = {
      {Qt::Key_D, ctrl, KeyPress{"d", true, false, false, false}},
      {Qt::Key_L, ctrlShift, KeyPress{"l", true, true, false, false}},
      // Control-Shift-[ arrives as "{", as a US keyboard makes it.
      {Qt::Key_BraceLeft, ctrlShift, KeyPress{"[", true, true, false, false}},
      {Qt::Key_BraceRight, ctrlShift, KeyPress{"]", true, true, false, false}},
      {Qt::Key_Up, ctrl | Qt::AltModifier, KeyPress{"ArrowUp", true, false, true, false}},
      {Qt::Key_G, ctrlShift, KeyPress{"g", true, true, false, false}},
      {Qt::Key_Left, Qt::MetaModifier, KeyPress{"ArrowLeft", false, false, false, true}},
      {Qt::Key_Backspace, Qt::AltModifier, KeyPress{"Backspace", false, false, true, false}},
      {Qt::Key_Tab, ctrl | Qt::AltModifier, KeyPress{"Tab", true, false, true, false}},
      {Qt::Key_Enter, ctrl | Qt::KeypadModifier, KeyPress{"Enter", true, false, false, false}},
      {Qt::Key_W, ctrl, std::nullopt},
      {Qt::Key_F5, Qt::NoModifier, std::nullopt},
  };
  for (const auto& c : cases) {
    QTest::keyClick(&view(), static_cast<Qt::Key>(c.key), c.modifiers);
    if (!c.queued) {
      EXPECT_TRUE(events().empty()) << c.key;
      continue;
    }
    ASSERT_EQ(events().size(), 1u) << c.key;
    const EditorEvent& queued = events().front();
    EXPECT_EQ(queued.type, static_cast<std::int32_t>(EditorEventType::Key)) << c.key;
    // The event carries the key packed into its character and action fields; key_press_of unpacks
    // them again, so this compares the readable form.
    EXPECT_EQ(key_press_of(queued.character, queued.action), c.queued) << c.key;
    // The host has to be asked about the very event that is queued afterwards, not about a variant
    // of it.
    EXPECT_EQ(asked.back(), queued) << c.key;
    events().clear();
  }
  // Exactly one: Control-W reached the action, and no other key in the table set it off.
  EXPECT_EQ(closes, 1) << "a key the host does not take stays the window's";
}

TEST_F(ViewInput, TypedTextQueuesItsCharacters) {
  QTest::keyClicks(&view(), "a{");
  // Two UTF-8 bytes but one character, so a single event with code 233 is expected.
  type(QString::fromUtf8("\xc3\xa9"));
  type(QString::fromUtf8("\xe2\x82\xac"), Qt::ControlModifier | Qt::AltModifier);  // AltGr
  // From here on the events carry text that must not be typed. Control or Meta alone makes a key a
  // command, even when its text is printable like "1" or "x"; only Control and Alt together,
  // above, still type.
  type(QStringLiteral("\x02"), Qt::ControlModifier, Qt::Key_B);
  type(QStringLiteral("1"), Qt::ControlModifier, Qt::Key_1);
  type(QStringLiteral("x"), Qt::MetaModifier, Qt::Key_X);
  type(QStringLiteral("\x1b"), Qt::NoModifier, Qt::Key_Escape);
  std::vector<std::uint32_t> characters;
  std::vector<std::int32_t> actions;
  for (const EditorEvent& event : events()) {
    if (event.type == 1) characters.push_back(event.character);
    if (event.type == 2) actions.push_back(event.action);
  }
  EXPECT_EQ(characters, (std::vector<std::uint32_t>{'a', '{', 233, 8364}));
  EXPECT_EQ(actions, (std::vector<std::int32_t>{31})) << "Escape is a key, not text";
  // The two lists together account for every queued event, so nothing of a third type slipped in.
  EXPECT_EQ(characters.size() + actions.size(), events().size());
}

TEST_F(ViewInput, InputMethodCommitsAreTyped) {
  QInputMethodEvent composing(QStringLiteral("ni"), {});
  QApplication::sendEvent(&view(), &composing);
  EXPECT_TRUE(events().empty()) << "text being composed is not typed";
  QInputMethodEvent commit;
  // Six bytes that make two characters, hence two events, one for each code point.
  commit.setCommitString(QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac"));
  QApplication::sendEvent(&view(), &commit);
  ASSERT_EQ(events().size(), 2u);
  EXPECT_EQ(events()[0].character, 0x65e5u);
  EXPECT_EQ(events()[1].character, 0x672cu);
  // Qt offers input methods only to widgets that answer true here. The question goes through
  // QWidget, where this function is public.
  EXPECT_TRUE(static_cast<QWidget&>(view()).inputMethodQuery(Qt::ImEnabled).toBool());
}

TEST_F(ViewInput, ReadOnlyDropsWhatWouldEdit) {
  kolt_editor_set_read_only(editor_.handle(), 1);
  QTest::keyClicks(&view(), "abc");
  press(Qt::Key_V, Qt::ControlModifier);
  press(Qt::Key_X, Qt::ControlModifier);
  press(Qt::Key_Z, Qt::ControlModifier);
  press(Qt::Key_Backspace);
  press(Qt::Key_Return);
  press(Qt::Key_C, Qt::ControlModifier);
  press(Qt::Key_A, Qt::ControlModifier);
  press(Qt::Key_Left);
  // Copy, Select All and Left remain, in the order they were pressed. The typed letters, Paste,
  // Cut, Undo, Backspace and Return must leave no trace in the queue.
  EXPECT_EQ(actions(), (std::vector<std::int32_t>{23, 21, 1}));
  click({30, 40}, 1000);
  EXPECT_EQ(click_counts(), (std::vector<int>{1})) << "clicks still select";
}

TEST_F(ViewInput, TabStaysInTheEditor) {
  press(Qt::Key_Tab);
  press(Qt::Key_Backtab, Qt::ShiftModifier);
  // By default Qt uses Tab and Backtab to move the focus to another widget, so the view has to
  // take both keys before that happens.
  EXPECT_TRUE(view().hasFocus());
  EXPECT_EQ(actions(), (std::vector<std::int32_t>{12, 30}));
}

// Control-Tab and Control-Shift-Tab leave the editor for the next and the previous control, in
// the window's order, and queue nothing but the loss of the focus: no indent, no text.
TEST_F(ViewInput, ControlTabMovesTheFocusOutOfTheEditor) {
  // The line edit that the fixture put first. With the button added below, the window's order is
  // line edit, editor, button, so there is a neighbour on either side.
  auto* before = static_cast<QWidget*>(window_.layout()->itemAt(0)->widget());
  auto* after = new QPushButton(QStringLiteral("After"));
  window_.layout()->addWidget(after);
  // A widget added to a window that is already visible starts out hidden, and a hidden button
  // cannot take the focus.
  after->show();
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
  const struct {
    const char* keys;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QWidget* reached;
  } cases[] = {
      {"Control-Tab", Qt::Key_Tab, ctrl, after},
      {"Control-Shift-Tab from the window system", Qt::Key_Backtab, ctrlShift, before},
      {"Control-Shift-Tab synthesised", Qt::Key_Tab, ctrlShift, before},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    // The case before left the focus elsewhere, so each one starts from the editor again. The
    // events this causes are cleared before the key is sent.
    view().setFocus();
    ASSERT_TRUE(view().hasFocus());
    events().clear();
    press(c.key, c.modifiers);
    EXPECT_EQ(QApplication::focusWidget(), c.reached);
    for (const EditorEvent& event : events()) {
      EXPECT_EQ(event.type, static_cast<std::int32_t>(EditorEventType::Blur)) << "only the blur";
    }
  }
}

TEST_F(ViewInput, TheEditorsKeysWinOverApplicationShortcuts) {
  int copies = 0;
  int others = 0;
  QAction copy(QStringLiteral("Copy"), &window_);
  // Control-C is also one of the editor's own keys, while Control-K further down is not. That
  // difference decides which action fires.
  copy.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  QObject::connect(&copy, &QAction::triggered, [&] { ++copies; });
  QAction other(QStringLiteral("Other"), &window_);
  other.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  QObject::connect(&other, &QAction::triggered, [&] { ++others; });
  window_.addAction(&copy);
  window_.addAction(&other);

  // Qt first offers a key to the focused widget as a shortcut override. If the view accepts it,
  // the key comes to the view and the window's action does not run.
  press(Qt::Key_C, Qt::ControlModifier);
  press(Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(copies, 0);
  EXPECT_EQ(others, 1) << "keys the editor does not use stay the application's";
  EXPECT_EQ(actions(), (std::vector<std::int32_t>{23}));
}

TEST_F(ViewInput, MouseDownsCountMultipleClicks) {
  // The view starts without the focus, so that the click has to bring it. The event for losing it
  // is cleared right away.
  view().clearFocus();
  events().clear();
  // The double-click time is a setting of the platform, so the times below are fractions and
  // multiples of it and not fixed numbers.
  const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  click({12, 40.5}, 1000);
  EXPECT_TRUE(view().hasFocus()) << "a click gives the editor the keys";
  ASSERT_EQ(events().size(), 2u) << "the focus it gained, then the press";
  EXPECT_EQ(events()[0].type, static_cast<std::int32_t>(EditorEventType::Focus));
  // The fields are x, y, type, character and action: a press at (12, 40.5) with click count 1. The
  // half pixel has to survive.
  EXPECT_EQ(events()[1], (EditorEvent{12, 40.5, 4, 0, 1}));
  events().clear();

  click({12, 40.5}, 1000 + interval / 4);
  click({13, 41}, 1000 + interval / 2);
  click({13, 41}, 1000 + 3 * interval);
  click({200, 41}, 1000 + 3 * interval + 10);
  // The first of these clicks comes a quarter of the interval after the one above and counts 2;
  // the next, one pixel away, counts 3. After a pause of more than two intervals the count
  // restarts at 1. The last click is only 10 ms later but 187 pixels away, so it is a new first
  // click.
  EXPECT_EQ(click_counts(), (std::vector<int>{2, 3, 1, 1}));

  // As the platform sends a double click: a press, then a double-click event at the same moment.
  mouse(QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton, 20000);
  mouse(QEvent::MouseButtonRelease, {50, 50}, Qt::LeftButton, Qt::NoButton, 20005);
  mouse(QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton, 20050);
  // It has the same timestamp as the press before it, which already counted as the second click.
  // Counting this event too would give 1, 2, 3.
  mouse(QEvent::MouseButtonDblClick, {50, 50}, Qt::LeftButton, Qt::LeftButton, 20050);
  EXPECT_EQ(click_counts(), (std::vector<int>{1, 2})) << "the double-click event adds nothing";

  // Qt's test double click comes without a press; it is taken as one.
  QTest::mouseDClick(&view(), Qt::LeftButton, {}, QPoint(60, 60));
  // Only the number of events is checked, since the test does not set the time of this click.
  EXPECT_EQ(click_counts().size(), 1u);
}

TEST_F(ViewInput, DragsQueueWhileTheButtonIsHeld) {
  mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton, 5000);
  mouse(QEvent::MouseMove, {20, 30.5}, Qt::NoButton, Qt::LeftButton, 5010);
  mouse(QEvent::MouseButtonRelease, {20, 30.5}, Qt::LeftButton, Qt::NoButton, 5020);
  // No button is held any more, so this move is not a drag.
  mouse(QEvent::MouseMove, {40, 40}, Qt::NoButton, Qt::NoButton, 5030);
  // The right button queues neither its press nor the move made while it is held.
  mouse(QEvent::MouseButtonPress, {40, 40}, Qt::RightButton, Qt::RightButton, 9000);
  mouse(QEvent::MouseMove, {50, 50}, Qt::NoButton, Qt::RightButton, 9010);
  ASSERT_EQ(events().size(), 2u);
  EXPECT_EQ(events()[0].type, 4);
  // The drag reports its own position and not where the press was; its character and action are 0.
  EXPECT_EQ(events()[1], (EditorEvent{20, 30.5, 5, 0, 0}));
}

TEST_F(ViewInput, WheelStepsScrollInPixels) {
  // In this mode the view does not scroll by itself, so every wheel step has to show up in the
  // queue.
  kolt_editor_set_ts_mode(editor_.handle(), 0);
  // Takes a step in pixels and in eighths of a degree, the two measures Qt gives. 120 is one notch
  // of an ordinary wheel, which reports no pixels.
  const auto wheel = [&](QPoint pixels, QPoint angle) {
    QWheelEvent event({10, 10}, view().mapToGlobal(QPointF(10, 10)), pixels, angle, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view(), &event);
  };
  wheel({}, {0, -120});
  wheel({0, -3}, {0, -24});
  wheel({}, {120, 0});
  ASSERT_EQ(events().size(), 3u);
  // The number of lines in a notch is a user setting, so it is read and not assumed. With 3 lines,
  // an angle of -120 becomes -30 pixels.
  const double lines = QApplication::wheelScrollLines();
  EXPECT_EQ(events()[0], (EditorEvent{0, -10 * lines, 3, 0, 0})) << "a notch of lines, 10 px each";
  // When both measures are present, the pixels win: with 3 lines, the angle of -24 would have
  // given -6 and not -3.
  EXPECT_EQ(events()[1], (EditorEvent{0, -3, 3, 0, 0})) << "touchpad pixels pass unchanged";
  EXPECT_EQ(events()[2], (EditorEvent{10 * lines, 0, 3, 0, 0}));
}

// The host scrolls sideways itself: even while the view scrolls vertically on its own, the
// sideways part of a step is queued. Shift turns the wheel sideways, as in other editors.
TEST_F(ViewInput, SidewaysWheelStepsReachTheHostAlsoWhileTheViewScrollsItself) {
  const auto wheel = [&](QPoint pixels, QPoint angle, Qt::KeyboardModifiers modifiers) {
    QWheelEvent event({10, 10}, view().mapToGlobal(QPointF(10, 10)), pixels, angle, Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view(), &event);
  };
  const double notch = 10 * QApplication::wheelScrollLines();
  // The same four steps run in both modes: with 0 the host does all the scrolling, with 1 the view
  // does the vertical part itself.
  for (const double ts_mode : {0.0, 1.0}) {
    SCOPED_TRACE(ts_mode);
    kolt_editor_set_ts_mode(editor_.handle(), ts_mode);
    events().clear();
    wheel({}, {0, -120}, Qt::ShiftModifier);
    wheel({}, {-120, 0}, Qt::NoModifier);
    wheel({-4, -6}, {-32, -48}, Qt::NoModifier);
    wheel({}, {0, 120}, Qt::NoModifier);
    // The first two entries are equal on purpose: Shift with a vertical notch and a truly sideways
    // notch must give the same event.
    std::vector<EditorEvent> expected = {{-notch, 0, 3, 0, 0}, {-notch, 0, 3, 0, 0}};
    if (ts_mode > 0) {
      // Only the sideways part of (-4, -6) is left for the host, and the purely vertical step
      // after it queues nothing.
      expected.push_back({-4, 0, 3, 0, 0});
    } else {
      expected.push_back({-4, -6, 3, 0, 0});
      expected.push_back({0, notch, 3, 0, 0});
    }
    EXPECT_EQ(events(), expected);
  }
}

TEST_F(ViewInput, TheContextMenuOffersTheEditCommands) {
  auto menu = view().context_menu();
  ASSERT_TRUE(menu);
  QStringList titles;
  for (QAction* action : menu->actions())
    titles << (action->isSeparator() ? "-" : action->text());
  EXPECT_EQ(titles, (QStringList{"Cut", "Copy", "Paste", "-", "Select All"}));
  // The separator takes index 3, so 2 is Paste and 4 is Select All, with codes 24 and 21.
  menu->actions()[2]->trigger();
  menu->actions()[4]->trigger();
  EXPECT_EQ(actions(), (std::vector<std::int32_t>{24, 21}));

  // The menu that is already open stays as it was, with all entries enabled. The change takes
  // effect when an entry is chosen: Paste queues nothing and Copy still gives 23.
  kolt_editor_set_read_only(editor_.handle(), 1);
  for (QAction* action : menu->actions())
    EXPECT_TRUE(action->isEnabled());
  menu->actions()[2]->trigger();
  menu->actions()[1]->trigger();
  EXPECT_EQ(actions(), (std::vector<std::int32_t>{23}));

  // This menu has to be gone before the event is sent, so that findChild cannot find it in place
  // of the one the event opens.
  menu.reset();
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                          view().mapToGlobal(QPoint(20, 20)));
  QApplication::sendEvent(&view(), &event);
  QMenu* shown = view().findChild<QMenu*>();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->isVisible());
  shown->close();
}

TEST_F(ViewInput, ShowsTheIBeamCursor) {
  EXPECT_EQ(view().cursor().shape(), Qt::IBeamCursor);
}

TEST_F(ViewInput, PaintingTakesOverARealNewSize) {
  EditorView& state = editor_.state();
  // Resizes the view and paints it at once into an image, without waiting for the window system.
  // The image is at least 1 by 1, since a QImage without a width or height cannot be painted on.
  const auto paint_at = [&](int width, int height) {
    view().resize(width, height);
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32);
    view().render(&image);
  };
  paint_at(800, 600);
  EXPECT_EQ(state.width, 800);
  // Half a pixel away from the real width of 800, so the next paint must leave it alone.
  state.width = 799.5;
  paint_at(800, 600);
  EXPECT_EQ(state.width, 799.5) << "no side moved by more than 1";
  // From 799.5 to 802 is 2.5, more than the tolerance of 1, so the state takes the new width.
  paint_at(802, 600);
  EXPECT_EQ(state.width, 802);
  EXPECT_EQ(state.height, 600);
  // A width of 0 differs by far more than 1, yet it must not replace the last real size.
  paint_at(0, 600);
  EXPECT_EQ(state.width, 802) << "a view not laid out yet";
}

TEST(ViewQuit, ControlQEndsTheApplicationAlsoWhenReadOnly) {
  // In this style GoogleTest starts the test program anew for the child instead of running on in a
  // forked copy, which matters for a process with threads and a window system connection.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child sends Control-Q from a timer because quitting has an effect only once the event loop
  // runs. Exit code 0 means that the loop ended normally, 2 that it ended with an error and 3 that
  // the key did not end it within a minute.
  EXPECT_EXIT(
      {
        NativeEditor editor;
        kolt_editor_set_read_only(editor.handle(), 1);
        QTimer::singleShot(
            0, [&] { QTest::keyClick(&editor.widget(), Qt::Key_Q, Qt::ControlModifier); });
        QTimer::singleShot(60000, [] { std::_Exit(3); });  // only a broken build gets here
        std::_Exit(QCoreApplication::exec() == 0 ? 0 : 2);
      },
      testing::ExitedWithCode(0), "");
}

TEST(ViewWithoutState, DoesNothingButTakeFocus) {
  QWidget window;
  // The null stands in the place of the editor state, so everything sent below has to be handled
  // without one.
  auto* view = view::create_editor_view(nullptr, 200, 100);
  // The window now owns the view and deletes it at the end of the test.
  view->setParent(&window);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClicks(view, "abc");
  QTest::keyClick(view, Qt::Key_Left);
  QTest::mouseClick(view, Qt::LeftButton);
  EXPECT_TRUE(view->hasFocus());
  // Without a state there is nothing for the edit commands to act on, so no menu is made.
  EXPECT_EQ(view->context_menu(), nullptr);
  QImage image(200, 100, QImage::Format_ARGB32);
  view->render(&image);
  // There is nothing to check after the painting and this wheel step; the test passes if they do
  // not crash.
  QWheelEvent wheel({10, 10}, {10, 10}, {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(view, &wheel);
}

TEST(ViewWithoutState, AfterDestroyTheViewIsCutOff) {
  QWidget window;
  NativeEditor editor;
  // A QPointer turns null when its object is deleted, which lets the test see the moment the
  // widget goes.
  QPointer<QWidget> view = &editor.widget();
  kolt_editor_attach_to_view(editor.handle(), &window);
  window.show();
  kolt_editor_destroy(editor.handle());
  ASSERT_FALSE(view.isNull()) << "deleted later, once back in the event loop";
  // Destroying the editor takes the widget out of the window, so the window no longer owns it and
  // will not delete it a second time.
  EXPECT_EQ(view->parentWidget(), nullptr);
  // Between the destroy call and the deferred deletion the widget still exists and can receive
  // events, but the editor behind it is gone. Neither keys nor painting may touch it.
  QTest::keyClicks(view, "abc");
  QImage image(10, 10, QImage::Format_ARGB32);
  view->render(&image);
  // No event loop runs in this test, so the pending deletion is delivered by hand, and only that
  // kind of event.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(view.isNull());
}

}  // namespace
}  // namespace zanfo::native_view
