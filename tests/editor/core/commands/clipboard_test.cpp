/*
 * Drives copy, cut and paste on marked text, in which | stands for a cursor and <> for the
 * selection beside it, and compares the text as well as the clipboard afterwards. Single commands
 * go through a table, while sequences of commands and looks at the undo entry use an EditorFixture
 * that lives for the whole test. The clipboard is state outside the fixture: it outlasts an editor
 * and carries over from one test to the next. A test whose result depends on the earlier clipboard
 * therefore sets it first.
 */
#include "editor/core/commands/clipboard.h"

#include <gtest/gtest.h>

#include "tests/editor/core/commands/command_table.h"

namespace zanfo::editor {
namespace {

using testing::EditorFixture;
using testing::topEntry;
using Entry = std::vector<std::string>;

// The clipboard is stated on both sides of the command, so a row can tell a clipboard that was
// overwritten with an empty text from one that was left alone.
struct ClipboardCase {
  const char* input;
  const char* clipboardBefore;
  const char* expected;
  const char* clipboardAfter;
};

void expectClipboard(std::string_view id, const std::vector<ClipboardCase>& cases) {
  for (const ClipboardCase& c : cases) {
    // The starting clipboard is part of the trace because paste rows may share their marked text
    // and differ just in what is pasted: "a|b" appears with "xy" and with an empty clipboard.
    SCOPED_TRACE(std::string(c.input) + " " + std::string(id) + " with \"" + c.clipboardBefore +
                 "\"");
    // Without this a row would start from whatever the row before it left in the shared clipboard.
    setClipboard(c.clipboardBefore);
    EXPECT_EQ(testing::runCommand(c.input, id), c.expected);
    EXPECT_EQ(getClipboard(), c.clipboardAfter);
  }
}

// With several cursors the first one marked is the primary: "a|b\n<cd>|" copies its line "ab\n",
// not the selected "cd". A copied line gets a line break even when it is the last and has none in
// the text, so an empty text yields "\n". An empty selection still counts as a selection and
// replaces "old" with nothing.
TEST(Clipboard, CopyTakesThePrimarySelectionOrLine) {
  expectClipboard("editor.action.copy", {
                                            {"a<bc>|d", "", "a<bc>|d", "bc"},
                                            {"a|<b\nc>d", "", "a|<b\nc>d", "b\nc"},
                                            {"x\nab|c", "", "x\nab|c", "abc\n"},
                                            {"|", "old", "|", "\n"},
                                            {"ab<>|c", "old", "ab<>|c", ""},
                                            {"a|b\n<cd>|", "", "a|b\n<cd>|", "ab\n"},
                                        });
}

// Cutting the last line of "a\nb" puts "b\n" on the clipboard but removes just "b", and the break
// before it stays. With several selections all of them are removed, yet the clipboard receives the
// primary's "a" alone.
TEST(Clipboard, CutRemovesTheSelectionOrTheWholeLine) {
  expectClipboard("editor.action.cut", {
                                           {"a<bc>|d", "", "a|d", "bc"},
                                           {"a\nb|\nc", "", "a\n|c", "b\n"},
                                           {"a\nb|", "", "a\n|", "b\n"},
                                           {"|", "old", "|", "\n"},
                                           // Every selection goes, as deleting left does.
                                           {"<a>|b<c>|", "", "|b|", "a"},
                                       });
}

TEST(Clipboard, CuttingALineMovesTheOtherCursorsWithTheText) {
  setClipboard("");
  EditorFixture fixture("a\nb|b\nc|c");
  // The first cursor in the list is the primary. It is put on the middle line so that one cursor
  // lies behind the cut text and one in front of it, which the marked text alone could not
  // arrange.
  fixture.editor.cursorManager.setCursors(
      {std::make_shared<CursorState>(CursorState{1, 1, std::nullopt, std::nullopt}),
       std::make_shared<CursorState>(CursorState{2, 1, std::nullopt, std::nullopt}),
       std::make_shared<CursorState>(CursorState{0, 1, std::nullopt, std::nullopt})});
  fixture.run("editor.action.cut");
  EXPECT_EQ(fixture.document.buffer.getText(), "a\ncc");
  const LiveCursorList& cursors = fixture.editor.cursorManager.cursors();
  ASSERT_EQ(cursors.size(), 3u);
  EXPECT_EQ(*cursors[0], (CursorState{1, 0, std::nullopt, std::nullopt}));
  EXPECT_EQ(*cursors[1], (CursorState{1, 1, std::nullopt, std::nullopt}));
  EXPECT_EQ(*cursors[2], (CursorState{0, 1, std::nullopt, std::nullopt}));
  EXPECT_EQ(topEntry(fixture), (Entry{"2,3,:bb\n"}));
}

TEST(Clipboard, CutOfAnEmptyTextRecordsAnEditThatChangesNothing) {
  setClipboard("");
  EditorFixture fixture("|");
  fixture.run("editor.action.cut");
  EXPECT_EQ(topEntry(fixture), (Entry{"0,0,:"}));
}

// Cutting a one-character line right after deleting a character is still a step of its own.
TEST(Clipboard, CuttingALineIsOneUndoStepOfItsOwn) {
  setClipboard("");
  EditorFixture fixture("ab|");
  fixture.run("editor.action.deleteLeft");
  fixture.run("editor.action.cut");
  EXPECT_EQ(fixture.print(), "|");
  // The first undo brings back the cut "a" alone. If the cut had joined the deletion's entry, this
  // step would already show "ab|".
  fixture.run("editor.action.undo");
  EXPECT_EQ(fixture.print(), "a|");
  fixture.run("editor.action.undo");
  EXPECT_EQ(fixture.print(), "ab|");
}

// The three lines of "x\ny\nz" do not match the two cursors of "a|b|c", so both receive the whole
// text.
TEST(Clipboard, PasteTypesTheTextAtEveryCursor) {
  expectClipboard("editor.action.paste", {
                                             {"a|b", "xy", "axy|b", "xy"},
                                             {"a<b>|c", "x\ny", "ax\ny|c", "x\ny"},
                                             {"a|b|c", "x\ny\nz", "ax\ny\nz|bx\ny\nz|c", "x\ny\nz"},
                                             {"a|b", "", "a|b", ""},
                                             // One character with the pair rules of typing.
                                             {"a<b>|c", "(", "a(<b>|)c", "("},
                                         });
}

// A host that reads the system clipboard hands its text in; the editor's own text stays.
TEST(Clipboard, PasteOfAGivenTextInsertsThatText) {
  setClipboard("own");
  EditorFixture fixture("a|c|");
  // A given text is split by the same rule as the clipboard: two lines for two cursors put "x" at
  // the first and "y" at the second.
  fixture.run("editor.action.paste", EditorFixture::typed("x\ny"));
  EXPECT_EQ(fixture.print(), "ax|cy|");
  // An empty given text falls back to the editor's own clipboard, here "own".
  fixture.run("editor.action.paste", EditorFixture::typed(""));
  EXPECT_EQ(fixture.print(), "axown|cyown|");
  EXPECT_EQ(getClipboard(), "own");
}

// A final line break counts as starting one more line: "abc\n" splits into "abc" and an empty
// text, which matches two cursors. The lines go out in text order, even when both cursors share a
// line.
TEST(Clipboard, PasteGivesOneLinePerCursorWhenTheCountsMatch) {
  expectClipboard("editor.action.paste", {
                                             {"|ab\n|cd", "one\ntwo", "one|ab\ntwo|cd", "one\ntwo"},
                                             {"a|b|c", "xy\nz", "axy|bz|c", "xy\nz"},
                                             {"|\n|", "abc\n", "abc|\n|", "abc\n"},
                                             {"<ab>|\n|<cd>", "1\n2", "ab1|\n2|cd", "1\n2"},
                                         });
}

TEST(Clipboard, CopyThenPasteOneLinePerCursorIsOneStep) {
  EditorFixture fixture("ab|c\n|");
  fixture.run("editor.action.copy");
  fixture.run("editor.action.paste");
  EXPECT_EQ(fixture.print(), "ababc|c\n|");
  // Copying adds no undo entry, and the paste at both cursors adds one.
  EXPECT_EQ(fixture.editor.undoManager.undoStack.size(), 1u);
  fixture.run("editor.action.undo");
  EXPECT_EQ(fixture.document.buffer.getText(), "abc\n");
}

TEST(Clipboard, TheClipboardIsSharedByEveryEditor) {
  setClipboard("");
  EditorFixture first("a<bc>|");
  EditorFixture second("x|");
  first.run("editor.action.copy");
  second.run("editor.action.paste");
  EXPECT_EQ(second.print(), "xbc|");
}

TEST(Clipboard, SettingTheModuleUpAgainKeepsTheText) {
  initCoreCommandsClipboard();
  setClipboard("kept");
  // The first call makes sure that this one is a repeated setup, which must not reset the text.
  initCoreCommandsClipboard();
  EXPECT_EQ(getClipboard(), "kept");
}

}  // namespace
}  // namespace zanfo::editor
