// Draining a view's queue into a real view model: what each event does, what is dropped, what
// counts as an edit, and that draining outside a tick is safe.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editor/zorva/editor_poll.h"
#include "tests/editor/zorva/polled_editor_fixture.h"

namespace zanfo::editor::zorva {
namespace {

using native_view::EditorEvent;
using testing::PolledTestEditor;
using testing::viewCalls;

using PollEvents = testing::PollTest;

EditorEvent mouseDown(double x, double y, int clicks) {
  return {x, y, 4, 0, clicks};
}
EditorEvent drag(double x, double y) {
  return {x, y, 5, 0, 0};
}
EditorEvent scroll(double x, double y) {
  return {x, y, 3, 0, 0};
}
EditorEvent namedKey(native_view::EditorKey key, std::int32_t modifiers = 0) {
  return {0, 0, 6, 0, native_view::key_action(key, modifiers)};
}
EditorEvent characterKey(char32_t character, std::int32_t modifiers) {
  return {0, 0, 6, static_cast<std::uint32_t>(character),
          native_view::key_action(native_view::EditorKey::None, modifiers)};
}

TEST_F(PollEvents, TheAnswerSaysWhetherAnythingWasQueuedAndWhetherItEdited) {
  struct Case {
    const char* name;
    std::vector<EditorEvent> events;
    int answer;
    const char* after;
  };
  const std::vector<Case> table = {
      {"nothing", {}, 0, "ab|c"},
      {"a click", {mouseDown(0, 0, 1)}, 1, "|abc"},
      {"a drag and a scroll", {drag(0, 0), scroll(0, 4)}, 1, "|<ab>c"},
      {"a text input of code 0", {{0, 0, 1, 0, 0}}, 1, "ab|c"},
      {"unknown event types", {{0, 0, 0, 65, 9}, {0, 0, 7, 65, 9}}, 1, "ab|c"},
      {"a typed character", {{0, 0, 1, 'x', 0}}, 2, "abx|c"},
      {"an action", {{0, 0, 2, 0, 1}}, 2, "a|bc"},
      {"an action outside the table", {{0, 0, 2, 0, 39}}, 2, "ab|c"},
      {"a key press", {namedKey(native_view::EditorKey::ArrowLeft)}, 2, "a|bc"},
      {"a key press the bindings do not know",
       {characterKey('q', native_view::KeyControl)},
       2,
       "ab|c"},
      {"a key press of no key", {{0, 0, 6, 0, 99}}, 1, "ab|c"},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    PolledTestEditor editor("ab|c");
    for (const EditorEvent& event : c.events)
      editor.queue(event);
    EXPECT_EQ(editor.poll(), c.answer);
    EXPECT_EQ(editor.print(), c.after);
    EXPECT_EQ(editor.queued(), 0u);
    // Emptied once, after everything was read; never when nothing was queued.
    EXPECT_EQ(viewCalls(*ffi, "clearEvents", editor.view.handle).size(),
              c.events.empty() ? 0u : 1u);
  }
}

TEST_F(PollEvents, TextInputTypesTheCharacterOfItsCodeAndNothingForCodesThatAreNone) {
  struct Case {
    double code;
    std::string typed;
  };
  const std::vector<Case> table = {
      {'a', "a"},
      {233, "\xC3\xA9"},
      {0x20AC, "\xE2\x82\xAC"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0, ""},
      {0xD800, ""},    // a surrogate
      {0xDFFF, ""},    // a surrogate
      {0x110000, ""},  // beyond Unicode
      {0xFFFFFFFF, ""},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.code);
    PolledTestEditor editor("|");
    editor.queueText(c.code);
    EXPECT_EQ(editor.poll(), c.typed.empty() ? 1 : 2);
    EXPECT_EQ(editor.text(), c.typed);
  }
}

TEST_F(PollEvents, AMouseDownCarriesItsClickCountAndADragExtendsTheSelection) {
  PolledTestEditor editor("|abc def\nxyz");
  const double gutter = editor.viewModel.gutterWidth();
  struct Case {
    EditorEvent event;
    const char* after;
  };
  const std::vector<Case> table = {
      {mouseDown(gutter + 8 * 5, 2, 0), "abc d|ef\nxyz"},    // action 0 counts as one click
      {mouseDown(gutter + 8 * 5, 2, 2), "abc <def>|\nxyz"},  // a double click selects the word
      {mouseDown(gutter + 8, 25, 3), "abc def\n<xyz>|"},     // a triple click the line
      {mouseDown(gutter + 8 * 2, 2, 1), "ab|c def\nxyz"},    // one click places the cursor
      {drag(gutter + 8 * 2, 25), "ab<c def\nxy>|z"},         // a drag selects up to the pointer
      {mouseDown(gutter + 8 * 2, 2, 7), "ab|c def\nxyz"},    // a count the view model lacks
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.after);
    editor.queue(c.event);
    EXPECT_EQ(editor.poll(), 1);
    EXPECT_EQ(editor.print(), c.after);
  }
}

