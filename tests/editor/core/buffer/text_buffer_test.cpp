/*
 * Pins down the basic contract of the text buffer: how content is normalised when a buffer is
 * built, how line and range queries answer at and past their limits, and what insertions, removals
 * and snapshots leave behind. Construction, insertion and removal run from tables whose rows give
 * the expected text and line starts, so each change is checked against both. Offsets and lengths
 * count bytes, and a text has one line more than it has "\n" bytes. Snapshot ids come from a
 * counter that outlives a single buffer, so the tests that check ids reset it first.
 */
#include "editor/core/buffer/text_buffer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace zanfo::editor {
namespace {

using Starts = std::vector<std::int64_t>;

struct ConstructionCase {
  std::string content;
  std::string text;
  Starts starts;
};

// Prints the content in escaped form, so that "\r" and "\n" can be told apart in a failure
// message.
void PrintTo(const ConstructionCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.content);
}

class Construction : public ::testing::TestWithParam<ConstructionCase> {};

// The same whether the buffer copies the content or takes its bytes over.
TEST_P(Construction, NormalisesLineBreaksAndBuildsTheTable) {
  const ConstructionCase& c = GetParam();
  for (const bool takenOver : {false, true}) {
    SCOPED_TRACE(takenOver ? "taken over" : "copied");
    // A fresh copy for each pass, since the second one gives its bytes away and the case itself
    // must stay whole.
    std::string content = c.content;
    TextBuffer buffer = takenOver ? TextBuffer(std::move(content)) : TextBuffer(content);
    EXPECT_EQ(buffer.getText(), c.text);
    EXPECT_EQ(buffer.getLineStarts(), c.starts);
    EXPECT_EQ(buffer.getLineCount(), static_cast<std::int64_t>(c.starts.size()));
    EXPECT_EQ(buffer.rope.getFullText(), c.text);
    // The answer is 1 however many lines the content has: "a\r\nb\rc\n" has four starts in the
    // table above and still gives 1 here. Code that needs the real number must ask getLineCount.
    EXPECT_EQ(buffer.lineIndex.lineCount(), 1);
  }
}

// A large document is held once: the buffer keeps the bytes it was handed, and the first key
// typed into it finds room without moving them.
TEST(TextBuffer, ContentHandedOverKeepsItsBytesAndRoomToType) {
  std::string roomy(5000, 'x');
  // The spare capacity leaves the buffer no need to reallocate for room, so the very same address
  // is expected after the move.
  roomy.reserve(20000);
  const char* const roomyBytes = roomy.data();
  TextBuffer kept(std::move(roomy));
  EXPECT_EQ(kept.getText().data(), roomyBytes);

  std::string tight(5000, 'y');
  tight.shrink_to_fit();
  TextBuffer grown(std::move(tight));
  // Taken after construction because a string without spare room may have to move once while the
  // buffer is built. What must not move the bytes is the insertion that follows.
  const char* const grownBytes = grown.getText().data();
  grown.insert(2500, "z");
  EXPECT_EQ(grown.getText().data(), grownBytes);
  EXPECT_EQ(grown.getLength(), 5001);
}

// A "\r\n" pair is one break and a "\r" on its own is another, so "\r\r\n" becomes two breaks with
// starts 0, 1 and 2. In the row with multi-byte characters the first one takes two bytes and the
// break one, which puts the second line at 3.
INSTANTIATE_TEST_SUITE_P(
    TextBuffer, Construction,
    ::testing::Values(ConstructionCase{"", "", {0}},
                      ConstructionCase{"a\r\nb\rc\n", "a\nb\nc\n", {0, 2, 4, 6}},
                      ConstructionCase{"\r\r\n", "\n\n", {0, 1, 2}},
                      ConstructionCase{"\r", "\n", {0, 1}}, ConstructionCase{"x\r", "x\n", {0, 2}},
                      ConstructionCase{
                          "\xC3\xA9\r\n\xE2\x82\xAC", "\xC3\xA9\n\xE2\x82\xAC", {0, 3}},
                      ConstructionCase{"a\r\n\r\nb\rc", "a\n\nb\nc", {0, 2, 3, 5}},
                      ConstructionCase{"a\r\r\nb\rc\r\n\rd", "a\n\nb\nc\n\nd", {0, 2, 3, 5, 7, 8}},
                      ConstructionCase{"no breaks", "no breaks", {0}}));

