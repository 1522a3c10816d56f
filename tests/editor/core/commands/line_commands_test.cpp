/*
 * Covers inserting a line break, indenting and outdenting, with tables for the resulting text and
 * fixtures for the undo history. The line break acts at the primary cursor, while the other two
 * commands act at the whole set of cursors. Their edits shift the text under the remaining cursors
 * and selections, so most rows also check where those end up. Indenting and outdenting change a
 * line once, however many selections touch it.
 */
#include <gtest/gtest.h>

#include "tests/editor/core/commands/command_table.h"

namespace zanfo::editor {
namespace {

using testing::EditorFixture;
using testing::expectCommand;
using testing::topEntry;
using Entry = std::vector<std::string>;

constexpr std::string_view insertLineAfter = "editor.action.insertLineAfter";
constexpr std::string_view indent = "editor.action.indent";
constexpr std::string_view outdent = "editor.action.outdent";

// The new line copies the whole indentation of the old one, even with the cursor at column 0. A
// "{" as the last non-blank before the cursor adds two spaces, but just the direct "{|}" also
// moves the closer to a line of its own. In "  if (x) {|}" the cursor gets 2 + 2 spaces and the
// "}" gets 2.
TEST(InsertLineAfter, KeepsTheIndentationAndOpensBraces) {
  expectCommand(insertLineAfter, {
                                     {"  if (x) {|}", "  if (x) {\n    |\n  }"},
                                     {"{  |", "{  \n  |"},
                                     {"{ |}", "{ \n  |}"},
                                     {"a|{", "a\n|{"},
                                     {"{x|", "{x\n|"},
                                     {"\tab|c", "\tab\n\t|c"},
                                     {"|    ab", "\n    |    ab"},
                                     {"  ab  |cd", "  ab  \n  |cd"},
                                     {"|", "\n|"},
                                     {"a\nb\n<c\nd\ne\nf>|g", "a\nb\n\n|g"},
                                     {"  <ab>|c", "  \n  |c"},
                                 });
}

// The second cursor inserts nothing. In "a|b|c" it moves to the new line along with the "b" before
// it.
TEST(InsertLineAfter, WorksAtThePrimaryCursorAndMovesTheOthersWithTheText) {
  expectCommand(insertLineAfter, {
                                     {"a|b\nc|d", "a\n|b\nc|d"},
                                     {"a|b|c", "a\n|b|c"},
                                 });
}

TEST(InsertLineAfter, RecordsOneStepOfItsOwn) {
  EditorFixture fixture("ab|");
  fixture.type("x");
  fixture.run("editor.action.insertLineAfter");
  fixture.type("y");
  // The line break does not join the typed "x", but the "y" typed after it joins the line break's
  // entry. One undo therefore takes back both and leaves "abx".
  EXPECT_EQ(topEntry(fixture), (Entry{"3,0,\n:", "4,0,y:"}));
  fixture.run("editor.action.undo");
  EXPECT_EQ(fixture.print(), "abx|");
}

// A bare cursor gets the spaces at its own place, a selection gets them at the start of the lines
// it touches. That holds for an empty selection, for empty lines, and for a last line where the
// selection ends at column 0.
TEST(Indent, InsertsTwoSpacesAtCursorsAndSelectedLines) {
  expectCommand(indent,
                {
                    {"abc|def", "abc  |def"},
                    {"|", "  |"},
                    {"l0\nline<1\nl2\n>|l3", "l0\n  line<1\n  l2\n  >|l3"},
                    {"l0\nl1\nlin|<e2\nl3\nl4\nl5>", "l0\nl1\n  lin|<e2\n  l3\n  l4\n  l5>"},
                    {"ab<>|cd", "  ab<>|cd"},
                    {"<a\n\nb>|", "  <a\n  \n  b>|"},
                    {"\t<x>|", "  \t<x>|"},
                });
}

// The line "bcde" belongs to both selections and is still indented once. A cursor that lies inside
// a selection is merged into it.
TEST(Indent, SeveralCursorsIndentEachPlaceOnceAndMoveWithTheText) {
  expectCommand(indent, {
                            {"ab|cde|fgh", "ab  |cde  |fgh"},
                            {"<a\nb>|cd<e\nf>|", "  <a\n  b>|cd<e\n  f>|"},
                            {"a||b", "a  |b"},
                            {"<ab\n|cd>|", "  <ab\n  cd>|"},
                            {"x<ab>|\n|y", "  x<ab>|\n  |y"},
                        });
}

TEST(Indent, EachIndentIsOneUndoStep) {
  EditorFixture fixture("<a\nb>|");
  fixture.run("editor.action.indent");
  fixture.run("editor.action.indent");
  EXPECT_EQ(fixture.print(), "    <a\n    b>|");
  // The second indent starts from "  a\n  b", where the second line begins at offset 4. The rear
  // line comes first, so offset 0 and offset 4 both refer to the text before the edits.
  EXPECT_EQ(topEntry(fixture), (Entry{"4,0,  :", "0,0,  :"}));
  fixture.run("editor.action.undo");
  EXPECT_EQ(fixture.document.buffer.getText(), "  a\n  b");
  fixture.run("editor.action.undo");
  EXPECT_EQ(fixture.document.buffer.getText(), "a\nb");
}

// A leading tab goes alone: "\t  x" keeps its two spaces. After a leading space one more byte of
// white space may go, a tab included, so " \tx" loses both. A cursor or selection end inside the
// removed part lands at column 0.
TEST(Outdent, RemovesUpToTwoBytesOfLeadingWhiteSpace) {
  expectCommand(outdent, {
                             {"    ab|c", "  ab|c"},
                             {" | ab", "|ab"},
                             {"\t  x|", "  x|"},
                             {" \tx|", "x|"},
                             {"  \tx|", "\tx|"},
                             {"   x|", " x|"},
                             {" |", "|"},
                             {"\t|", "|"},
                             {" <ab>|", "<ab>|"},
                             {" < ab>|", "<ab>|"},
                         });
}

// The last line counts as touched even though just its two leading spaces are selected. Two
// cursors on one line take its indentation once, not twice.
TEST(Outdent, SelectionsOutdentEveryLineTheyTouchOnce) {
  expectCommand(outdent, {
                             {"a\nb\n  cc<cc\n d\n\n  >|e", "a\nb\ncc<cc\nd\n\n>|e"},
                             {"a\nb\n  cc|<cc\n d\n\n  >e", "a\nb\ncc|<cc\nd\n\n>e"},
                             {"  a|b|", "a|b|"},
                             {"  <a\n  b>|\n  <c>|", "<a\nb>|\n<c>|"},
                             {"  <a\n  b>|<c\n  d>|", "<a\nb>|<c\nd>|"},
                         });
}

// In the second row the first line has one space to lose and the second line two, so the cursors
// move by 1 and by 2.
TEST(Outdent, CursorsMoveByWhatTheirOwnLineLost) {
  expectCommand(outdent, {
                             {"a|b\n  c|d", "a|b\nc|d"},
                             {" a|b\n    c|d", "a|b\n  c|d"},
                         });
}

TEST(Outdent, NothingToRemoveChangesNothing) {
  EditorFixture fixture("a|b\n\nc|");
  // Any reset of the cursor would replace this value, which makes an unwanted touch visible.
  fixture.editor.cursorManager.primary()->desiredCell = 9;
  EXPECT_TRUE(fixture.run("editor.action.outdent"));
  EXPECT_EQ(fixture.print(), "a|b\n\nc|");
  EXPECT_EQ(fixture.editor.cursorManager.primary()->desiredCell, 9);
  EXPECT_TRUE(fixture.editor.undoManager.undoStack.empty());
}

TEST(Outdent, IsOneUndoStepOfItsOwn) {
  EditorFixture fixture("ab|\n c");
  fixture.run("editor.action.deleteLeft");
  // The cursor goes behind the space of the second line, since outdent works on the line it is on.
  fixture.editor.cursorManager.reset(1, 1);
  fixture.run("editor.action.outdent");
  // After the deletion the text is "a\n c", so the space is at offset 2. The entry holds this edit
  // alone, and the undo below leaves the deleted "b" deleted.
  EXPECT_EQ(topEntry(fixture), (Entry{"2,1,: "}));
  fixture.run("editor.action.undo");
  EXPECT_EQ(fixture.document.buffer.getText(), "a\n c");
}

}  // namespace
}  // namespace zanfo::editor