TEST_F(PollEvents, AScrollEventMovesTheViewByTheNegatedAmount) {
  std::string text = "|";
  for (int i = 0; i < 100; ++i)
    text += "line\n";
  PolledTestEditor editor(text);
  editor.queue(scroll(0, -63));
  EXPECT_EQ(editor.poll(), 1);
  EXPECT_EQ(editor.viewModel.viewport.scroll.scrollTop(), 63);
}

// Every action code in a read-only editor: moving and selecting still runs and counts as an
// edit; changing the text is dropped, as is every text input.
TEST_F(PollEvents, AReadOnlyEditorDropsTextInputAndTheEditingActions) {
  const std::vector<int> dropped = {9, 10, 11, 12, 22, 24, 25, 26, 27, 30, 38};
  for (int code = 1; code <= 38; ++code) {
    SCOPED_TRACE(code);
    PolledTestEditor editor("abc\nd|ef\nghi");
    editor.component->setReadOnly(true);
    editor.queueText('x');
    editor.queueAction(code);
    const bool isDropped = std::find(dropped.begin(), dropped.end(), code) != dropped.end();
    EXPECT_EQ(editor.poll(), isDropped ? 1 : 2);
    EXPECT_EQ(editor.text(), "abc\ndef\nghi");
    EXPECT_EQ(editor.queued(), 0u);
  }
  // The same editing action runs once the editor is writable again.
  PolledTestEditor editor("abc\nd|ef\nghi");
  editor.component->setReadOnly(true);
  editor.queueAction(10);
  editor.poll();
  editor.component->setReadOnly(false);
  editor.queueAction(10);
  EXPECT_EQ(editor.poll(), 2);
  EXPECT_EQ(editor.print(), "abc\n|ef\nghi");
}

// Key presses no action stands for: those bound to edits are dropped, the others run.
TEST_F(PollEvents, AReadOnlyEditorDropsTheKeysBoundToEdits) {
  using native_view::EditorKey;
  const struct {
    const char* name;
    EditorEvent key;
    int answer;
    const char* after;
  } cases[] = {
      {"outdent", namedKey(EditorKey::Tab, native_view::KeyShift), 1, "  |abc\n  def"},
      {"indent", namedKey(EditorKey::Tab, native_view::KeyControl), 1, "  |abc\n  def"},
      {"cut", characterKey('x', native_view::KeyControl | native_view::KeyShift), 1,
       "  |abc\n  def"},
      {"a key that types itself", characterKey('q', native_view::KeyAlt), 1, "  |abc\n  def"},
      {"add the cursor below",
       namedKey(EditorKey::ArrowDown, native_view::KeyControl | native_view::KeyAlt), 2,
       "  |abc\n  |def"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PolledTestEditor editor("  |abc\n  def");
    editor.component->setReadOnly(true);
    editor.queue(c.key);
    EXPECT_EQ(editor.poll(), c.answer);
    EXPECT_EQ(editor.print(), c.after);
  }
}

TEST_F(PollEvents, ActionsActOnTheViewModel) {
  struct Case {
    int code;
    const char* before;
    const char* after;
  };
  const std::vector<Case> table = {
      {7, "abc\nd|ef", "|abc\ndef"}, {8, "a|bc\ndef", "abc\ndef|"}, {9, "ab|c", "ab\n|c"},
      {15, "ab|c", "a|<b>c"},        {21, "ab|c\nd", "<abc\nd>|"},  {27, "one two|", "one |"},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.code);
    PolledTestEditor editor(c.before);
    editor.queueAction(c.code);
    EXPECT_EQ(editor.poll(), 2);
    EXPECT_EQ(editor.print(), c.after);
  }
}

TEST_F(PollEvents, CutAndCopyPutTheirTextOnTheSystemClipboardAndPasteTakesItFromThere) {
  PolledTestEditor editor("x <abc>| y");
  editor.queueAction(23);  // copy
  editor.queueAction(22);  // cut
  editor.queueAction(2);   // move right
  editor.queueAction(24);  // paste
  EXPECT_EQ(editor.poll(), 2);
  EXPECT_EQ(editor.print(), "x  abc|y");
  const std::string copied = "copyToClipboard(1, \"abc\")";
  EXPECT_EQ(viewCalls(*ffi, "copyToClipboard", editor.view.handle),
            (std::vector<std::string>{copied, copied}));
  EXPECT_EQ(viewCalls(*ffi, "clipboardText", editor.view.handle).size(), 1u);
  // Copied in another program: the next paste brings it in.
  ffi->clipboard = "{}";
  editor.queueAction(24);
  editor.poll();
  EXPECT_EQ(editor.print(), "x  abc{}|y");
}

