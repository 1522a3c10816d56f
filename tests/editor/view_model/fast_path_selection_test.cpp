/*
 * Runs selection and clipboard commands on small marked texts and compares the printed result with
 * the expected one. In the marked texts "|" is the caret and "<" and ">" enclose the selection, so
 * "<bc>|" was selected forward and "|<bc>" backward. Most tests loop over a table and build a
 * fresh fixture for each row, so text and history never carry over. The clipboard read by
 * getZorvaClipboard is shared between view models, whereas getClipboardText answers for one, and
 * the paste tests depend on that difference.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editor/view_model/direct_path_state.h"
#include "tests/editor/support/cursor_text.h"
#include "tests/editor/support/view_model_fixture.h"

namespace zanfo::editor::testing {
namespace {

// The character right of the caret decides what selectWord takes: "foo| bar" gives the blank, and
// only with nothing to the right, as in "foo|", is the word on the left taken.
TEST(FastPathSelection, SelectsWordsLinesAndAll) {
  const struct {
    const char* name;
    const char* before;
    const char* command;
    const char* after;
  } cases[] = {
      {"word in camel case", "fooB|ar baz", "editor.action.selectWord", "foo<Bar>| baz"},
      {"a blank alone", "foo| bar", "editor.action.selectWord", "foo< >|bar"},
      {"word at its end", "foo|", "editor.action.selectWord", "<foo>|"},
      {"one word with underscore and digit", "foo_|bar1", "editor.action.selectWord",
       "<foo_bar1>|"},
      {"empty line", "|", "editor.action.selectWord", "<>|"},
      {"a multi-byte word ends on a character boundary", "xé|é y", "editor.action.selectWord",
       "<xéé>| y"},
      {"line with its break", "a\nb\nc|c\nd\ne", "editor.action.selectLine", "a\nb\n<cc\n>|d\ne"},
      {"last line", "a\nab|c", "editor.action.selectLine", "a\n<abc>|"},
      {"all, text ending in a break", "a|\nb\n", "editor.action.selectAll", "<a\nb\n>|"},
      {"all of the empty text", "|", "editor.action.selectAll", "<>|"},
  };
  for (const auto& c : cases) {
    ViewModelFixture fixture(c.before);
    EXPECT_TRUE(fixture.run(c.command)) << c.name;
    EXPECT_EQ(fixture.print(), c.after) << c.name;
    EXPECT_EQ(fixture.notifications, 1) << c.name;
    // The host's caret copy follows the selection.
    const CursorState& cursor = *fixture.viewModel.cursors().front();
    // The order is caret line, caret column, anchor line, anchor column: "<foo>|" gives 0, 3, 0,
    // 0. The anchor is dereferenced, so each row must expect a selection, if only the empty "<>|".
    EXPECT_EQ(fixture.viewModel.directCursor(),
              (DirectCursorState{cursor.line, cursor.column, cursor.selectionAnchor->line,
                                 cursor.selectionAnchor->column}))
        << c.name;
  }
  ViewModelFixture twice("|a\nb\nc");
  twice.run("editor.action.selectLine");
  twice.run("editor.action.selectLine");
  EXPECT_EQ(twice.print(), "a\n<b\n>|c");
}

TEST(FastPathClipboard, CopiesCutsAndPastes) {
  const struct {
    const char* name;
    const char* before;
    const char* command;
    const char* after;
    // A whole line is copied with a break even where the text has none after it, so the last line
    // "abc" gives "abc\n" and the empty text "\n".
    const char* clipboard;
  } cases[] = {
      {"copy a line", "a|bc\nd", "editor.action.copy", "a|bc\nd", "abc\n"},
      {"copy the last line", "x\na|bc", "editor.action.copy", "x\na|bc", "abc\n"},
      {"copy forward", "a<bc>|d", "editor.action.copy", "a<bc>|d", "bc"},
      {"copy backward", "a|<bc>d", "editor.action.copy", "a|<bc>d", "bc"},
      {"copy an empty selection", "a<>|b", "editor.action.copy", "a<>|b", ""},
      {"cut a selection", "a<bc>|d", "editor.action.cut", "a|d", "bc"},
      {"cut without a selection removes the line", "a|b\nc", "editor.action.cut", "|c", "ab\n"},
      {"cut of the empty text", "|", "editor.action.cut", "|", "\n"},
  };
  for (const auto& c : cases) {
    ViewModelFixture fixture(c.before);
    EXPECT_TRUE(fixture.run(c.command)) << c.name;
    EXPECT_EQ(fixture.print(), c.after) << c.name;
    EXPECT_EQ(fixture.viewModel.getClipboardText(), c.clipboard) << c.name;
    // The shared clipboard still holds the previous row's text here, so the row with an empty
    // selection also shows that copying it overwrites "bc" with "".
    EXPECT_EQ(getZorvaClipboard(), c.clipboard) << c.name;
  }
}

// Puts the text into the view model's own clipboard through its copy, leaving the text, the
// cursors and the history as they were.
void copyIntoClipboard(ViewModelFixture& fixture, const std::string& clip) {
  TextBuffer& buffer = fixture.document.buffer;
  const LiveCursorList saved = fixture.viewModel.cursors();
  // The list holds pointers to live cursors, so their values are copied too; keeping the pointers
  // alone would not preserve the positions.
  std::vector<CursorState> values;
  for (const auto& cursor : saved)
    values.push_back(*cursor);
  const std::int64_t end = buffer.getLength();
  // Appending at the end leaves every existing offset valid, and editing the buffer directly
  // records no undo step, which the callers count.
  buffer.insert(end, clip);
  const std::int64_t line = buffer.getOffsetLine(end);
  const std::int64_t column = end - buffer.getLineOffset(line);
  fixture.viewModel.cursorManager.reset(line, column);
  fixture.viewModel.cursorManager.moveToPosition(
      buffer.getLineCount() - 1, buffer.getLineLength(buffer.getLineCount() - 1), true);
  fixture.run("editor.action.copy");
  // The length is in bytes, so "é" takes out two.
  buffer.remove(end, static_cast<std::int64_t>(clip.size()));
  for (std::size_t i = 0; i < saved.size(); ++i)
    *saved[i] = values[i];
  fixture.viewModel.cursorManager.setCursors(saved);
}

TEST(FastPathClipboard, PasteInsertsTheViewModelsOwnText) {
  const struct {
    const char* name;
    const char* clip;
    const char* before;
    const char* after;
    std::int64_t steps;
  } cases[] = {
      {"lines", "x\nyz", "ab|cd", "abx\nyz|cd", 1},
      {"plain", "xy", "a\nb\nc\n1234|5", "a\nb\nc\n1234xy|5", 1},
      {"over a selection, one step", "xy", "a<bc>|d", "axy|d", 1},
      {"a multi-byte character", "é", "|a", "é|a", 1},
      {"nothing copied", "", "a|b", "a|b", 0},
  };
  for (const auto& c : cases) {
    ViewModelFixture fixture(c.before);
    copyIntoClipboard(fixture, c.clip);
    ASSERT_EQ(fixture.viewModel.getClipboardText(), c.clip) << c.name;
    EXPECT_TRUE(fixture.run("editor.action.paste")) << c.name;
    EXPECT_EQ(fixture.print(), c.after) << c.name;
    EXPECT_EQ(fixture.viewModel.fastUndoHistory().undoCount(), c.steps) << c.name;
    fixture.run("editor.action.undo");
    // One undo must restore the removed selection together with the insertion; with zero steps it
    // has nothing to do.
    EXPECT_EQ(fixture.text(), parseCursorText(c.before).text) << c.name;
  }
}

// The host hands in the system clipboard's text; without one the view model's own copy is used.
TEST(FastPathClipboard, PasteInsertsTheTextItIsGivenElseItsOwnCopy) {
  const struct {
    const char* name;
    std::optional<std::string> given;
    const char* before;
    const char* after;
  } cases[] = {
      {"a text from elsewhere", "sys", "a|b", "asys|b"},
      {"over a selection", "x\ny", "a<bc>|d", "ax\ny|d"},
      {"nothing given", std::nullopt, "a|b", "aown|b"},
      {"an empty text given", "", "a|b", "aown|b"},
  };
  for (const auto& c : cases) {
    ViewModelFixture fixture(c.before);
    copyIntoClipboard(fixture, "own");
    const std::optional<CommandArgs> args =
        c.given ? std::optional(ViewModelFixture::typed(*c.given)) : std::nullopt;
    EXPECT_TRUE(fixture.run("editor.action.paste", args)) << c.name;
    EXPECT_EQ(fixture.print(), c.after) << c.name;
    EXPECT_EQ(fixture.viewModel.fastUndoHistory().undoCount(), 1) << c.name;
    // What the system clipboard held is not this view model's copy.
    EXPECT_EQ(fixture.viewModel.getClipboardText(), "own") << c.name;
  }
}

TEST(FastPathClipboard, EachViewModelPastesWhatItCopiedLast) {
  ViewModelFixture first("<one>|");
  ViewModelFixture second("<two>|");
  first.run("editor.action.copy");
  second.run("editor.action.copy");
  EXPECT_EQ(getZorvaClipboard(), "two");
  // Drops the selection, so the paste adds to "one" instead of replacing it.
  first.viewModel.cursorManager.reset(0, 3);
  first.run("editor.action.paste");
  EXPECT_EQ(first.print(), "oneone|");
}

}  // namespace
}  // namespace zanfo::editor::testing
