/*
 * Checks what typing does to the text, the cursors and the undo stack. Most tests are tables whose
 * rows hold the text before, the typed text and the text after; a bar marks a cursor and angle
 * brackets its selection, with the bar on the side where the cursor stands. Tests that need more
 * drive an EditorFixture directly and read the newest undo entry, where each edit is written as
 * offset, removed length, inserted text, then a colon and the removed text.
 */
#include <gtest/gtest.h>

#include "tests/editor/core/commands/command_table.h"

namespace zanfo::editor {
namespace {

using testing::EditorFixture;
using testing::expectTyped;
using testing::topEntry;
using Entry = std::vector<std::string>;

TEST(TypeCommand, InsertsAndReplacesSelections) {
  expectTyped({
      {"a|b", "x", "ax|b"},
      {"a<bc>|d", "x", "ax|d"},
      {"a|<bc>d", "x", "ax|d"},
      {"ab\n<cd\nef>|", "x", "ab\nx|"},
      {"x|y", "a\nb", "xa\nb|y"},
      {"a|b", "\xC3\xA9", "a\xC3\xA9|b"},
      {"a|b", "", "a|b"},
      {"a<b>|c", "", "a|c"},
      {"a|b", "\r", "a\r|b"},
      {"a|b", "hello", "ahello|b"},
  });
}

// The caret stops only between clusters: a text that joins what follows it leaves the caret
// behind the cluster it ends in. At every cursor alike.
TEST(TypeCommand, ATextJoiningWhatFollowsLeavesTheCaretBehindTheCluster) {
  // In the first row the caret would stand at column 1 after the typed letter, between it and its
  // accent, so it moves on to column 3. In the last row the accent is part of the typed text and
  // the following letter starts a cluster of its own, so the caret stays between them.
  expectTyped({
      {"|\u0301x", "e", "e\u0301|x"},
      {"|\U0001F469\n|\u0301", "\U0001F468\u200D",
       "\U0001F468\u200D\U0001F469|\n\U0001F468\u200D\u0301|"},
      {"caf|e", "e\u0301", "cafe\u0301|e"},
  });
}

// Brackets close even before a word. A quote stays single next to an ASCII letter or after a
// backslash, and two backslashes in a row do not cancel out. The last row shows that a letter
// outside ASCII does not hold the closing quote back.
TEST(TypeCommand, ClosesBracketsAndQuotesWhereTheyMayClose) {
  expectTyped({
      {"foo|", "(", "foo(|)"},
      {"|foo", "(", "(|)foo"},
      {"|", "{", "{|}"},
      {"a |", "[", "a [|]"},
      {"|", "\"", "\"|\""},
      {"ab|", "\"", "ab\"|"},
      {"|ab", "'", "'|ab"},
      {"\\\\|", "`", "\\\\`|"},
      {"a (|)", "'", "a ('|')"},
      {"\xC3\xA9|", "\"", "\xC3\xA9\"|\""},
  });
}

// Stepping over moves the cursors and leaves the text alone. It takes all cursors or none, and the
// closing character must follow directly.
TEST(TypeCommand, StepsOverAClosingCharacterThatFollowsEveryCursor) {
  expectTyped({
      {"(|)", ")", "()|"},
      {"\"|\"", "\"", "\"\"|"},
      {"(|)\n(|)", ")", "()|\n()|"},
      // Not every cursor stands before one: a plain insertion at each.
      {"(|)\n|x", ")", "()|)\n)|x"},
      // A selection is replaced, not stepped over.
      {"(<a>|)", ")", "()|)"},
      {"|a)", ")", ")|a)"},
  });
}

// The selection keeps the inner text and its direction. An empty selection is wrapped too, a bare
// cursor beside a wrapped selection inserts nothing, and a quote wraps even between letters, where
// a bare cursor would get a single one.
TEST(TypeCommand, WrapsSelectionsInATypedPair) {
  expectTyped({
      {"x<abc>|x", "(", "x(<abc>|)x"},
      {"x|<abc>x", "(", "x(|<abc>)x"},
      {"ab<>|cd", "[", "ab[<>|]cd"},
      {"<ab>|\n|cd", "{", "{<ab>|}\n|cd"},
      {"a<b>|c", "\"", "a\"<b>|\"c"},
      // Across lines the selection keeps exactly the wrapped text.
      {"a<b\nc>|d", "(", "a(<b\nc>|)d"},
      {"a|<b\nc>d", "[", "a[|<b\nc>]d"},
  });
}

// Each cursor moves by its own insertion and by those before it on its line: with "12" typed at
// columns 0 and 3, the second ends at 3 + 2 + 2 = 7. A typed line break starts the column again
// from 0.
TEST(TypeCommand, SeveralCursorsEachMoveWithTheTextBeforeThem) {
  expectTyped({
      {"ab|cde|fg", "x", "abx|cdex|fg"},
      {"a|b|c|", "(", "a(|)b(|)c(|)"},
      {"<a>|b<c>|", "\n", "\n|b\n|"},
      {"|ab\n|cd", "\n", "\n|ab\n\n|cd"},
      {"x<ab>|y<cd>|z", "(", "x(<ab>|)y(<cd>|)z"},
      {"|abc|def", "12", "12|abc12|def"},
      // A cursor that wraps nothing moves with the pairs before it, and stays out of the pairs
      // of selections that it touches.
      {"<ab>| x|", "(", "(<ab>|) x|"},
      {"|<ab>|cd", "[", "[|<ab>]|cd"},
      {"|<ab><cd>|", "(", "(|<ab>)(<cd>|)"},
  });
}

// Cursors on one place, or inside or at the cursor end of a selection, melt into one. Selections
// that merely touch stay apart, so the last row gets two insertions.
TEST(TypeCommand, CursorsOnOnePlaceOrOverlappingSelectionsTypeOnce) {
  expectTyped({
      {"a||b", "x", "ax|b"},
      {"a<bc|d>|e", "x", "ax|e"},
      {"<ab>||c", "x", "x|c"},
      {"a||b", "(", "a(|)b"},
      {"a<bc>|<de>|f", "x", "ax|x|f"},
  });
}

TEST(TypeCommand, OverlappingSelectionsAreReplacedOnce) {
  EditorFixture fixture("a|bcdef");
  fixture.editor.cursorManager.setCursors(
      {std::make_shared<CursorState>(CursorState{0, 3, TextPosition{0, 1}, std::nullopt}),
       std::make_shared<CursorState>(CursorState{0, 5, TextPosition{0, 2}, std::nullopt})});
  fixture.type("x");
  EXPECT_EQ(fixture.print(), "ax|f");
  // The selections 1 to 3 and 2 to 5 become one edit over 1 to 5, so the shared character is
  // removed, and later restored, once.
  EXPECT_EQ(topEntry(fixture), (Entry{"1,4,x:bcde"}));
  fixture.run("editor.action.undo");
  EXPECT_EQ(fixture.document.buffer.getText(), "abcdef");
}

TEST(TypeCommand, StaleCursorsTypeAtTheEndOfTheirLine) {
  EditorFixture fixture("ab|\ncd");
  fixture.editor.cursorManager.primary()->column = 9;
  fixture.type("x");
  EXPECT_EQ(fixture.print(), "abx|\ncd");
}

TEST(TypeCommand, RecordsOneEntryWithEditsFromTheLastCursorFirst) {
  EditorFixture fixture("a|b\nc\nd\n|e");
  fixture.type("x");
  // Offsets refer to the text before the command. With the last edit first, inserting at 7 leaves
  // offset 1 valid; the other way round, 7 would have become 8.
  EXPECT_EQ(topEntry(fixture), (Entry{"7,0,x:", "1,0,x:"}));

  EditorFixture wrapped("x<abc>|x");
  wrapped.type("(");
  EXPECT_EQ(topEntry(wrapped), (Entry{"4,0,):", "1,0,(:"}));

  EditorFixture replaced("<abc>|");
  replaced.type("x");
  EXPECT_EQ(topEntry(replaced), (Entry{"0,3,x:abc"}));
  ASSERT_EQ(replaced.editor.undoManager.undoStack.size(), 1u);
  const UndoEntry& entry = replaced.editor.undoManager.undoStack.back();
  EXPECT_EQ(entry.cursorsBefore, (CursorList{{0, 3, TextPosition{0, 0}, std::nullopt}}));
  EXPECT_EQ(entry.cursorsAfter, (CursorList{{0, 1, std::nullopt, std::nullopt}}));
}

TEST(TypeCommand, OvertypingRecordsNothing) {
  EditorFixture fixture("(|)");
  fixture.type(")");
  EXPECT_TRUE(fixture.editor.undoManager.undoStack.empty());
  EXPECT_EQ(fixture.editor.cursorManager.primary()->desiredCell, std::nullopt);
}

TEST(TypeCommand, QuickKeysMergeIntoOneEntry) {
  EditorFixture fixture("|");
  fixture.type("a");
  fixture.now += 100;
  fixture.type("b");
  // The gap of 100 still merges and the gap of 600 does not, which leaves one entry for "ab" and
  // one for "c".
  fixture.now += 600;
  fixture.type("c");
  EXPECT_EQ(fixture.editor.undoManager.undoStack.size(), 2u);
}

// Without arguments the command acts as if the text were empty: the bare cursor inserts nothing,
// yet the removal is recorded.
TEST(TypeCommand, MissingTextRemovesSelectionsOnly) {
  EditorFixture fixture("a<bc>|d|");
  fixture.run("editor.action.type");
  EXPECT_EQ(fixture.print(), "a|d|");
  EXPECT_EQ(fixture.editor.undoManager.undoStack.size(), 1u);
}

}  // namespace
}  // namespace zanfo::editor
