/*
 * Drives an UndoManager over a small buffer and a clock that stands still until a test moves it. A
 * change is applied to the buffer first and then pushed with its deleted text and cursors, while
 * undo and redo edit the buffer themselves. The size of undoStack shows whether changes were
 * merged into one entry, and the buffer's text shows whether an entry is undone and redone
 * exactly. Because merging depends on the time between changes, a test that needs separate entries
 * must advance the clock far enough.
 */
#include "editor/core/history/undo_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "editor/core/history/operation.h"

namespace zanfo::editor {
namespace {

// A buffer with an undo manager on a clock the test moves by hand.
class UndoFixture : public ::testing::Test {
 protected:
  // The clock reads the member now at each call, so adding to now is all a test does to let time
  // pass.
  UndoFixture() : buffer("hello"), undo(buffer, [this] { return now; }) {}

  // Applies one edit to the buffer and records it, as the editing commands do.
  void change(TextEdit edit, bool noMerge = false) {
    // This must come before applyEdits, since afterwards the removed bytes are gone and the entry
    // could not restore them.
    const std::string deleted = buffer.getTextRange(edit.offset, edit.offset + edit.deleteCount);
    const CursorList before{{0, edit.offset, std::nullopt, edit.offset}};
    buffer.applyEdits({edit});
    const std::int64_t after = edit.offset + static_cast<std::int64_t>(edit.insertText.size());
    undo.push({edit}, {deleted}, before, {{0, after, std::nullopt, after}}, noMerge);
  }
  void type(std::int64_t offset, std::string text) { change({offset, 0, std::move(text)}); }
  // The offset is the cursor's place after the byte to remove, so it must be at least 1:
  // backspace(5) removes the byte at 4.
  void backspace(std::int64_t offset) { change({offset - 1, 1, ""}); }

