/*
 * Checks deleting to the left and to the right of cursors, mostly as tables of marked text before
 * and after the command. Where the text alone would not show the difference, a fixture is used to
 * look at the undo entry, the number of cursors or the desired cell. The recurring pattern is that
 * a cursor's range is worked out first, ranges that overlap are removed once, and the cursors then
 * follow the text that is left. Offsets and counts in the undo entries are in bytes.
 */
#include <gtest/gtest.h>

#include "tests/editor/core/commands/command_table.h"

namespace zanfo::editor {
namespace {

using testing::EditorFixture;
using testing::expectCommand;
using testing::topEntry;
using Entry = std::vector<std::string>;

constexpr std::string_view deleteLeft = "editor.action.deleteLeft";
constexpr std::string_view deleteRight = "editor.action.deleteRight";

// A pair goes as a whole just when the cursor stands directly between an opener and its own
// closer: "(|)" becomes empty, while "(|]" keeps the "]" and "()|" loses the ")" alone. A
// selection is removed whichever end the cursor is on, and an empty one disappears without taking
// the character before it.
TEST(DeleteLeft, RemovesTheCharacterPairSelectionOrLineBreakBefore) {
  expectCommand(deleteLeft, {
                                {"ab|c", "a|c"},
                                {"(|)", "|"},
                                {"{|}x", "|x"},
                                {"[|]", "|"},
                                {"\"|\"", "|"},
                                {"'|'", "|"},
                                {"`|`", "|"},
                                {"(|]", "|]"},
                                {"()|", "(|"},
                                {"x(|", "x|"},
                                {"abc\n|def", "abc|def"},
                                {"abc\n|", "abc|"},
                                {"|abc", "|abc"},
                                {"a<bc\nde>|f", "a|f"},
                                {"a|<bc\nde>f", "a|f"},
                                {"ab<>|c", "ab|c"},
                            });
}

TEST(DeleteLeft, RemovesWholeCharacters) {
  expectCommand(deleteLeft, {
                                {"a\xC3\xA9|b", "a|b"},
                                {"\xE2\x82\xAC|", "|"},
                                {"x\xF0\x9F\x98\x80|y", "x|y"},
                                // A stray continuation byte is a character of its own.
                                {"a\x80|", "a|"},
                            });
  // The two-byte character after "a" must be one edit at offset 1 with count 2. Two edits of one
  // byte would print the same text.
  EditorFixture fixture("a\xC3\xA9|");
  fixture.run("editor.action.deleteLeft");
  EXPECT_EQ(topEntry(fixture), (Entry{"1,2,:\xC3\xA9"}));
}

// Backspace never leaves part of an emoji sequence or a flag behind; of a letter and its marks it
// takes the last mark, as typing them built it. Each cursor alike.
TEST(DeleteLeft, TakesWholeClustersButALettersLastMark) {
  // Two flags in a row are four code points, of which the last two go and the first flag stays
  // whole. The bytes C0 80 are not valid UTF-8, so they are removed one at a time.
  expectCommand(deleteLeft,
                {
                    {"cafe\u0301|!", "cafe|!"},
                    {"e\u0301\u0323|", "e\u0301|"},
                    {"x\U0001F44D\U0001F3FD|", "x|"},
                    {"\U0001F468\u200D\U0001F469\u200D\U0001F467|", "|"},
                    {"\U0001F1F9\U0001F1F7\U0001F1E9\U0001F1EA|", "\U0001F1F9\U0001F1F7|"},
                    {"x\u1100\u1161\u11A8|", "x|"},
                    {"\u2764\uFE0F|", "|"},
                    {"\xC0\x80|", "\xC0|"},
                    {"e\u0301|x\U0001F44D\U0001F3FD|", "e|x|"},
                });
}

// In "ab|cd|ef" the "b" and the "d" go. The second cursor started at column 4 and must end at
// column 2, having lost one byte to the first cursor and one to its own deletion. A cursor at the
// start of the text removes nothing but stays in place.
TEST(DeleteLeft, CursorsMoveWithWhatTheOthersRemoved) {
  expectCommand(deleteLeft, {
                                {"ab|cd|ef", "a|c|ef"},
                                {"|ab\n|cd", "|ab|cd"},
                                {"ab\n|cd\n|ef", "ab|cd|ef"},
                                {"ab|\ncd|", "a|\nc|"},
                                {"<ab>|c<de>|f", "|c|f"},
                            });
}

// In "x(|)|y" the first cursor covers bytes 1 to 3 as a pair and the second covers byte 2, the
// ")". Removing both ranges separately would also eat the "y" or the "x", so they become one
// range, and the cursors that end at the same place become one.
TEST(DeleteLeft, CursorsThatWouldRemoveTheSameTextRemoveItOnce) {
  expectCommand(deleteLeft, {
                                {"ab||c", "a|c"},
                                // The pair reaches past the cursor that stands after it.
                                {"x(|)|y", "x|y"},
                                {"a<bc|d>|e", "a|e"},
                                {"ab\n<c>||d", "ab\n|d"},
                            });
  EditorFixture fixture("x(|)|y");
  fixture.run("editor.action.deleteLeft");
  EXPECT_EQ(topEntry(fixture), (Entry{"1,2,:()"}));
  EXPECT_EQ(fixture.editor.cursorManager.cursors().size(), 1u);
}

TEST(DeleteLeft, NothingToRemoveChangesNothing) {
  EditorFixture fixture("|ab");
  // An arbitrary value that moving or editing would be expected to replace, so that the check
  // below notices a command that touched the cursor without changing the text.
  fixture.editor.cursorManager.primary()->desiredCell = 7;
  // The command reports true even when there is nothing to delete.
  EXPECT_TRUE(fixture.run("editor.action.deleteLeft"));
  EXPECT_EQ(fixture.print(), "|ab");
  EXPECT_EQ(fixture.editor.cursorManager.primary()->desiredCell, 7);
  EXPECT_TRUE(fixture.editor.undoManager.undoStack.empty());
}

// Unlike a bare cursor with nothing before it, an empty selection does leave an undo entry: an
// edit at offset 2 with count 0.
TEST(DeleteLeft, AnEmptySelectionIsDroppedWithAnEditThatRemovesNothing) {
  EditorFixture fixture("ab<>|c");
  fixture.run("editor.action.deleteLeft");
  EXPECT_EQ(fixture.print(), "ab|c");
  EXPECT_EQ(topEntry(fixture), (Entry{"2,0,:"}));
}

TEST(DeleteLeft, EditsStandFromTheLastCursorFirst) {
  EditorFixture fixture("ab\n|cd\nef|");
  fixture.run("editor.action.deleteLeft");
  // In "ab\ncd\nef" the "f" is at offset 7 and the first line break at offset 2. Going from the
  // back, the earlier edit does not shift the later one, so both offsets are valid for the text as
  // it was before the command.
  EXPECT_EQ(topEntry(fixture), (Entry{"7,1,:f", "2,1,:\n"}));
  EXPECT_EQ(fixture.print(), "ab|cd\ne|");
}

TEST(DeleteLeft, AStaleCursorDeletesAtTheEndOfItsLine) {
  EditorFixture fixture("ab|\ncd");
  // Column 40 lies past the two bytes of the line. It is held to column 2 before the range is
  // worked out, so the "b" goes.
  fixture.editor.cursorManager.primary()->column = 40;
  fixture.run("editor.action.deleteLeft");
  EXPECT_EQ(fixture.print(), "a|\ncd");
}

// At the end of a line the line break goes and the lines join, and at the end of the text nothing
// happens. An empty selection is dropped without taking the "c" after it.
TEST(DeleteRight, RemovesTheCharacterSelectionOrLineBreakAfter) {
  expectCommand(deleteRight, {
                                 {"a|bc", "a|c"},
                                 {"ab|\ncd", "ab|cd"},
                                 {"ab|", "ab|"},
                                 {"|", "|"},
                                 {"a|<bcd>ef", "a|ef"},
                                 {"a<bcd>|ef", "a|ef"},
                                 {"a<b\nc>|d", "a|d"},
                                 {"ab<>|c", "ab|c"},
                                 {"a|\xC3\xA9z", "a|z"},
                                 {"a|\xF0\x9F\x98\x80", "a|"},
                             });
}

// To the right a letter goes together with its marks, whereas deleting to the left would take the
// mark alone. Of two flags the first goes and the second stays whole.
TEST(DeleteRight, TakesWholeClusters) {
  expectCommand(deleteRight,
                {
                    {"caf|e\u0301!", "caf|!"},
                    {"|\U0001F44D\U0001F3FDx", "|x"},
                    {"|\U0001F468\u200D\U0001F469\u200D\U0001F467", "|"},
                    {"|\U0001F1F9\U0001F1F7\U0001F1E9\U0001F1EA", "|\U0001F1E9\U0001F1EA"},
                    {"|\u1100\u1161\u11A8x", "|x"},
                    {"|\xC0\x80", "|\x80"},
                    {"|e\u0301 |\U0001F1F9\U0001F1F7", "| |"},
                });
}

// In "a<b>||c" the selection covers byte 1 and the bare cursor the byte after it. Both go, and the
// two cursors meet and become one. Two cursors at the same place in "a||bc" take one character,
// not two.
TEST(DeleteRight, SeveralCursors) {
  expectCommand(deleteRight, {
                                 {"a|bcd|ef", "a|cd|f"},
                                 {"ab|\ncd|\nef", "ab|cd|ef"},
                                 {"a||bc", "a|c"},
                                 {"a<b>||c", "a|"},
                             });
  EditorFixture fixture("a|bcd|ef");
  fixture.run("editor.action.deleteRight");
  // The offsets refer to "abcdef" before the command, with "e" at 4 and "b" at 1, and the rear
  // edit comes first.
  EXPECT_EQ(topEntry(fixture), (Entry{"4,1,:e", "1,1,:b"}));
}

TEST(DeleteRight, AtTheEndOfTheTextNothingChanges) {
  EditorFixture fixture("ab\ncd|");
  fixture.editor.cursorManager.primary()->desiredCell = 5;
  fixture.run("editor.action.deleteRight");
  EXPECT_EQ(fixture.print(), "ab\ncd|");
  // The desired cell survives because a command without a range leaves the cursor untouched.
  EXPECT_EQ(fixture.editor.cursorManager.primary()->desiredCell, 5);
  EXPECT_TRUE(fixture.editor.undoManager.undoStack.empty());
}

TEST(DeleteRight, AStaleCursorPastALineJoinsTheNextLine) {
  EditorFixture fixture("ab|\ncd");
  // Held to the end of "ab", the cursor stands before the line break, which is therefore what gets
  // removed.
  fixture.editor.cursorManager.primary()->column = 9;
  fixture.run("editor.action.deleteRight");
  EXPECT_EQ(fixture.print(), "ab|cd");
}

}  // namespace
}  // namespace zanfo::editor
