// Moments of a buffer's text kept by snapshots and the rope: they must answer their own text
// whatever the buffer did since, while a change never copies the text to keep them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "editor/core/buffer/text_buffer.h"
#include "editor/core/document/document.h"
#include "tests/support/random_seed.h"

namespace zanfo::editor {
namespace {

// Compares the address of the text before and after each change, which shows a copy that comparing
// contents would miss.
TEST(TextMoment, TheFirstChangeAfterLoadingKeepsTheBytesWhereTheyAre) {
  // The rope, and in a document the saved snapshot, keep the loaded moment: the change moves
  // the bytes on instead of copying them, and the kept moment still answers the loaded text.
  const std::string loaded(4096, 'a');
  EditorDocument document("a.json", loaded);
  const char* bytes = document.buffer.getText().data();
  document.buffer.insert(100, "x");
  EXPECT_EQ(document.buffer.getText().data(), bytes);
  // Several edits in one list must also work in place. They take the text from 4097 bytes back to
  // 4096 (-1, +2 and -2), so no growth is needed.
  document.buffer.applyEdits({{0, 1, ""}, {50, 0, "yz"}, {200, 3, "q"}});
  EXPECT_EQ(document.buffer.getText().data(), bytes);
  EXPECT_TRUE(document.isDirty());
  EXPECT_EQ(document.buffer.rope.getFullText(), loaded);
  document.revert();
  EXPECT_EQ(document.buffer.getText(), loaded);
  EXPECT_FALSE(document.isDirty());
}

TEST(TextMoment, TextReadFromASnapshotStaysAsItWas) {
  TextBuffer buffer("one\ntwo");
  const BufferSnapshot snapshot = buffer.snapshot();
  // Held by reference on purpose: the string must outlive the changes to the buffer, and a copy
  // would hide a change made to it.
  const std::string& read = snapshot.getText();
  buffer.insert(0, "zero\n");
  buffer.remove(5, 3);
  EXPECT_EQ(read, "one\ntwo");
  // A second call must give the same string object, or the reference taken earlier could be left
  // dangling.
  EXPECT_EQ(&snapshot.getText(), &read);
  EXPECT_EQ(buffer.getText(), "zero\n\ntwo");
}

// After the restore both buffers start from one moment. Each then changes on its own side, and
// neither change may show in the other buffer or in the snapshot. The second restore repeats this
// with a source that has already moved on.
TEST(TextMoment, AMomentRestoredIntoAnotherBufferIsNotChangedThroughEither) {
  TextBuffer source("abc");
  const BufferSnapshot snapshot = source.snapshot();
  TextBuffer other("");
  other.restoreSnapshot(snapshot);
  source.insert(0, "1");
  other.insert(3, "2");
  EXPECT_EQ(source.getText(), "1abc");
  EXPECT_EQ(other.getText(), "abc2");
  EXPECT_EQ(snapshot.getText(), "abc");
  other.restoreSnapshot(snapshot);
  source.remove(0, 2);
  EXPECT_EQ(other.getText(), "abc");
  EXPECT_EQ(source.getText(), "bc");
}

TEST(TextMoment, ALongChainOfMomentsIsRebuiltAndLetGo) {
  auto buffer = std::make_unique<TextBuffer>("start");
  std::string model = "start";
  for (int key = 0; key < 50'000; ++key) {
    // A snapshot held across each change leaves a moment behind it.
    const BufferSnapshot held = buffer->snapshot();
    // The text is always key + 5 bytes long here, so the remainder is the key itself and each "k"
    // lands just before "start". The edit place moves on by one byte a round.
    const auto offset = static_cast<std::int64_t>(key % (model.size() + 1));
    buffer->insert(offset, "k");
    model.insert(model.begin() + offset, 'k');
  }
  EXPECT_EQ(buffer->getText(), model);
  // The rope still holds the text from construction, so its answer has to reach back over all
  // 50,000 insertions.
  EXPECT_EQ(buffer->rope.getFullText(), "start");
  // Destroys the buffer as a step of the test. Letting go of a chain this long must not need a
  // nested call for each moment, which could use up the stack.
  buffer.reset();
}

struct Kept {
  BufferSnapshot snapshot;
  // The model's text at the time of the snapshot, copied so that later rounds cannot change what
  // is expected.
  std::string text;
};

// Random changes, snapshots taken, read, dropped and restored, against a plain string.
void checkMoments(std::mt19937::result_type seed) {
  std::mt19937 random(seed);
  // Both bounds are included, so a caller picking an index must pass the size less one and make
  // sure the list is not empty.
  const auto pick = [&](std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(random);
  };
  const auto text = [&](std::int64_t maxLength) {
    static const std::string alphabet = "ab\ncd";
    std::string made;
    for (std::int64_t i = pick(0, maxLength); i > 0; --i)
      made.push_back(alphabet[static_cast<std::size_t>(pick(0, 4))]);
    return made;
  };
  TextBuffer buffer("seed\ntext");
  std::string model = "seed\ntext";
  // Follows the rope, which keeps the text last loaded or restored. Edits leave it alone; of the
  // cases below just the restore changes it.
  std::string ropeText = model;
  std::vector<Kept> kept;
  for (int round = 0; round < 2000; ++round) {
    const auto length = static_cast<std::int64_t>(model.size());
    switch (pick(0, 7)) {
      case 0:
      case 1: {
        const std::int64_t offset = pick(0, length);
        const std::string inserted = text(4);
        buffer.insert(offset, inserted);
        model.insert(static_cast<std::size_t>(offset), inserted);
        break;
      }
      case 2: {
        const std::int64_t offset = pick(0, length);
        const std::int64_t count = pick(0, 4);
        // The count may run past the end. substr clips it just as remove does, and the offset
        // never exceeds the length, so substr does not throw.
        EXPECT_EQ(buffer.remove(offset, count),
                  model.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(count)));
        model.erase(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
        break;
      }
      case 3: {
        // Edits that do not reach into each other, listed in any order.
        std::vector<TextEdit> edits;
        // The next edit starts at least one byte after the end of this one: with two bytes removed
        // at 0, it starts between 3 and 8. No two edits share an offset, so the unstable sort
        // below is enough.
        for (std::int64_t at = pick(0, 3); at <= length; at += pick(1, 6)) {
          const std::int64_t removed = std::min(pick(0, 2), length - at);
          edits.push_back({at, removed, text(3)});
          at += removed;
        }
        std::shuffle(edits.begin(), edits.end(), random);
        buffer.applyEdits(edits);
        // From the highest offset down, so that a replacement does not shift the places of those
        // still to come.
        std::sort(edits.begin(), edits.end(),
                  [](const TextEdit& a, const TextEdit& b) { return a.offset > b.offset; });
        for (const TextEdit& edit : edits) {
          model.replace(static_cast<std::size_t>(edit.offset),
                        static_cast<std::size_t>(edit.deleteCount), edit.insertText);
        }
        break;
      }
      case 4:
        kept.push_back({buffer.snapshot(), model});
        break;
      case 5:
        if (!kept.empty()) {
          const auto which =
              static_cast<std::size_t>(pick(0, static_cast<std::int64_t>(kept.size()) - 1));
          ASSERT_EQ(kept[which].snapshot.getText(), kept[which].text) << "round " << round;
          ASSERT_TRUE(kept[which].snapshot.moment()->hasText(kept[which].text));
          // Dropping about half of the snapshots read leaves gaps in the history, and the ones
          // taken before and after must still answer correctly.
          if (pick(0, 1) == 0) kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(which));
        }
        break;
      case 6:
        if (!kept.empty()) {
          // The reference stays valid because this case does not change the list. The snapshot
          // stays in it and may be restored again in a later round.
          const Kept& restored =
              kept[static_cast<std::size_t>(pick(0, static_cast<std::int64_t>(kept.size()) - 1))];
          buffer.restoreSnapshot(restored.snapshot);
          model = restored.text;
          ropeText = model;
        }
        break;
      default:
        ASSERT_EQ(buffer.rope.getFullText(), ropeText) << "round " << round;
        break;
    }
    ASSERT_EQ(buffer.getText(), model) << "round " << round;
  }
  // Reads the snapshots that are left, some of which may never have been picked during the rounds.
  for (const Kept& moment : kept)
    ASSERT_EQ(moment.snapshot.getText(), moment.text);
}

TEST(TextMoment, KeptMomentsAnswerTheirOwnTextAfterAnyChanges) {
  const unsigned seed = testsupport::randomSeedForRun();
  SCOPED_TRACE("ZANFO_TEST_SEED=" + std::to_string(seed));
  checkMoments(seed);
}

}  // namespace
}  // namespace zanfo::editor