TEST(TextBuffer, EmptyBufferAnswersOneEmptyLine) {
  TextBuffer buffer("");
  EXPECT_EQ(buffer.getLine(0), "");
  EXPECT_EQ(buffer.getLineLength(0), 0);
  EXPECT_EQ(buffer.getLineOffset(0), 0);
  EXPECT_EQ(buffer.getOffsetLine(0), 0);
  EXPECT_EQ(buffer.getLength(), 0);
}

// The text is six bytes long with starts 0, 3 and 6: the closing "\n" opens an empty last line at
// the very end. Line numbers out of range give an empty line, while offsets out of range clamp to
// the first or last line. Without an argument, getLine and getLineLength answer for the whole
// text.
TEST(TextBuffer, LineQueriesAtAndBeyondTheEdges) {
  TextBuffer buffer("ab\ncd\n");
  const std::int64_t last = buffer.getLineCount() - 1;
  EXPECT_EQ(last, 2);
  EXPECT_EQ(buffer.getLineOffset(last), buffer.getLength());
  EXPECT_EQ(buffer.getLineOffset(buffer.getLineCount()), buffer.getLength());
  EXPECT_EQ(buffer.getOffsetLine(buffer.getLength()), last);
  EXPECT_EQ(buffer.getOffsetLine(99), last);
  EXPECT_EQ(buffer.getOffsetLine(-4), 0);
  EXPECT_EQ(buffer.getOffsetLine(2), 0) << "the offset of a \\n belongs to the line it ends";
  EXPECT_EQ(buffer.getOffsetLine(3), 1);
  EXPECT_EQ(buffer.getLine(3), "");
  EXPECT_EQ(buffer.getLine(-1), "");
  EXPECT_EQ(buffer.getLine(), "ab\ncd\n");
  EXPECT_EQ(buffer.getLineLength(-1), 0);
  EXPECT_EQ(buffer.getLineLength(), 6);
  EXPECT_EQ(buffer.getLineOffset(-1), 0);
  EXPECT_EQ(buffer.getLine(1), "cd");
  EXPECT_EQ(buffer.getLineLength(1), 2);
}

TEST(TextBuffer, TextRangeClampsAndOrdersItsBounds) {
  TextBuffer buffer("0123456789");
  EXPECT_EQ(buffer.getTextRange(5, 2), buffer.getTextRange(2, 5));
  EXPECT_EQ(buffer.getTextRange(2, 5), "234");
  EXPECT_EQ(buffer.getTextRange(-3, 2), "01");
  EXPECT_EQ(buffer.getTextRange(8, 100), "89");
  EXPECT_EQ(buffer.getTextRange(4, 4), "");
  EXPECT_EQ(buffer.getTextRange(3), "012") << "an absent end counts as 0";
  // The end clamps to 0 and the bounds are then put in order, which gives [0, 3).
  EXPECT_EQ(buffer.getTextRange(3, -7), "012");
}

struct InsertCase {
  std::string initial;
  std::int64_t offset;
  std::string text;
  // The number of bytes inserted, which is 0 for an empty text and does not depend on whether the
  // offset was clamped.
  std::int64_t answer;
  std::string result;
  Starts starts;
};

void PrintTo(const InsertCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.initial) << " @" << c.offset << " + "
      << ::testing::PrintToString(c.text);
}

class Insertion : public ::testing::TestWithParam<InsertCase> {};

TEST_P(Insertion, InsertsAndKeepsTheTableCurrent) {
  const InsertCase& c = GetParam();
  TextBuffer buffer(c.initial);
  EXPECT_EQ(buffer.insert(c.offset, c.text), c.answer);
  EXPECT_EQ(buffer.getText(), c.result);
  EXPECT_EQ(buffer.getLineStarts(), c.starts);
}

