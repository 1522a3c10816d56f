/*
 * Checks the commands that move cursors, extend selections, jump to a line and select a word, a
 * line or the whole text. Most rows run one command on marked text and compare the marks
 * afterwards. Page moves and line jumps also depend on a viewport: the fixture's one has a
 * settable page size and records what it was asked to reveal, and one test builds a real
 * ViewportManager to check the scroll position itself. Lines and columns count from zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor/core/commands/editor_commands.h"
#include "editor/core/viewport/viewport_manager.h"
#include "tests/editor/core/commands/command_table.h"

namespace zanfo::editor {
namespace {

using testing::EditorFixture;
using testing::expectCommand;

// Takes a double because the command must cope with fractions, huge values and non-finite numbers.
CommandArgs lineNumber(double line) {
  CommandArgs args;
  args.lineNumber = line;
  return args;
}

// A plain move left or right with a selection does not step: it drops the selection and goes to
// its start or its end. Selecting left at the start of the text has nowhere to go but still sets
// an anchor, which gives an empty selection. Going to the line start stops at the first non-blank
// character.
TEST(Navigation, MovesAreTheCursorManagersMoves) {
  expectCommand("editor.action.moveCursorLeft", {{"ab<cdefgh>|ij", "ab|cdefghij"}});
  expectCommand("editor.action.moveCursorRight", {{"ab<cd>|ef", "abcd|ef"}});
  expectCommand("editor.action.selectLeft", {{"|ab", "<>|ab"}});
  expectCommand("editor.action.selectRight", {{"a|bc", "a<b>|c"}});
  expectCommand("editor.action.moveCursorUp", {{"ab\nc|d", "a|b\ncd"}});
  expectCommand("editor.action.selectDown", {{"a|b\ncd", "a<b\nc>|d"}});
  expectCommand("editor.action.moveCursorWordRight", {{"|foo bar", "foo| bar"}});
  expectCommand("editor.action.selectWordLeft", {{"foo bar|", "foo |<bar>"}});
  expectCommand("editor.action.moveCursorToLineStart", {{"    ab|c", "    |abc"}});
  expectCommand("editor.action.selectToLineEnd", {{"a|bc", "a<bc>|"}});
  expectCommand("editor.action.moveCursorToDocumentStart", {{"a|b\nc|d\ne|f", "|ab\ncd\nef"}});
  expectCommand("editor.action.selectToDocumentEnd", {{"a|b\ncd", "a<b\ncd>|"}});
}

// Every move of the table, once plain and once with several cursors, which the move merges
// where they meet.
TEST(Navigation, EveryMoveWorksOnEveryCursor) {
  struct Case {
    const char* id;
    const char* input;
    const char* expected;
  };
  // A cursor that already stands at the first non-blank character goes on to column 0, as the
  // second line of the line-start row shows. Word moves stop at a line break before entering the
  // next word. In "a|b\nc|d" moving down, the lower cursor has no line to go to and stays, the
  // upper one arrives at the same place, and one cursor is left.
  for (const Case& c : std::vector<Case>{
           {"editor.action.moveCursorLeft", "a|b|c\n|d", "|a|bc|\nd"},
           {"editor.action.moveCursorLeft", "|a|b", "|ab"},
           {"editor.action.moveCursorRight", "a|b\nc|", "ab|\nc|"},
           {"editor.action.moveCursorRight", "ab|\nc", "ab\n|c"},
           {"editor.action.moveCursorUp", "ab\nc|d\nef|", "a|b\ncd|\nef"},
           {"editor.action.moveCursorDown", "a|b\ncd", "ab\nc|d"},
           {"editor.action.moveCursorDown", "a|b\nc|d", "ab\nc|d"},
           {"editor.action.selectLeft", "ab|cd|", "a|<b>c|<d>"},
           {"editor.action.selectRight", "|ab|c", "<a>|b<c>|"},
           {"editor.action.selectUp", "ab\nc|d", "a|<b\nc>d"},
           {"editor.action.selectDown", "a|b\ncd", "a<b\nc>|d"},
           {"editor.action.moveCursorWordLeft", "foo bar|", "foo |bar"},
           {"editor.action.moveCursorWordLeft", "ab\n|cd", "ab|\ncd"},
           {"editor.action.moveCursorWordRight", "|foo bar", "foo| bar"},
           {"editor.action.moveCursorWordRight", "ab|\ncd", "ab\n|cd"},
           {"editor.action.selectWordLeft", "foo bar|", "foo |<bar>"},
           {"editor.action.selectWordRight", "|foo bar", "<foo>| bar"},
           {"editor.action.moveCursorToLineStart", "  a|b\n  |cd", "  |ab\n|  cd"},
           {"editor.action.moveCursorToLineEnd", "a|bc\n|d", "abc|\nd|"},
           {"editor.action.selectToLineStart", "  ab|c", "  |<ab>c"},
           {"editor.action.selectToLineEnd", "a|bc\n|d", "a<bc>|\n<d>|"},
           {"editor.action.moveCursorToDocumentStart", "a<b\nc>|d", "|ab\ncd"},
           {"editor.action.moveCursorToDocumentEnd", "a|b\nc|d", "ab\ncd|"},
           {"editor.action.selectToDocumentStart", "ab\nc|d", "|<ab\nc>d"},
           {"editor.action.selectToDocumentEnd", "a|b\ncd", "a<b\ncd>|"},
           {"editor.action.pageUp", "a\nb\nc|", "a|\nb\nc"},
           {"editor.action.pageDown", "a|\nb\nc", "a\nb\nc|"},
           {"editor.action.selectPageUp", "a\nb\nc|", "a|<\nb\nc>"},
           {"editor.action.selectPageDown", "|a\nb\nc", "<a\nb\n>|c"},
       }) {
    SCOPED_TRACE(std::string(c.id) + " on " + c.input);
    EXPECT_EQ(testing::runCommand(c.input, c.id), c.expected);
  }
}

TEST(Navigation, PagesMoveByTheViewportsPageSize) {
  EditorFixture fixture("a|b\nc\nd\ne\nf\ng");
  fixture.viewport.linesPerPage = 2;
  fixture.editor.syncPageSize();
  fixture.run("editor.action.pageDown");
  EXPECT_EQ(fixture.print(), "ab\nc\nd|\ne\nf\ng");
  fixture.run("editor.action.selectPageDown");
  EXPECT_EQ(fixture.print(), "ab\nc\nd<\ne\nf>|\ng");
  fixture.run("editor.action.pageUp");
  EXPECT_EQ(fixture.print(), "ab\nc\nd|\ne\nf\ng");
  fixture.run("editor.action.selectPageUp");
  EXPECT_EQ(fixture.print(), "a|<b\nc\nd>\ne\nf\ng");
}

TEST(Navigation, GoToLineCountsFromZeroAndHoldsTheLineToTheText) {
  struct Case {
    double line;
    const char* expected;
    std::int64_t revealed;
  };
  for (const Case& c : std::vector<Case>{{0, "|a\nb\nc", 0},
                                         {1, "a\n|b\nc", 1},
                                         {1.7, "a\n|b\nc", 1},
                                         {2, "a\nb\n|c", 2},
                                         {3, "a\nb\n|c", 2},
                                         {1e300, "a\nb\n|c", 2},
                                         {-4, "|a\nb\nc", 0},
                                         {-std::numeric_limits<double>::max(), "|a\nb\nc", 0}}) {
    SCOPED_TRACE(c.line);
    // Starts with a selection and a second cursor, so the expected text also proves that the jump
    // leaves one bare cursor at column 0.
    EditorFixture fixture("a<\nb>|\nc|");
    EXPECT_TRUE(fixture.run("editor.action.goToLine", lineNumber(c.line)));
    EXPECT_EQ(fixture.print(), c.expected);
    EXPECT_EQ(fixture.editor.cursorManager.primary()->desiredCell, std::nullopt);
    // One request to reveal is recorded, and it names the line after it was held to the text, not
    // the one asked for.
    EXPECT_EQ(fixture.viewport.revealed,
              (std::vector<std::pair<std::int64_t, std::string>>{{c.revealed, "center"}}));
  }
}

// Covers no arguments at all, arguments without a line, and a line that is not finite. The command
// still reports true but moves no cursor and does not scroll. Infinity is ignored, whereas the
// finite 1e300 is held to the last line.
TEST(Navigation, GoToLineIgnoresAMissingOrNonFiniteLine) {
  for (const std::optional<CommandArgs>& args :
       {std::optional<CommandArgs>{}, std::optional<CommandArgs>{CommandArgs{}},
        std::optional<CommandArgs>{lineNumber(std::nan(""))},
        std::optional<CommandArgs>{lineNumber(std::numeric_limits<double>::infinity())}}) {
    EditorFixture fixture("a|\nb|");
    EXPECT_TRUE(fixture.run("editor.action.goToLine", args));
    EXPECT_EQ(fixture.print(), "a|\nb|");
    EXPECT_TRUE(fixture.viewport.revealed.empty());
  }
}

// The editor's own viewport: go to line centres the line, and pages move by what fits.
TEST(Navigation, TheEditorsViewportScrollsAndSetsThePageSize) {
  std::string text;
  for (int line = 0; line < 100; ++line)
    text += "line\n";
  EditorDocument document("lines.txt", text);
  ViewportManager viewport;
  viewport.setTotalLines(document.buffer.getLineCount());
  viewport.lineHeightCache.setBaseLineHeight(21);
  viewport.update(800, 600);
  EditorCore editor(document, viewport);
  // Called once the viewport knows its height and line height, because the number of lines that
  // fit follows from them.
  editor.syncPageSize();
  CommandRegistry registry;
  registerEditorCommands(registry);

  registry.execute("editor.action.goToLine", CommandContext{editor}, lineNumber(50));
  EXPECT_EQ(viewport.scroll.scrollTop(), 760.5);
  registry.execute("editor.action.pageDown", CommandContext{editor});
  // Compares with the viewport's own count, so the test states that both agree without fixing how
  // many lines fit.
  EXPECT_EQ(editor.cursorManager.primary()->line, 50 + viewport.getLinesPerPage());
}

// Several cursors become one selection with the cursor at its end. An empty text gives an empty
// selection, not a bare cursor.
TEST(SelectionCommands, SelectAll) {
  expectCommand("editor.action.selectAll", {
                                               {"|", "<>|"},
                                               {"a|b\nc|d", "<ab\ncd>|"},
                                               {"ab\n|", "<ab\n>|"},
                                           });
}

// The character after the cursor decides: in "a|  b" that is a space, so one space is selected and
// not the "a". At the end of a line there is none, and the word before the cursor is taken. A
// character outside words, such as "(", is selected alone. Other cursors stay as they are.
TEST(SelectionCommands, SelectWordAtThePrimaryCursor) {
  expectCommand("editor.action.selectWord", {
                                                {"foo ba|r_9 baz", "foo <bar_9>| baz"},
                                                {"foo bar|", "foo <bar>|"},
                                                {"a |b", "a <b>|"},
                                                {"a |(b", "a <(>|b"},
                                                {"a|  b", "a< >| b"},
                                                {"|", "<>|"},
                                                {"x|\nfoo ba|r", "<x>|\nfoo ba|r"},
                                            });
}

// The selection includes the line break and so ends at column 0 of the next line. The last line
// has no break and ends at its last character. An earlier selection is replaced, and other cursors
// stay.
TEST(SelectionCommands, SelectLineAtThePrimaryCursor) {
  expectCommand("editor.action.selectLine", {
                                                {"a\nb|c\nd", "a\n<bc\n>|d"},
                                                {"a\n<b>|c\nd", "a\n<bc\n>|d"},
                                                {"a\nb|c", "a\n<bc>|"},
                                                {"a\n|", "a\n<>|"},
                                                {"a|b\nc\n|d", "<ab\n>|c\n|d"},
                                            });
  EditorFixture fixture("a|\nb\nc");
  fixture.run("editor.action.selectLine");
  // After the first run the cursor stands at the start of "b", so the second run selects that line
  // and lets go of "a" instead of extending the selection.
  fixture.run("editor.action.selectLine");
  EXPECT_EQ(fixture.print(), "a\n<b\n>|c");
}

}  // namespace
}  // namespace zanfo::editor
