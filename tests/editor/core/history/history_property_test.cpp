// Random edit sets and typing runs applied to a buffer with its undo manager and to a plain
// string; then undo to the start and redo to the end. The buffer must match the string at every
// step. Set ZANFO_TEST_SEED to replay a failing seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "editor/core/history/undo_manager.h"
#include "tests/support/random_seed.h"

namespace zanfo::editor {
namespace {

using Edits = std::vector<TextEdit>;

// The plain-string model: removals clipped to the text, each edit against what the one before
// left, from the highest offset down.
std::string applyToString(std::string text, const Edits& edits) {
  Edits sorted = edits;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const TextEdit& a, const TextEdit& b) { return a.offset > b.offset; });
  for (const TextEdit& edit : sorted) {
    const auto at = static_cast<std::size_t>(edit.offset);
    text.erase(at, static_cast<std::size_t>(edit.deleteCount));
    text.insert(at, edit.insertText);
  }
  return text;
}

class HistoryProperty : public ::testing::Test {
 protected:
  HistoryProperty()
      : seed(testsupport::randomSeedForRun()),
        random(seed),
        buffer(""),
        undo(buffer, [this] { return now; }) {}

  std::int64_t pick(std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(random);
  }

  std::string randomText(std::int64_t maxLength) {
    static const std::string alphabet = "abc \n\r{}\"\xC3\xA9";
    std::string text;
    for (std::int64_t i = pick(0, maxLength); i > 0; --i) {
      text.push_back(alphabet[static_cast<std::size_t>(
          pick(0, static_cast<std::int64_t>(alphabet.size()) - 1))]);
    }
    return text;
  }

  // A set of edits that do not overlap in the text before them, in a random list order. Edits
  // may touch: a removal right after another, an insertion at the start of another edit's range
  // (listed after it, so that it lands in front), several insertions at one offset.
  Edits randomEditSet() {
    const auto length = static_cast<std::int64_t>(model.size());
    std::vector<Edits> groups;  // edits at one offset, in the list order they must keep
    std::int64_t position = 0;
    for (std::int64_t count = pick(1, 10); count > 0 && position <= length; --count) {
      position += pick(0, 3);
      if (position > length) break;
      Edits group;
      const std::int64_t removed = std::min(pick(0, 3), length - position);
      group.push_back({position, removed, randomText(3)});
      for (std::int64_t extra = pick(-2, 2); extra > 0; --extra) {
        group.push_back({position, 0, randomText(2)});
      }
      groups.push_back(group);
      // A group that removes nothing is followed by a gap, so that two groups never share an
      // offset: a later group's removal would then reach into this group's insertion.
      position += removed == 0 ? 1 : removed;
    }
    // Shuffle the groups' members into one list, keeping each group's own order.
    std::vector<std::size_t> slots;
    for (std::size_t g = 0; g < groups.size(); ++g)
      slots.insert(slots.end(), groups[g].size(), g);
    std::shuffle(slots.begin(), slots.end(), random);
    std::vector<std::size_t> next(groups.size(), 0);
    Edits edits;
    for (const std::size_t g : slots)
      edits.push_back(groups[g][next[g]++]);
    return edits;
  }

  void record(const Edits& edits, bool noMerge = false) {
    std::vector<std::string> deleted;
    for (const TextEdit& edit : edits) {
      deleted.push_back(model.substr(static_cast<std::size_t>(edit.offset),
                                     static_cast<std::size_t>(edit.deleteCount)));
    }
    model = applyToString(model, edits);
    buffer.applyEdits(edits);
    const std::size_t entriesBefore = undo.undoStack.size();
    undo.push(edits, deleted, CursorList{}, CursorList{}, noMerge);
    states.resize(depth + 1);
    if (undo.undoStack.size() > entriesBefore) {
      ++depth;
      states.push_back(model);
    } else {
      states[depth] = model;
    }
    ASSERT_EQ(buffer.getText(), model);
  }

  void typingRun() {
    for (std::int64_t keys = pick(1, 12); keys > 0; --keys) {
      now += pick(0, 3) == 0 ? 600 : pick(0, 500);
      const auto length = static_cast<std::int64_t>(model.size());
      if (length > 0 && pick(0, 2) == 0) {
        record({{pick(0, length - 1), 1, ""}});
      } else {
        record({{pick(0, length), 0, pick(0, 9) == 0 ? std::string("\n") : randomText(1)}});
      }
      if (HasFatalFailure()) return;
    }
  }

  void run();

  void expectState(const char* what) {
    ASSERT_EQ(buffer.getText(), states[depth]) << what << " at depth " << depth;
    ASSERT_EQ(buffer.getLineCount(),
              1 + std::count(states[depth].begin(), states[depth].end(), '\n'));
  }

  unsigned seed;
  std::mt19937 random;
  std::int64_t now = 0;
  std::string model;
  TextBuffer buffer;
  UndoManager undo;
  std::vector<std::string> states{""};
  std::size_t depth = 0;
};

TEST_F(HistoryProperty, UndoAndRedoRetraceEveryStep) {
  SCOPED_TRACE("ZANFO_TEST_SEED=" + std::to_string(seed));
  try {
    run();
  } catch (const std::exception& error) {
    FAIL() << "seed " << seed << ": " << error.what();
  }
}

void HistoryProperty::run() {
  for (int round = 0; round < 400; ++round) {
    const std::int64_t action = pick(0, 9);
    if (action < 4) {
      now += pick(0, 700);
      Edits edits = randomEditSet();
      // Single one-byte edits may merge into a typing run; give them a chance.
      record(edits, pick(0, 5) == 0);
    } else if (action < 7) {
      typingRun();
    } else if (action == 7 && depth > 0) {
      ASSERT_TRUE(undo.undo().has_value());
      --depth;
      expectState("undo");
    } else if (action == 8 && depth + 1 < states.size()) {
      ASSERT_TRUE(undo.redo().has_value());
      ++depth;
      expectState("redo");
    }
    if (HasFatalFailure()) return;
    model = states[depth];
    if (model.size() > 3000) {
      record({{0, 2000, ""}}, true);
      if (HasFatalFailure()) return;
    }
  }
  while (depth > 0) {
    ASSERT_TRUE(undo.undo().has_value());
    --depth;
    expectState("undo to the start");
    if (HasFatalFailure()) return;
  }
  EXPECT_FALSE(undo.undo().has_value());
  EXPECT_EQ(buffer.getText(), "");
  while (depth + 1 < states.size()) {
    ASSERT_TRUE(undo.redo().has_value());
    ++depth;
    expectState("redo to the end");
    if (HasFatalFailure()) return;
  }
  EXPECT_FALSE(undo.canRedo());
}

}  // namespace
}  // namespace zanfo::editor
