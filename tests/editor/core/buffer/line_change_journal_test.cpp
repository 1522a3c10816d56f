#include "editor/core/buffer/line_change_journal.h"

#include <gtest/gtest.h>

#include "editor/core/buffer/text_buffer.h"

namespace zanfo::editor {
namespace {

TEST(LineChangeJournal, AnswersTheLowestFirstLineSinceAMark) {
  LineChangeJournal journal;
  const auto start = journal.mark();
  EXPECT_EQ(journal.firstChangedLineSince(start), std::nullopt);
  journal.record(7);
  journal.record(3);
  const auto middle = journal.mark();
  journal.record(5);
  EXPECT_EQ(journal.firstChangedLineSince(start), 3);
  EXPECT_EQ(journal.firstChangedLineSince(middle), 5);
  EXPECT_EQ(journal.firstChangedLineSince(journal.mark()), std::nullopt);
  journal.record(-4);
  EXPECT_EQ(journal.firstChangedLineSince(middle), 0);
}

TEST(LineChangeJournal, AReaderTooFarBehindOrOfAnotherJournalStartsFromLineZero) {
  LineChangeJournal journal;
  const auto start = journal.mark();
  for (int i = 0; i < 100; ++i)
    journal.record(50);
  EXPECT_EQ(journal.firstChangedLineSince(start), 0);
  const LineChangeJournal copy = journal;
  EXPECT_EQ(copy.firstChangedLineSince(journal.mark()), 0);
  EXPECT_EQ(journal.firstChangedLineSince(journal.mark()), std::nullopt);
}

// Every kind of change records the first line whose text it touched.
TEST(LineChangeJournal, TheBufferRecordsTheFirstLineOfEachChange) {
  TextBuffer buffer("a\nb\nc\nd");
  auto since = [&](auto change) {
    const auto mark = buffer.changes().mark();
    change();
    return buffer.changes().firstChangedLineSince(mark);
  };
  EXPECT_EQ(since([&] { buffer.insert(buffer.getLineOffset(2), "x"); }), 2);
  // The end of line 1: its "\n" belongs to it.
  EXPECT_EQ(since([&] { buffer.remove(buffer.getLineOffset(2) - 1, 1); }), 1);
  EXPECT_EQ(since([&] { buffer.applyEdits({{6, 0, "z"}, {2, 0, "y"}}); }), 1);
  const BufferSnapshot before = buffer.snapshot();
  buffer.insert(buffer.getLength(), "\ne");
  const std::int64_t lastBefore = before.lineCount - 1;
  EXPECT_EQ(since([&] { buffer.restoreSnapshot(before); }), lastBefore);
  EXPECT_EQ(since([&] { buffer.restoreSnapshot(before); }), std::nullopt);
  EXPECT_EQ(since([&] { buffer.insert(0, ""); }), std::nullopt);
}

}  // namespace
}  // namespace zanfo::editor
