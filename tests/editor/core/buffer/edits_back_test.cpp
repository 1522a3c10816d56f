/*
 * Checks that a buffer can say which edits lead from its present text back to an earlier snapshot.
 * Each test takes a snapshot, changes the buffer, asks editsBackTo for the way back, and where
 * there is one applies it and compares the text. The last test does this over a long random run,
 * with a plain string as the reference.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "editor/core/buffer/text_buffer.h"
#include "tests/support/random_seed.h"

namespace zanfo::editor {
namespace {

TEST(TextBufferEditsBack, BringASnapshotsTextBackAsOneChange) {
  TextBuffer buffer("one\ntwo\nthree");
  const BufferSnapshot start = buffer.snapshot();
  // With nothing changed the answer is present but empty, which differs from the missing answer
  // that means there is no way back.
  EXPECT_EQ(buffer.editsBackTo(start), EditSet{});
  buffer.insert(3, " and a half");
  buffer.remove(0, 2);
  // The text goes from "e and a half\ntwo\nthree" to ">e and\nhalf\ntwo\nthree", so the way back
  // has to undo changes in several places.
  buffer.applyEdits({TextEdit{5, 3, "\n"}, TextEdit{0, 0, ">"}});
  const std::optional<EditSet> back = buffer.editsBackTo(start);
  ASSERT_TRUE(back);
  const BufferSnapshot changed = buffer.snapshot();
  buffer.applyEdits(*back);
  EXPECT_EQ(buffer.getText(), "one\ntwo\nthree");
  EXPECT_EQ(buffer.getLineCount(), 3);
  // The changed text is one change away again.
  const std::optional<EditSet> forward = buffer.editsBackTo(changed);
  ASSERT_TRUE(forward);
  buffer.applyEdits(*forward);
  EXPECT_EQ(buffer.getText(), changed.getText());
}

TEST(TextBufferEditsBack, AnswerNothingForASnapshotThatNoLongerLeadsHere) {
  TextBuffer buffer("abc");
  const BufferSnapshot kept = buffer.snapshot();
  buffer.insert(0, "x");
  const BufferSnapshot later = buffer.snapshot();
  buffer.restoreSnapshot(kept);
  // The text restored from `kept` is a copy: `later` keeps bytes of its own now.
  buffer.insert(0, "y");
  EXPECT_FALSE(buffer.editsBackTo(later));
}

TEST(TextBufferEditsBack, RandomChangesComeBackExactly) {
  const unsigned seed = testsupport::randomSeedForRun();
  std::string trace = "ZANFO_TEST_SEED=";
  trace += std::to_string(seed);
  SCOPED_TRACE(trace);
  std::mt19937 random(seed);
  TextBuffer buffer("start\nof the\ntext");
  std::string expected = buffer.getText();
  BufferSnapshot kept = buffer.snapshot();
  for (int step = 0; step < 500; ++step) {
    const auto length = buffer.getLength();
    // The modulus is length + 1, so the very end of the text can be picked too.
    const auto at = static_cast<std::int64_t>(random() % static_cast<unsigned>(length + 1));
    if (random() % 2 == 0) {
      buffer.insert(at, random() % 3 == 0 ? "\n" : "xy");
    } else {
      buffer.remove(at, static_cast<std::int64_t>(random() % 4));
    }
    if (step % 50 == 49) {
      const std::optional<EditSet> back = buffer.editsBackTo(kept);
      ASSERT_TRUE(back) << "step " << step;
      const std::string now = buffer.getText();
      buffer.applyEdits(*back);
      ASSERT_EQ(buffer.getText(), expected) << "step " << step;
      // The check has just moved the buffer back, so the changed text is put in again and becomes
      // the reference for the next 50 steps.
      buffer.applyEdits({TextEdit{0, buffer.getLength(), now}});
      expected = now;
      kept = buffer.snapshot();
    }
  }
}

}  // namespace
}  // namespace zanfo::editor
