/*
 * Checks the record of which lines changed since a reader last looked. A reader takes a mark,
 * changes follow, and the journal answers with the lowest changed line and the number of lines at
 * the end left alone. The first tests feed a journal by hand, the next ones let a TextBuffer fill
 * it, and the last asks lineSince about single lines after random edits. An empty answer means
 * nothing changed, while a mark the journal can't serve gets the widest answer, so that a reader
 * rereads too much and not too little.
 */
#include "editor/core/buffer/line_change_journal.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "editor/core/buffer/line_since.h"
#include "editor/core/buffer/text_buffer.h"
#include "tests/support/random_seed.h"

namespace zanfo::editor {
namespace {

// From `start` the records are 7, 3 and 5, so the answer is 3; from `middle` only 5 counts.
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
  // A copy has the same records but does not accept the marks of its source, so it answers 0 where
  // the source itself answers that nothing changed.
  const LineChangeJournal copy = journal;
  EXPECT_EQ(copy.firstChangedLineSince(journal.mark()), 0);
  EXPECT_EQ(journal.firstChangedLineSince(journal.mark()), std::nullopt);
}

// Every kind of change records the first line whose text it touched.
TEST(LineChangeJournal, TheBufferRecordsTheFirstLineOfEachChange) {
  TextBuffer buffer("a\nb\nc\nd");
  // Takes the mark just before the change, so each answer covers that one change and not the ones
  // made earlier in the test.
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
  // The restored text differs only by the lost "\ne", which began at the end of the snapshot's
  // last line, so that line is the first one touched.
  EXPECT_EQ(since([&] { buffer.restoreSnapshot(before); }), lastBefore);
  // The buffer already holds this text, so a second restore records nothing, and neither does an
  // empty insertion.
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

// The two numbers are combined separately: the lowest first line is 3, from the second record, and
// the smallest untouched end is 2, from the first.
TEST(LineChangeJournal, ChangesSinceAMarkSpanTheWidestStretch) {
  using Stretch = LineChangeJournal::Stretch;
  LineChangeJournal journal;
  const auto start = journal.mark();
  journal.record(7, 2);
  journal.record(3, 9);
  EXPECT_EQ(journal.changedSince(start), (Stretch{3, 2}));
  EXPECT_EQ(journal.changedSince(journal.mark()), std::nullopt);
  const LineChangeJournal copy = journal;
  // A foreign mark gets a default Stretch and not an empty optional, which would tell the reader
  // that nothing changed.
  EXPECT_EQ(copy.changedSince(journal.mark()), Stretch{});
}

// The strings are copies, so the lines taken before the changes stay as they were while the buffer
// moves on.
std::vector<std::string> linesOf(const TextBuffer& buffer) {
  std::vector<std::string> lines;
  for (std::int64_t line = 0; line < buffer.getLineCount(); ++line)
    lines.push_back(buffer.getLine(line));
  return lines;
}

// After random changes of every kind, one or several between two looks, what lineSince says of
// each line holds: the same text at the same number, or the text then with its one stretch
// replaced by what the line holds there now.
TEST(LineChangeJournal, WhatALineBecameSinceAMarkIsTold) {
  const std::string pieces[] = {"a", "bc", "\n", "xyz", "\n\n", ""};
  const unsigned seed = testsupport::randomSeedForRun();
  SCOPED_TRACE("ZANFO_TEST_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  const auto piece = [&] { return pieces[random() % std::size(pieces)]; };
  std::int64_t stretches = 0;
  for (int round = 0; round < 300; ++round) {
    TextBuffer buffer("ab\ncd\n\nefg\nh");
    const BufferSnapshot start = buffer.snapshot();
    const auto mark = buffer.changes().mark();
    const std::vector<std::string> before = linesOf(buffer);
    // The loop runs down to 0 inclusive, which makes one to three changes a round.
    for (int change = static_cast<int>(random() % 3); change >= 0; --change) {
      const auto at = static_cast<std::int64_t>(random() % (buffer.getLength() + 1));
      switch (random() % 4) {
        case 0:
          buffer.insert(at, piece());
          break;
        case 1:
          buffer.remove(at, static_cast<std::int64_t>(random() % 3));
          break;
        case 2:
          // The first edit replaces at most one byte, and none when `at` is the end of the text,
          // so its range stays inside.
          buffer.applyEdits(
              {{at, std::min<std::int64_t>(1, buffer.getLength() - at), piece()}, {0, 0, piece()}});
          break;
        default:
          // Restoring wipes out the round's earlier changes, so it is kept rare: one pick in
          // sixteen.
          if (random() % 4 == 0) buffer.restoreSnapshot(start);
          break;
      }
    }
    const std::vector<std::string> after = linesOf(buffer);
    for (std::int64_t line = 0; line < buffer.getLineCount(); ++line) {
      const LineSince since =
          lineSince(buffer, mark, static_cast<std::int64_t>(before.size()), line);
      const auto index = static_cast<std::size_t>(line);
      SCOPED_TRACE("line " + std::to_string(line));
      // "No change" also claims that the line existed at the mark under the same number, so the
      // index is checked before the old line is read.
      if (since.change == LineSince::Change::none) {
        ASSERT_LT(index, before.size());
        ASSERT_EQ(after[index], before[index]);
      } else if (since.change == LineSince::Change::oneStretch) {
        ++stretches;
        const TextDifference& d = since.difference;
        // Rebuilds the present line from the old one and the reported stretch. For "ab" turned
        // into "axb", a stretch at 1 with 0 removed and 1 inserted puts "x" back in the right
        // place. If the old text had no such line, at() throws and the test fails.
        std::string edited = before.at(index);
        edited.replace(static_cast<std::size_t>(d.at), static_cast<std::size_t>(d.removed),
                       after[index].substr(static_cast<std::size_t>(d.at),
                                           static_cast<std::size_t>(d.inserted)));
        ASSERT_EQ(edited, after[index]);
      }
    }
  }
  // Most edits stay inside a line: the journal says so for them.
  EXPECT_GT(stretches, 10);
}

}  // namespace
}  // namespace zanfo::editor
