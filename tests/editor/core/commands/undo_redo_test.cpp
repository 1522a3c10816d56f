/*
 * Checks which text undo and redo bring back and where they leave the cursors. An entry recorded
 * with cursors leaves a single one, placed where its first cursor stood before or after the
 * change; an entry without them leaves the current cursors alone.
 */
#include <gtest/gtest.h>

#include "tests/editor/core/commands/command_table.h"

namespace zanfo::editor {
namespace {

using testing::EditorFixture;

TEST(UndoRedo, NothingToReplayChangesNothing) {
  EditorFixture fixture("a<b>|c|");
  EXPECT_TRUE(fixture.run("editor.action.undo"));
  EXPECT_TRUE(fixture.run("editor.action.redo"));
  EXPECT_EQ(fixture.print(), "a<b>|c|");
}

TEST(UndoRedo, UndoLeavesOneCursorWhereTheFirstStoodBefore) {
  EditorFixture fixture("a|b\nc|d\ne|f");
  fixture.type("x");
  EXPECT_EQ(fixture.print(), "ax|b\ncx|d\nex|f");
  fixture.run("editor.action.undo");
  EXPECT_EQ(fixture.print(), "a|b\ncd\nef");
  fixture.run("editor.action.redo");
  EXPECT_EQ(fixture.print(), "ax|b\ncxd\nexf");
  // The redo stack is empty by now, so a second redo changes nothing.
  fixture.run("editor.action.redo");
  EXPECT_EQ(fixture.print(), "ax|b\ncxd\nexf");
}

// The entry also holds the selection, but undo takes only the cursor's position from it, here
// column 3.
TEST(UndoRedo, TheSelectionComesBackAsTextOnly) {
  EditorFixture fixture("a<bc>|d");
  fixture.type("x");
  fixture.run("editor.action.undo");
  EXPECT_EQ(fixture.print(), "abc|d");
}

// Typing after the undo drops the undone deletion, which redo would otherwise apply to the new
// text.
TEST(UndoRedo, RedoAfterANewEditHasNothingToRedo) {
  EditorFixture fixture("ab|");
  fixture.run("editor.action.deleteLeft");
  fixture.run("editor.action.undo");
  fixture.type("x");
  fixture.run("editor.action.redo");
  EXPECT_EQ(fixture.print(), "abx|");
}

TEST(UndoRedo, AMergedRunIsOneStep) {
  EditorFixture fixture("|");
  for (const char* key : {"a", "b", "c"}) {
    fixture.type(key);
    fixture.now += 100;
  }
  fixture.run("editor.action.undo");
  EXPECT_EQ(fixture.print(), "|");
  fixture.run("editor.action.redo");
  EXPECT_EQ(fixture.print(), "abc|");
}

TEST(UndoRedo, AStepRecordedWithoutCursorsLeavesTheCursorsAsTheyAre) {
  EditorFixture fixture("ab<c>|d|");
  // Pushing only records the edit, so the buffer must be changed separately to match it.
  fixture.editor.undoManager.push({TextEdit{0, 0, "x"}}, {""}, CursorList{}, CursorList{});
  fixture.document.buffer.applyEdits({TextEdit{0, 0, "x"}});
  fixture.run("editor.action.undo");
  EXPECT_EQ(fixture.print(), "ab<c>|d|");
  fixture.run("editor.action.redo");
  // The columns stay 2 to 3 and 4 while the text shifts right by one, so the selection now covers
  // b instead of c.
  EXPECT_EQ(fixture.print(), "xa<b>|c|d");
}

}  // namespace
}  // namespace zanfo::editor
