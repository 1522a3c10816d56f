#include "editor/core/buffer/line_change_journal.h"

#include <gtest/gtest.h>

#include <functional>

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

// Each change also records how many lines at the end it left alone, so that a reader can stop
// rereading once it reaches them unchanged.
TEST(LineChangeJournal, TheBufferRecordsTheUntouchedLinesAtTheEnd) {
  using Stretch = LineChangeJournal::Stretch;
  struct Case {
    const char* name;
    std::function<void(TextBuffer&)> change;
    Stretch expected;
  };
  // Six lines: "a", "b", "c", "d", "e", "f".
  const Case cases[] = {
      {"typing in line 2", [](TextBuffer& b) { b.insert(b.getLineOffset(2) + 1, "x"); }, {2, 3}},
      {"a line break in line 2",
       [](TextBuffer& b) { b.insert(b.getLineOffset(2) + 1, "\n\n"); },
       {2, 3}},
      {"at the start of line 2", [](TextBuffer& b) { b.insert(b.getLineOffset(2), "x"); }, {2, 3}},
      {"joining lines 1 and 2", [](TextBuffer& b) { b.remove(b.getLineOffset(2) - 1, 1); }, {1, 3}},
      {"removing lines 1 and 2 whole",
       [](TextBuffer& b) { b.remove(b.getLineOffset(1), 4); },
       {1, 2}},
      {"typing at the end", [](TextBuffer& b) { b.insert(b.getLength(), "x"); }, {5, 0}},
      {"two edits at once",
       [](TextBuffer& b) {
         b.applyEdits({{b.getLineOffset(3), 1, "y"}, {2, 0, "z"}});
       },
       {1, 2}},
      {"a restored snapshot",
       [](TextBuffer& b) {
         const BufferSnapshot before = b.snapshot();
         b.insert(b.getLineOffset(2), "x\ny");
         b.insert(b.getLineOffset(4), "z");
         const auto mark = b.changes().mark();
         b.restoreSnapshot(before);
         EXPECT_EQ(b.changes().changedSince(mark), (Stretch{2, 2}));
       },
       {2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextBuffer buffer("a\nb\nc\nd\ne\nf");
    const auto mark = buffer.changes().mark();
    c.change(buffer);
    EXPECT_EQ(buffer.changes().changedSince(mark), c.expected);
  }
}

TEST(LineChangeJournal, ChangesSinceAMarkSpanTheWidestStretch) {
  using Stretch = LineChangeJournal::Stretch;
  LineChangeJournal journal;
  const auto start = journal.mark();
  journal.record(7, 2);
  journal.record(3, 9);
  EXPECT_EQ(journal.changedSince(start), (Stretch{3, 2}));
  EXPECT_EQ(journal.changedSince(journal.mark()), std::nullopt);
  const LineChangeJournal copy = journal;
  EXPECT_EQ(copy.changedSince(journal.mark()), Stretch{});
}

}  // namespace
}  // namespace zanfo::editor
