#include "editor/view_model/lines_holding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/support/random_seed.h"

namespace zanfo::editor {
namespace {

// A list of the lines holding "/*" that follows one buffer's changes as a reader of its journal
// does, with the stretch of bytes they changed.
struct FollowedOpeners {
  explicit FollowedOpeners(const TextBuffer& text) : buffer(text) { lines.rebuild(buffer); }

  // Whether the lines the changes since the last call touched held an opener, before or after.
  bool follow() {
    const auto changed = buffer.changes().changedSince(seen);
    const auto bytes = buffer.changes().differenceSince(seen);
    seen = buffer.changes().mark();
    if (!changed) return false;
    const std::int64_t oldCount = lineCount;
    lineCount = buffer.getLineCount();
    const std::int64_t oldEnd =
        std::max(changed->firstLine + 1, oldCount - changed->unchangedTailLines);
    return lines.follow(buffer, changed->firstLine, oldEnd, oldEnd + lineCount - oldCount, bytes);
  }

  const TextBuffer& buffer;
  LinesHolding lines{"/*"};
  LineChangeJournal::Mark seen = buffer.changes().mark();
  std::int64_t lineCount = buffer.getLineCount();
};

// "0,2": the listed lines, found by asking for the first one from each line on.
std::string listed(const LinesHolding& lines, std::int64_t lineCount) {
  std::string text;
  for (std::int64_t line = lines.firstIn(0, lineCount); line < lineCount;
       line = lines.firstIn(line + 1, lineCount)) {
    if (!text.empty()) text += ',';
    text += std::to_string(line);
  }
  return text;
}

struct HoldingEdit {
  const char* name;
  const char* text;
  std::int64_t offset;
  std::int64_t removed;
  const char* inserted;
  const char* lines;
  bool touchedHolding;
};

TEST(LinesHolding, FollowsEachChangeFromTheLinesItTouched) {
  const std::vector<HoldingEdit> edits = {
      {"a letter between lines that hold it", "a/*\nb\nc/*", 4, 0, "x", "0,2", false},
      {"a line break on a line that holds it", "a/*\nb\nc/*", 0, 0, "\n", "1,3", true},
      {"a line break between them", "a/*\nb\nc/*", 5, 0, "\n", "0,3", false},
      {"one typed", "a\nb\nc", 3, 0, "/*", "1", true},
      {"one split", "a/*\nb", 2, 0, " ", "", true},
      {"one made by a removal", "a/x*\nb", 2, 1, "", "0", true},
      {"lines removed above it", "x\ny\nz/*\nw/*", 0, 4, "", "0,1", true},
      {"lines removed between them", "a/*\nx\ny\nz\nb/*", 4, 4, "", "0,2", false},
      {"a paste of several", "a\nb", 1, 0, "/*\n/*\nc", "0,1", true},
      {"one made across the edit's edge", "a/b\nc", 2, 1, "*", "0", true},
      {"a letter far from the one it holds", "/*aaaaaaaaaa\nb", 10, 0, "x", "0", true},
  };
  for (const HoldingEdit& edit : edits) {
    TextBuffer buffer(edit.text);
    FollowedOpeners openers(buffer);
    buffer.remove(edit.offset, edit.removed);
    buffer.insert(edit.offset, edit.inserted);
    EXPECT_EQ(openers.follow(), edit.touchedHolding) << edit.name;
    EXPECT_EQ(listed(openers.lines, buffer.getLineCount()), edit.lines) << edit.name;
  }
}

// Random edits of every size, several at a time now and then: the followed list is the list of a
// fresh search.
TEST(LinesHolding, AlwaysListsWhatAFreshSearchLists) {
  const unsigned seed = testsupport::randomSeedForRun();
  SCOPED_TRACE(::testing::Message() << "ZANFO_TEST_SEED=" << seed);
  std::mt19937 random(seed);
  const std::vector<std::string> pieces = {"/*", "/", "*", "\n", "x", "\n/*\n", "a /* b\nc"};
  std::string text;
  for (int i = 0; i < 500; ++i)
    text += pieces[random() % pieces.size()];
  TextBuffer buffer(text);
  FollowedOpeners openers(buffer);
  for (int step = 0; step < 500; ++step) {
    for (int edit = random() % 5 == 0 ? 3 : 1; edit > 0; --edit) {
      const std::int64_t at =
          static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(buffer.getLength() + 1));
      if (random() % 2 == 0) {
        buffer.remove(at, static_cast<std::int64_t>(random() % (random() % 4 == 0 ? 200 : 3)));
      } else {
        buffer.insert(at, pieces[random() % pieces.size()]);
      }
    }
    openers.follow();
    LinesHolding fresh("/*");
    fresh.rebuild(buffer);
    ASSERT_EQ(listed(openers.lines, buffer.getLineCount()), listed(fresh, buffer.getLineCount()))
        << "step " << step;
  }
}

}  // namespace
}  // namespace zanfo::editor
