// Every key the view model binds reaches it from the real view, offscreen, through the real
// component: each key press as the platform delivers it on Linux, Control standing for "mod".
// A key neither the view nor the view model knows stays the window's.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/zorva/native_editor_ffi.h"
#include "editor/zorva/widget.h"
#include "tests/editor/support/cursor_text.h"
#include "tests/editor/zorva/editor_host_fixture.h"

namespace zanfo::editor::zorva {
namespace {

using editor::testing::parseCursorText;
using editor::testing::printCursorText;

struct KeyPress {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;

class EditorKeys : public testing::EditorHost {
 protected:
  EditorKeys() { resetZorvaEditorComponent(std::make_shared<NativeEditorFFI>(), timers); }

  // A widget as the document editor makes it, holding the marked text and its cursors.
  std::unique_ptr<KoltCodeEditorWidget> open(std::string_view marked) {
    editor::testing::CursorText parsed = parseCursorText(marked);
    auto widget =
        std::make_unique<KoltCodeEditorWidget>(600, 400, jsonDocumentOptions(parsed.text));
    viewModelOf(*widget).cursorManager.setCursors(std::move(parsed.cursors));
    tick();
    return widget;
  }
  static EditorViewModel& viewModelOf(KoltCodeEditorWidget& widget) {
    return widget.editor().viewModel();
  }
  // The text with its cursors, once every key already delivered has run.
  static std::string print(KoltCodeEditorWidget& widget) {
    widget.content();
    const EditorViewModel& viewModel = viewModelOf(widget);
    return printCursorText(viewModel.document.buffer, viewModel.cursors());
  }
};

TEST_F(EditorKeys, EveryBoundKeyReachesTheViewModel) {
  const std::string json = "{\n  \"a\": 1\n}";
  const struct {
    const char* name;
    const char* before;
    std::vector<KeyPress> keys;
    const char* after;
    std::function<bool(EditorViewModel&)> holds;
  } cases[] = {
      {"Shift-Tab outdents", "    a|b", {{Qt::Key_Backtab, kShift}}, "  a|b", {}},
      {"Control-Shift-Left selects the word before",
       "one two|",
       {{Qt::Key_Left, kCtrlShift}},
       "one |<two>",
       {}},
      {"Control-Shift-Right selects the word after",
       "|one two",
       {{Qt::Key_Right, kCtrlShift}},
       "<one>| two",
       {}},
      {"Shift-PageUp selects a page up", "a\nb\nc|", {{Qt::Key_PageUp, kShift}}, "a|<\nb\nc>", {}},
      {"Shift-PageDown selects a page down",
       "|a\nb\nc",
       {{Qt::Key_PageDown, kShift}},
       "<a\nb\n>|c",
       {}},
      {"Control-Shift-Home selects to the start",
       "a\nb|c",
       {{Qt::Key_Home, kCtrlShift}},
       "|<a\nb>c",
       {}},
      {"Control-Shift-End selects to the end",
       "a|b\nc",
       {{Qt::Key_End, kCtrlShift}},
       "a<b\nc>|",
       {}},
      {"Control-Delete deletes the word after", "|one two", {{Qt::Key_Delete, kCtrl}}, "| two", {}},
      {"Control-D adds the next occurrence",
       "|ab ab",
       {{Qt::Key_D, kCtrl}, {Qt::Key_D, kCtrl}},
       "<ab>| <ab>|",
       {}},
      {"Control-Shift-L selects every occurrence",
       "a|b ab",
       {{Qt::Key_L, kCtrlShift}},
       "<ab>| <ab>|",
       {}},
      {"Control-Alt-Up adds a cursor above", "ab\nc|d", {{Qt::Key_Up, kCtrlAlt}}, "a|b\nc|d", {}},
      {"Control-Alt-Down adds a cursor below",
       "a|b\ncd",
       {{Qt::Key_Down, kCtrlAlt}},
       "a|b\nc|d",
       {}},
      {"Control-F opens the find widget",
       "a|b",
       {{Qt::Key_F, kCtrl}},
       "a|b",
       [](EditorViewModel& vm) { return vm.findWidget.state().isOpen; }},
      {"Escape closes it",
       "a|b",
       {{Qt::Key_F, kCtrl}, {Qt::Key_Escape}},
       "a|b",
       [](EditorViewModel& vm) { return !vm.findWidget.state().isOpen; }},
      // Control-Shift-[ arrives as "{", as a US keyboard makes it.
      {"Control-Shift-[ folds",
       "{|\n  \"a\": 1\n}",
       {{Qt::Key_BraceLeft, kCtrlShift}},
       "{|\n  \"a\": 1\n}",
       [](EditorViewModel& vm) { return vm.foldState.getHiddenLines().size() == 1; }},
      {"Control-Shift-] unfolds",
       "{|\n  \"a\": 1\n}",
       {{Qt::Key_BraceLeft, kCtrlShift}, {Qt::Key_BraceRight, kCtrlShift}},
       "{|\n  \"a\": 1\n}",
       [](EditorViewModel& vm) { return vm.foldState.getHiddenLines().empty(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto widget = open(c.before);
    for (const KeyPress& press : c.keys)
      QTest::keyClick(widget->widget(), press.key, press.modifiers);
    EXPECT_EQ(print(*widget), c.after);
    if (c.holds) {
      EXPECT_TRUE(c.holds(viewModelOf(*widget)));
    }
    widget->dispose();
  }
}

// Three carets made with Control-Alt-Down, Control-D or Control-Shift-L: what is typed, Enter,
// Backspace, Delete, Tab and Control-V go in at every caret, and Control-Z takes a key back at
// all of them with the carets and selections, Control-Shift-Z puts it back; Control-C and
// Control-X take every caret's word, through the system clipboard, and Control-V gives each caret
// its own, and without a selection they take every caret's line whole; Escape leaves the first
// caret, then drops its selection.
TEST_F(EditorKeys, KeysTypedWithSeveralCaretsGoInAtEveryCaret) {
  const struct {
    const char* name;
    const char* before;
    std::vector<KeyPress> keys;
    // Typed after the keys, one key press a character.
    const char* typed;
    const char* after;
  } cases[] = {
      {"typing after Control-Alt-Down",
       "a|b\ncd\nef",
       {{Qt::Key_Down, kCtrlAlt}, {Qt::Key_Down, kCtrlAlt}},
       "WV",
       "aWV|b\ncWV|d\neWV|f"},
      {"typing over Control-D's selections",
       "|ab ab ab",
       {{Qt::Key_D, kCtrl}, {Qt::Key_D, kCtrl}, {Qt::Key_D, kCtrl}},
       "x",
       "x| x| x|"},
      {"Enter after Control-Shift-L",
       "  |ab\n  ab",
       {{Qt::Key_L, kCtrlShift}, {Qt::Key_Right}, {Qt::Key_Return}},
       "",
       "  ab\n  |\n  ab\n  |"},
      {"Backspace, Delete and Tab",
       "a|bc\nd|ef",
       {{Qt::Key_Backspace}, {Qt::Key_Delete}, {Qt::Key_Tab}},
       "",
       "  |c\n  |f"},
      {"Control-Z takes the last key back at every caret",
       "a|b\nc|d",
       {{Qt::Key_Return}, {Qt::Key_Z, kCtrl}},
       "",
       "a|b\nc|d"},
      {"Control-Z brings the selections back",
       "|ab ab",
       {{Qt::Key_D, kCtrl}, {Qt::Key_D, kCtrl}, {Qt::Key_Delete}, {Qt::Key_Z, kCtrl}},
       "",
       "<ab>| <ab>|"},
      {"Control-Shift-Z deletes them again",
       "|ab ab",
       {{Qt::Key_D, kCtrl},
        {Qt::Key_D, kCtrl},
        {Qt::Key_Delete},
        {Qt::Key_Z, kCtrl},
        {Qt::Key_Z, kCtrlShift}},
       "",
       "| |"},
      {"Control-C then Control-V at every caret",
       "|one\ntwo",
       {{Qt::Key_Down, kCtrlAlt},
        {Qt::Key_Right, kCtrlShift},
        {Qt::Key_C, kCtrl},
        {Qt::Key_End},
        {Qt::Key_V, kCtrl}},
       "",
       "oneone|\ntwotwo|"},
      {"Control-X then Control-V at every caret",
       "|one\ntwo",
       {{Qt::Key_Down, kCtrlAlt},
        {Qt::Key_Right, kCtrlShift},
        {Qt::Key_X, kCtrl},
        {Qt::Key_V, kCtrl}},
       "",
       "one|\ntwo|"},
      {"Control-C at two carets without a selection, pasted at one",
       "|ab\ncd",
       {{Qt::Key_Down, kCtrlAlt}, {Qt::Key_C, kCtrl}, {Qt::Key_Escape}, {Qt::Key_V, kCtrl}},
       "",
       "ab\ncd\n|ab\ncd"},
      {"Escape twice", "<ab>| <ab>|", {{Qt::Key_Escape}, {Qt::Key_Escape}}, "", "ab| ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto widget = open(c.before);
    for (const KeyPress& press : c.keys)
      QTest::keyClick(widget->widget(), press.key, press.modifiers);
    QTest::keyClicks(widget->widget(), QString::fromUtf8(c.typed));
    EXPECT_EQ(print(*widget), c.after);
    widget->dispose();
  }
}

// With the find state open, each Escape takes one thing away: the find state, then the extra
// carets, then the selection.
TEST_F(EditorKeys, EachEscapeTakesOneThingAway) {
  auto widget = open("<ab>| <ab>|");
  EditorViewModel& viewModel = viewModelOf(*widget);
  QTest::keyClick(widget->widget(), Qt::Key_F, kCtrl);
  EXPECT_EQ(print(*widget), "<ab>| <ab>|");
  ASSERT_TRUE(viewModel.findWidget.state().isOpen);
  // The text and carets after each press.
  for (const char* after : {"<ab>| <ab>|", "<ab>| ab", "ab| ab"}) {
    QTest::keyClick(widget->widget(), Qt::Key_Escape);
    EXPECT_EQ(print(*widget), after);
    EXPECT_FALSE(viewModel.findWidget.state().isOpen);
  }
  widget->dispose();
}

// Control-G steps to the next match of the find widget's query, Control-Shift-G back.
TEST_F(EditorKeys, ControlGStepsThroughTheMatches) {
  auto widget = open("|ab ab ab");
  EditorViewModel& viewModel = viewModelOf(*widget);
  QTest::keyClick(widget->widget(), Qt::Key_F, kCtrl);
  widget->content();
  viewModel.findWidget.setQuery(viewModel.document.buffer, "ab");
  const std::int64_t first = viewModel.findWidget.state().currentMatch;
  QTest::keyClick(widget->widget(), Qt::Key_G, kCtrl);
  widget->content();
  EXPECT_EQ(viewModel.findWidget.state().currentMatch, first + 1);
  QTest::keyClick(widget->widget(), Qt::Key_G, kCtrlShift);
  widget->content();
  EXPECT_EQ(viewModel.findWidget.state().currentMatch, first);
}

// In a window, keys that neither the view nor the view model binds reach the window's
// shortcuts; the ones they bind do not.
TEST_F(EditorKeys, AKeyNeitherKnowsStaysTheWindows) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto widget = open("|ab ab");
  layout->addWidget(widget->widget());
  int closes = 0;
  int finds = 0;
  QAction close(QStringLiteral("Close"), &window);
  close.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  QObject::connect(&close, &QAction::triggered, [&] { ++closes; });
  QAction find(QStringLiteral("Find"), &window);
  find.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  QObject::connect(&find, &QAction::triggered, [&] { ++finds; });
  window.addAction(&close);
  window.addAction(&find);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  widget->widget()->setFocus();

  QTest::keyClick(widget->widget(), Qt::Key_W, kCtrl);
  QTest::keyClick(widget->widget(), Qt::Key_D, kCtrl);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(finds, 0);
  EXPECT_EQ(print(*widget), "<ab>| <ab>|");
  widget->widget()->setParent(nullptr);
}

}  // namespace
}  // namespace zanfo::editor::zorva