// In the row that inserts "x\ny" at 4, the start at 4 stays because the line still begins there,
// the new break adds a start at 6, and the old start at 6 moves by three bytes to 9. The last row
// shows that insert keeps a "\r" as it is and that it opens no line.
INSTANTIATE_TEST_SUITE_P(
    TextBuffer, Insertion,
    ::testing::Values(InsertCase{"ab\ncd", 1, "", 0, "ab\ncd", {0, 3}},
                      InsertCase{"ab", -5, "x", 1, "xab", {0}},
                      InsertCase{"ab", 99, "x", 1, "abx", {0}},
                      // Three bytes with a "\n" in the middle at the start of line 2.
                      InsertCase{"a\nb\nc\nd", 4, "x\ny", 3, "a\nb\nx\nyc\nd", {0, 2, 4, 6, 9}},
                      // At a line's end, just before its "\n", and just after it.
                      InsertCase{"a\nb", 1, "\n", 1, "a\n\nb", {0, 2, 3}},
                      InsertCase{"a\nb", 2, "\n", 1, "a\n\nb", {0, 2, 3}},
                      InsertCase{"a\nb", 3, "\n", 1, "a\nb\n", {0, 2, 4}},
                      InsertCase{"a\n", 2, "z", 1, "a\nz", {0, 2}},
                      InsertCase{"ab", 1, "\r", 1, "a\rb", {0}}));

struct RemoveCase {
  std::string initial;
  std::int64_t offset;
  std::int64_t count;
  // The text that was really removed, after clipping; empty when the count is not positive or the
  // range misses the text.
  std::string answer;
  std::string result;
  Starts starts;
};

void PrintTo(const RemoveCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.initial) << " @" << c.offset << " - " << c.count;
}

class Removal : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(Removal, RemovesTheClippedRangeOnly) {
  const RemoveCase& c = GetParam();
  TextBuffer buffer(c.initial);
  EXPECT_EQ(buffer.remove(c.offset, c.count), c.answer);
  EXPECT_EQ(buffer.getText(), c.result);
  EXPECT_EQ(buffer.getLineStarts(), c.starts);
  EXPECT_EQ(buffer.getLineCount(), static_cast<std::int64_t>(c.starts.size()));
}

// A line start lives as long as the "\n" before it. Removing "cd\n" from "ab\ncd\nef" drops the
// start at 6, while the start at 3 stays and now belongs to "ef". In the last row the sum of
// offset and count does not fit the type, so the range has to be clipped without forming it.
INSTANTIATE_TEST_SUITE_P(
    TextBuffer, Removal,
    ::testing::Values(RemoveCase{"ab\ncd", 1, 0, "", "ab\ncd", {0, 3}},
                      RemoveCase{"ab\ncd", 1, -2, "", "ab\ncd", {0, 3}},
                      RemoveCase{"ab\ncd", 2, 1, "\n", "abcd", {0}},
                      RemoveCase{"ab\ncd\n", 4, 10, "d\n", "ab\nc", {0, 3}},
                      // Partly before the text: only [0, 2) is removed, and only it moves starts.
                      RemoveCase{"a\nb\nc", -2, 4, "a\n", "b\nc", {0, 2}},
                      RemoveCase{"a\nb\nc", -9, 3, "", "a\nb\nc", {0, 2, 4}},
                      RemoveCase{"a\nb\nc", 7, 3, "", "a\nb\nc", {0, 2, 4}},
                      // At line ends: the "\n" alone, the line's last byte with its "\n".
                      RemoveCase{"ab\ncd\nef", 5, 1, "\n", "ab\ncdef", {0, 3}},
                      RemoveCase{"ab\ncd\nef", 4, 2, "d\n", "ab\ncef", {0, 3}},
                      RemoveCase{"ab\ncd\nef", 3, 3, "cd\n", "ab\nef", {0, 3}},
                      // Counts as large as the type allows clamp like any other.
                      RemoveCase{"ab\ncd", 2, INT64_MAX, "\ncd", "ab", {0}},
                      RemoveCase{"ab\ncd", -3, INT64_MAX, "ab\ncd", "", {0}},
                      RemoveCase{"ab\ncd", INT64_MAX, INT64_MAX, "", "ab\ncd", {0, 3}}));