  std::int64_t now = 1000;
  // The buffer is declared before the manager that is built on it, so it is constructed first and
  // destroyed last.
  TextBuffer buffer;
  UndoManager undo;
};

TEST_F(UndoFixture, NewManagerHasNothingToUndo) {
  EXPECT_FALSE(undo.undo().has_value());
  EXPECT_FALSE(undo.redo().has_value());
  EXPECT_FALSE(undo.canUndo());
  EXPECT_FALSE(undo.canRedo());
}

TEST_F(UndoFixture, UndoAndRedoAnswerTheRecordedCursors) {
  const CursorList before{{0, 5, TextPosition{0, 0}, 5}};
  const CursorList after{{0, 8, std::nullopt, 8}};
  buffer.applyEdits({{0, 5, "goodbye!"}});
  undo.push({{0, 5, "goodbye!"}}, {"hello"}, before, after);
  EXPECT_EQ(undo.undo(), before);
  EXPECT_EQ(buffer.getText(), "hello");
  EXPECT_TRUE(undo.canRedo());
  EXPECT_EQ(undo.redo(), after);
  EXPECT_EQ(buffer.getText(), "goodbye!");
}

// The shared cursor is changed after the push, its anchor included. Had the entry kept the pointer
// or shared the anchor, undo would answer column 9 or anchor column 7.
TEST_F(UndoFixture, PushCopiesSharedCursors) {
  auto live = std::make_shared<CursorState>(CursorState{0, 1, TextPosition{0, 0}, std::nullopt});
  buffer.insert(0, "x");
  undo.push({{0, 0, "x"}}, {""}, std::vector{live}, std::vector{live});
  live->column = 9;
  live->selectionAnchor->column = 7;
  const CursorList expected{{0, 1, TextPosition{0, 0}, std::nullopt}};
  EXPECT_EQ(undo.undo(), expected);
}

// The undone "!" was recorded at offset 5 of "hello". Redone on "?hello" it would land inside the
// word and give "?hell!o", so a new change has to drop it.
TEST_F(UndoFixture, PushEmptiesTheRedoStack) {
  type(5, "!");
  undo.undo();
  ASSERT_TRUE(undo.canRedo());
  now += 5000;
  type(0, "?");
  EXPECT_FALSE(undo.canRedo());
}

// Two changes with gapMs milliseconds between them, and the stack size expected after both. The
// noMerge flag applies to the second change only.
struct MergeCase {
  const char* name;
  TextEdit first;
  std::int64_t gapMs;
  TextEdit second;
  bool noMerge;
  std::size_t entries;
};

void PrintTo(const MergeCase& c, std::ostream* os) {
  *os << c.name;
}

class Merging : public UndoFixture, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(Merging, OneByteChangesOfOneKindWithinTheWindow) {
  const MergeCase& c = GetParam();
  change(c.first);
  now += c.gapMs;
  change(c.second, c.noMerge);
  EXPECT_EQ(undo.undoStack.size(), c.entries);
}

// The window includes its bound: 500 ms merges, 501 does not. A line break may open a run but not
// join one. The two-byte character is too long to merge, and the replacement both removes and
// inserts, so it is of neither kind.
INSTANTIATE_TEST_SUITE_P(
    UndoManager, Merging,
    ::testing::Values(
        MergeCase{"InsertionsAtTheWindow", {5, 0, "a"}, 500, {6, 0, "b"}, false, 1},
        MergeCase{"InsertionsPastTheWindow", {5, 0, "a"}, 501, {6, 0, "b"}, false, 2},
        MergeCase{"InsertionsFarApart", {0, 0, "a"}, 10, {6, 0, "b"}, false, 1},
        MergeCase{"InsertionThenDeletion", {5, 0, "a"}, 10, {5, 1, ""}, false, 2},
        MergeCase{"DeletionsInARow", {4, 1, ""}, 10, {3, 1, ""}, false, 1},
        MergeCase{"LineBreakNeverMerges", {5, 0, "a"}, 10, {6, 0, "\n"}, false, 2},
        MergeCase{"TypingAfterALineBreakMerges", {5, 0, "\n"}, 10, {6, 0, "a"}, false, 1},
        MergeCase{"MultiByteCharacter", {5, 0, "a"}, 10, {6, 0, "\xC3\xA9"}, false, 2},
        MergeCase{"Replacement", {5, 0, "a"}, 10, {0, 1, "J"}, false, 2},
        MergeCase{"NoMerge", {5, 0, "a"}, 10, {6, 0, "b"}, true, 2}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

// The third key comes 800 ms after the first but 400 ms after the second. It joins the entry only
// because each merge moves the entry's timestamp forward.
TEST_F(UndoFixture, WindowIsMeasuredFromTheLastMergedChange) {
  type(5, "a");
  now += 400;
  type(6, "b");
  now += 400;
  type(7, "c");
  EXPECT_EQ(undo.undoStack.size(), 1u);
  EXPECT_EQ(undo.undoStack.back().timestamp, now);
}

// No time passes between the pushes, so only the number of edits keeps them apart.
TEST_F(UndoFixture, ChangeWithTwoEditsIsNeverMerged) {
  type(5, "a");
  buffer.applyEdits({{0, 0, "x"}, {6, 0, "x"}});
  undo.push({{0, 0, "x"}, {6, 0, "x"}}, {"", ""}, CursorList{}, CursorList{});
  EXPECT_EQ(undo.undoStack.size(), 2u);
}

TEST_F(UndoFixture, MergedRunRestoresExactlyWhereverItsBytesStood) {
  // One-byte changes merge wherever they stand: typing at the end, then at the start, then in
  // the middle, each against the text the one before left.
  type(5, "1");  // hello1
  type(0, "2");  // 2hello1
  type(3, "3");  // 2he3llo1
  type(3, "4");  // 2he43llo1
  type(8, "5");  // 2he43llo51
  ASSERT_EQ(undo.undoStack.size(), 1u);
  ASSERT_EQ(buffer.getText(), "2he43llo51");
  // A merged entry keeps the first change's cursors from before it, at 5, and the last change's
  // cursors from after it, at 8 + 1 = 9.
  EXPECT_EQ(undo.undo()->front().column, 5) << "the cursors before the first change";
  EXPECT_EQ(buffer.getText(), "hello");
  EXPECT_EQ(undo.redo()->front().column, 9) << "the cursors after the last change";
  EXPECT_EQ(buffer.getText(), "2he43llo51");
}

// Runs typed within the merge window, moving between bursts; each run must be one entry that
// undoes to the text before it and redoes to the text after it, whatever the buffer's size.
struct RunCase {
  const char* name;
  std::vector<TextEdit> keys;
  std::string after;
};

void PrintTo(const RunCase& c, std::ostream* os) {
  *os << c.name;
}

class MergedRuns : public UndoFixture, public ::testing::WithParamInterface<RunCase> {};

TEST_P(MergedRuns, UndoAndRedoTheWholeRunAtOnce) {
  const RunCase& c = GetParam();
  for (const TextEdit& key : c.keys) {
    // Steps of 120 ms stay well inside the 500 ms window, so the whole run becomes one entry.
    now += 120;
    change(key);
  }
  ASSERT_EQ(buffer.getText(), c.after);
  ASSERT_EQ(undo.undoStack.size(), 1u);
  // The second round shows that an undo and a redo leave the entry itself intact.
  for (int round = 0; round < 2; ++round) {
    undo.undo();
    EXPECT_EQ(buffer.getText(), "hello");
    EXPECT_EQ(buffer.getLineCount(), 1);
    undo.redo();
    EXPECT_EQ(buffer.getText(), c.after);
  }
}

// Each key's offset counts in the text the key before left. The second case goes he1llo, he12llo,
// he132llo, he4132llo, h5e4132llo. In the last case the line break comes first, since as a later
// key it would start its own entry.
INSTANTIATE_TEST_SUITE_P(
    UndoManager, MergedRuns,
    ::testing::Values(
        RunCase{"TypingMovingTyping",
                {{5, 0, "a"}, {6, 0, "b"}, {0, 0, "c"}, {1, 0, "d"}, {3, 0, "e"}, {8, 0, "f"}},
                "cdheellofab"},
        RunCase{"TypingIntoTheRunAndBeforeIt",
                {{2, 0, "1"}, {3, 0, "2"}, {3, 0, "3"}, {2, 0, "4"}, {1, 0, "5"}},
                "h5e4132llo"},
        RunCase{"BackspacingThenDeletingForwardElsewhere",
                {{4, 1, ""}, {3, 1, ""}, {0, 1, ""}, {0, 1, ""}},
                "l"},
        RunCase{"LineBreaksTypedAfterTheFirstKey",
                {{5, 0, "\n"}, {6, 0, "a"}, {0, 0, "b"}},
                "bhello\na"}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

TEST_F(UndoFixture, MergedRunAfterAChangeOfSeveralEdits) {
  // Two cursors typing: the first change has two edits, the keys after it merge into it.
  buffer.applyEdits({{1, 0, "x"}, {4, 0, "y"}});
  // Both offsets refer to "hello", so y lands before the o and the text is "hxellyo". The next key
  // at 7 is then at its end.
  undo.push({{1, 0, "x"}, {4, 0, "y"}}, {"", ""}, CursorList{}, CursorList{});
  now += 100;
  type(7, "z");
  now += 100;
  type(0, "w");
  ASSERT_EQ(undo.undoStack.size(), 1u);
  ASSERT_EQ(buffer.getText(), "whxellyoz");
  undo.undo();
  EXPECT_EQ(buffer.getText(), "hello");
  undo.redo();
  EXPECT_EQ(buffer.getText(), "whxellyoz");
}

TEST_F(UndoFixture, ARunWithAChangeThatHasNoPlainFormReplaysItsChangesOneByOne) {
  // The first change's edits reach into each other, and a key lies beyond the text: the run
  // cannot be composed, and undo and redo give what replaying the changes one by one gives.
  const std::vector<TextEdit> first{{1, 3, ""}, {2, 0, "X"}};
  buffer.applyEdits(first);
  // The insertion at 2 is applied first, giving "heXllo", and the removal then takes "eXl". The
  // recorded text is still "ell", as it stood before both edits, so the expected results come from
  // a second buffer and not from "hello".
  undo.push(first, {"ell", ""}, CursorList{}, CursorList{});
  now += 100;
  buffer.applyEdits({{40, 0, "!"}});
  undo.push({{40, 0, "!"}}, {""}, CursorList{}, CursorList{});
  ASSERT_EQ(undo.undoStack.size(), 1u);
  ASSERT_EQ(buffer.getText(), "hlo!");

  TextBuffer oneByOne(buffer.getText());
  // Undoing replays the inverses from the newest change back, and redoing below goes from the
  // oldest forward.
  oneByOne.applyEdits(computeInverseEdits({{40, 0, "!"}}, {""}));
  oneByOne.applyEdits(computeInverseEdits(first, {"ell", ""}));
  undo.undo();
  EXPECT_EQ(buffer.getText(), oneByOne.getText());
  oneByOne.applyEdits(first);
  oneByOne.applyEdits({{40, 0, "!"}});
  undo.redo();
  EXPECT_EQ(buffer.getText(), oneByOne.getText());
}

// The removed bytes stood at 4, 0 and 2, each counted in the text left by the one before, so the
// merged entry has to map them back to places in "hello".
TEST_F(UndoFixture, MergedDeletionsRestoreExactly) {
  backspace(5);  // hell
  backspace(1);  // ell
  backspace(3);  // el
  ASSERT_EQ(undo.undoStack.size(), 1u);
  undo.undo();
  EXPECT_EQ(buffer.getText(), "hello");
  undo.redo();
  EXPECT_EQ(buffer.getText(), "el");
}

// Changes 1000 ms apart do not merge, so 10001 keys make 10001 entries, one more than the stack
// holds. Undoing the 10000 that remain leaves one x.
TEST_F(UndoFixture, OldestEntryGoesPastTheDepth) {
  for (int i = 0; i < 10001; ++i) {
    now += 1000;
    type(0, "x");
  }
  EXPECT_EQ(undo.undoStack.size(), 10000u);
  while (undo.canUndo())
    undo.undo();
  EXPECT_EQ(buffer.getText(), "xhello") << "the first change can no longer be undone";
}

TEST_F(UndoFixture, ClearEmptiesBothStacks) {
  type(0, "a");
  now += 1000;
  type(0, "b");
  // Moves one of the two entries to the redo stack, so that clear finds something in both.
  undo.undo();
  undo.clear();
  EXPECT_FALSE(undo.canUndo());
  EXPECT_FALSE(undo.canRedo());
}

// With no clock passed in, the timestamp must count milliseconds of wall-clock time: a count in
// seconds or from the start of the process would stay far below the bound.
TEST(UndoManager, DefaultClockIsTheWallClock) {
  TextBuffer buffer("");
  UndoManager undo(buffer);
  undo.push({{0, 0, "a"}}, {""}, CursorList{}, CursorList{});
  EXPECT_GT(undo.undoStack.back().timestamp, 1'600'000'000'000);
}

}  // namespace
}  // namespace zanfo::editor
