// Cursors left where no cursor operation puts them (past their line's end, below the last line,
// inside a character), as when the text changed behind their back: every command reads them
// held to the text, at the nearest place, and never reaches into other lines.
#include <gtest/gtest.h>

#include "editor/core/commands/clipboard.h"
#include "tests/editor/core/commands/command_table.h"

namespace zanfo::editor {
namespace {

using testing::EditorFixture;

struct StaleCase {
  const char* input;
  // The cursor of this index in the list is moved to (line, column) before the command.
  std::size_t cursor;
  std::int64_t line;
  std::int64_t column;
  const char* id;
  const char* expected;
  // The clipboard after the command; the clipboard before is "1\n2".
  const char* clipboard;
};

TEST(StaleCursors, EveryCommandReadsThemHeldToTheText) {
  for (const StaleCase& c : std::vector<StaleCase>{
           {"ab|\ncd", 0, 0, 9, "editor.action.deleteLeft", "a|\ncd", "1\n2"},
           {"ab|\ncd", 0, 0, 9, "editor.action.deleteRight", "ab|cd", "1\n2"},
           {"ab\ncd|", 0, 9, 0, "editor.action.deleteRight", "ab\n|d", "1\n2"},
           {"a\xC3\xA9|", 0, 0, 2, "editor.action.deleteLeft", "|\xC3\xA9", "1\n2"},
           {"a\xC3\xA9|", 0, 0, 2, "editor.action.deleteRight", "a|", "1\n2"},
           {"ab|\ncd", 0, 0, 9, "editor.action.indent", "ab  |\ncd", "1\n2"},
           {"ab|\n  cd", 0, 7, 0, "editor.action.outdent", "ab\n|cd", "1\n2"},
           {"ab|\ncd", 0, 0, 9, "editor.action.insertLineAfter", "ab\n|\ncd", "1\n2"},
           {"ab\ncd|", 0, 9, 0, "editor.action.cut", "ab\n|", "cd\n"},
           {"ab|\ncd", 0, 0, 9, "editor.action.cut", "|cd", "ab\n"},
           {"ab\nfoo|", 0, 5, 1, "editor.action.selectWord", "ab\n<foo>|", "1\n2"},
           {"ab\nfoo|", 0, 5, 1, "editor.action.selectLine", "ab\n<foo>|", "1\n2"},
           {"|ab\n|cd", 1, 1, 9, "editor.action.paste", "1|ab\ncd2|", "1\n2"},
           {"|ab\n|cd", 1, 8, 0, "editor.action.paste", "1|ab\n2|cd", "1\n2"},
       }) {
    SCOPED_TRACE(::testing::Message() << c.input << " with cursor " << c.cursor << " at (" << c.line
                                      << "," << c.column << ") " << c.id);
    setClipboard("1\n2");
    EditorFixture fixture(c.input);
    CursorState& stale = *fixture.editor.cursorManager.cursors()[c.cursor];
    stale.line = c.line;
    stale.column = c.column;
    fixture.run(c.id);
    EXPECT_EQ(fixture.print(), c.expected);
    EXPECT_EQ(getClipboard(), c.clipboard);
  }
}

// Copy takes what cut of the same cursor removes, also from a stale cursor.
TEST(StaleCursors, CopyTakesWhatCutWouldRemove) {
  struct Case {
    const char* input;
    TextPosition position;
    std::optional<TextPosition> anchor;
    const char* copied;
  };
  for (const Case& c : std::vector<Case>{
           {"ab\ncd|", {9, 0}, std::nullopt, "cd\n"},
           {"ab|\ncd", {0, 9}, TextPosition{0, 1}, "b"},
           {"ab|\ncd", {0, 1}, TextPosition{7, 7}, "b\ncd"},
           {"a\xC3\xA9|", {0, 2}, TextPosition{0, 0}, "a"},
       }) {
    SCOPED_TRACE(c.input);
    EditorFixture fixture(c.input);
    CursorState& primary = *fixture.editor.cursorManager.primary();
    primary.line = c.position.line;
    primary.column = c.position.column;
    primary.selectionAnchor = c.anchor;
    setClipboard("");
    fixture.run("editor.action.copy");
    EXPECT_EQ(getClipboard(), c.copied);
  }
}

}  // namespace
}  // namespace zanfo::editor