TEST(TextBuffer, SnapshotsKeepTheirMomentAndGetNewIds) {
  // Earlier tests in the same process may have taken ids, so the exact numbers below hold only
  // after this reset.
  resetCoreBufferTextBuffer();
  TextBuffer buffer("one\ntwo");
  const BufferSnapshot first = buffer.snapshot();
  const BufferSnapshot second = buffer.snapshot();
  EXPECT_EQ(first.id, 1);
  EXPECT_EQ(second.id, 2);
  buffer.insert(0, "zero\n");
  const BufferSnapshot third = buffer.snapshot();
  buffer.remove(0, 2);
  EXPECT_EQ(third.getText(), "zero\none\ntwo");
  // Puts back the two bytes just removed, so the buffer ends with the same text as the third
  // snapshot although it changed in between.
  buffer.insert(0, "ze");
  EXPECT_EQ(first.getText(), "one\ntwo");
  EXPECT_EQ(first.length, 7);
  EXPECT_EQ(first.lineCount, 2);
  EXPECT_EQ(first.getLine(0), "one");
  EXPECT_EQ(first.getLine(1), "two");
  EXPECT_EQ(first.getLine(2), "");
  EXPECT_EQ(first.getLine(-1), "");
  EXPECT_EQ(buffer.getText(), "zero\none\ntwo");
}

TEST(TextBuffer, SnapshotLineScanOfATextEndingInABreak) {
  TextBuffer buffer("a\n");
  const BufferSnapshot snapshot = buffer.snapshot();
  EXPECT_EQ(snapshot.getLine(0), "a");
  EXPECT_EQ(snapshot.getLine(1), "");
  EXPECT_EQ(snapshot.getLine(2), "");
}

TEST(TextBuffer, RestoringASnapshotBringsBackItsTextAndLines) {
  resetCoreBufferTextBuffer();
  TextBuffer buffer("a\nb");
  const BufferSnapshot saved = buffer.snapshot();
  buffer.insert(1, "xyz\n\n");
  buffer.remove(0, 1);
  buffer.restoreSnapshot(saved);
  EXPECT_EQ(buffer.getText(), "a\nb");
  EXPECT_EQ(buffer.getLineStarts(), (Starts{0, 2}));
  // A restore also hands the text to the rope, which plain insertions and removals do not.
  EXPECT_EQ(buffer.rope.getFullText(), "a\nb");
  EXPECT_EQ(buffer.snapshot().id, 2) << "a restore takes no id";
  // Changing the buffer again leaves the snapshot as it was, and it can be restored again.
  buffer.insert(0, "q");
  EXPECT_EQ(saved.getText(), "a\nb");
  buffer.restoreSnapshot(saved);
  EXPECT_EQ(buffer.getText(), "a\nb");
}

TEST(TextBuffer, RestoreStoresCarriageReturnsUnchanged) {
  TextBuffer source("x");
  // Inserted rather than constructed, since the constructor would turn these bytes into "\n\n".
  source.insert(1, "\r\n\r");
  const BufferSnapshot snapshot = source.snapshot();
  TextBuffer buffer("");
  buffer.restoreSnapshot(snapshot);
  EXPECT_EQ(buffer.getText(), "x\r\n\r");
  // Only "\n" opens a line. It stands at offset 2, so the second line starts at 3 and holds the
  // last "\r".
  EXPECT_EQ(buffer.getLineStarts(), (Starts{0, 3}));
}

TEST(TextBuffer, SetUpRunsItsBodyOnce) {
  resetCoreBufferTextBuffer();
  initCoreBufferTextBuffer();
  TextBuffer buffer("x");
  (void)buffer.snapshot();
  // The snapshot above took id 1. If this call ran the body again, the next id would be 1 instead
  // of 2.
  initCoreBufferTextBuffer();
  EXPECT_EQ(buffer.snapshot().id, 2) << "a second set-up must not reset the counter";
}

}  // namespace
}  // namespace zanfo::editor