// The editor's text is read for saving right after draining the queue: every key already typed
// is in it, and the next tick still shows it although the drain left nothing to do there.
TEST_F(PollEvents, DrainingOutsideATickKeepsTheKeysAndTheirFrame) {
  PolledTestEditor editor("{|}");
  editor.flushEvents();
  // The application listens to changes in place of the coordinator.
  int changes = 0;
  editor.viewModel.onChange([&] { ++changes; });
  editor.queueText('1');
  editor.queueText('2');
  EXPECT_EQ(editor.component->content(), "{12}");
  EXPECT_EQ(changes, 2);

  ffi->reset();
  editor.flushEvents();
  EXPECT_EQ(viewCalls(*ffi, "beginFrame", editor.view.handle).size(), 1u);
  const auto lines = viewCalls(*ffi, "cacheLine", editor.view.handle);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("cacheLine(1, 1, \"{12}\"")) << lines[0];
}

// A change listener that reads the text for saving while the queue is being drained drains it
// again from inside: each key is still typed once.
TEST_F(PollEvents, ANestedDrainFromAChangeListenerTypesEachKeyOnce) {
  PolledTestEditor editor("|");
  std::vector<std::string> seen;
  editor.viewModel.onChange([&] {
    editor.poll();
    seen.push_back(editor.text());
  });
  for (const char c : std::string("abc"))
    editor.queueText(c);
  EXPECT_EQ(editor.poll(), 2);
  EXPECT_EQ(editor.text(), "abc");
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "ab", "abc"}));
}

// The touch platform's tap, with a character width of 8.5 and the touch gutter of 52: the
// nearest character boundary, a half going to the even neighbour, within the line.
TEST_F(PollEvents, ATapOnTheTouchPlatformLandsOnTheNearestCharacterOfItsRow) {
  editorModuleState().isIOSPlatform = 1;
  struct Case {
    double x, y;
    const char* after;
  };
  const std::vector<Case> table = {
      {73.25, 10, "ab|cdef\nxy\n\xC3\xA9\xC3\xA9z\nlast"},  // 2.5 rounds to 2
      {81.75, 10, "abcd|ef\nxy\n\xC3\xA9\xC3\xA9z\nlast"},  // 3.5 rounds to 4
      {200, 10, "abcdef|\nxy\n\xC3\xA9\xC3\xA9z\nlast"},    // beyond the line: its end
      {10, 10, "|abcdef\nxy\n\xC3\xA9\xC3\xA9z\nlast"},     // in the gutter: its start
      {200, 20, "abcdef\nxy|\n\xC3\xA9\xC3\xA9z\nlast"},    // 20 px down is the second row
      {69, 40, "abcdef\nxy\n\xC3\xA9\xC3\xA9|z\nlast"},     // two characters of two bytes
      {52, 1000, "abcdef\nxy\n\xC3\xA9\xC3\xA9z\n|last"},   // below the text: the last line
  };
  PolledTestEditor tall("|abcdef\nxy\n\xC3\xA9\xC3\xA9z\nlast", 13);  // lines of 19.5 px
  editorModuleState().moduleCharWidth = 8.5;
  for (const Case& c : table) {
    SCOPED_TRACE(c.after);
    tall.queue(mouseDown(c.x, c.y, 2));
    EXPECT_EQ(tall.poll(), 1);
    EXPECT_EQ(tall.print(), c.after);
    const DirectCursorState cursor = getZorvaCursorState(tall.viewModel);
    EXPECT_EQ(cursor.anchorLine, cursor.line);
    EXPECT_EQ(cursor.anchorCol, cursor.col);
  }
  // Folded lines take no row: the third row shows the line after the fold.
  tall.viewModel.viewport.setHiddenLines({1});
  tall.queue(mouseDown(52, 40, 1));
  tall.poll();
  EXPECT_EQ(tall.print(), "abcdef\nxy\n\xC3\xA9\xC3\xA9z\n|last");
}

TEST_F(PollEvents, TheTouchPlatformKeepsTheTextItShowsAfterAnEdit) {
  PolledTestEditor editor("ab|");
  editor.queueText('c');
  editor.poll();
  EXPECT_EQ(editorModuleState().lastDocumentText, "");  // nothing reads it here
  editorModuleState().isIOSPlatform = 1;
  editor.queueText('d');
  editor.poll();
  EXPECT_EQ(editorModuleState().lastDocumentText, "abcd");
}

}  // namespace
}  // namespace zanfo::editor::zorva
