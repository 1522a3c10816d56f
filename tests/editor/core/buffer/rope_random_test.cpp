/*
 * Runs thousands of random edits on a rope and on a plain string and requires the same result
 * after each step. The string is the model: each insertion or deletion is repeated on it with the
 * rope's rules for bad offsets written out. Text and totals are compared at each step, while the
 * node counts, line lookups and range reads are checked on every fiftieth. The seed is shown on
 * failure, and setting it in the environment repeats the run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "editor/core/buffer/rope.h"

namespace zanfo::editor {
namespace {

// Reads the text through the table's own piece list and not through the rope's tree, so a list
// that lags behind the tree shows up.
std::string piecesText(const PieceTable& table) {
  std::string text;
  for (const PieceRef& piece : *table.pieces())
    text += table.getPieceText(*piece);
  return text;
}

// Recounts every node from scratch and compares with the stored counts; only insertions split
// nodes, and they keep internal nodes within the capacity.
void expectCountsCurrent(const RopeNode& node) {
  std::int64_t chars = 0;
  std::int64_t breaks = 0;
  if (node.kind == NodeKind::leaf) {
    // No leaf limit here: a deletion inside a piece may cut it in two without rebalancing.
    for (const PieceRef& piece : *node.pieces) {
      chars += piece->len;
      breaks += piece->lineBreakCount;
    }
  } else {
    EXPECT_LE(node.children.size(), maxNodeEntries);
    for (const RopeNodePtr& child : node.children) {
      expectCountsCurrent(*child);
      chars += child->charCount;
      breaks += child->lineBreakCount;
    }
  }
  // The stored sums steer the search by offset and by line, so one stale count in a node would
  // send lookups to the wrong child.
  EXPECT_EQ(node.charCount, chars);
  EXPECT_EQ(node.lineBreakCount, breaks);
}

void checkAgainstString(unsigned seed) {
  std::mt19937 random(seed);
  auto pick = [&](std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(random);
  };
  std::string model = "first line\nsecond line\nthird";
  auto table = std::make_shared<PieceTable>(model);
  Rope rope(table);
  for (int step = 0; step < 4000; ++step) {
    const auto length = static_cast<std::int64_t>(model.size());
    // Two steps in three insert, and an empty text is always inserted into, so there is mostly
    // something to delete.
    if (pick(0, 2) > 0 || length == 0) {
      // The characters include a lone 0xC3 byte, which is not valid UTF-8 by itself, so the rope
      // has to count and cut plain bytes.
      std::string text;
      for (std::int64_t i = pick(0, 5); i > 0; --i)
        text.push_back("ab\n\xC3"[pick(0, 3)]);
      // The range goes one past the text on both sides, to try offsets that have to be clamped or
      // refused.
      const std::int64_t offset = pick(-1, length + 1);
      rope.insert(offset, text);
      // An empty rope takes the text wherever it is put; else a negative offset inserts nothing.
      if (offset >= 0 || length == 0) {
        model.insert(static_cast<std::size_t>(std::clamp<std::int64_t>(offset, 0, length)), text);
      }
    } else {
      const std::int64_t offset = pick(-1, length);
      const std::int64_t count = pick(-1, 8);
      // Stays empty when the offset lies outside the text or the count is not positive, since such
      // a deletion must return nothing and change nothing. A count that runs past the end is
      // clipped by substr and erase.
      std::string expected;
      if (offset >= 0 && count > 0 && offset < length) {
        expected = model.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
        model.erase(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
      }
      ASSERT_EQ(rope.remove(offset, count), expected) << "step " << step;
      // A deletion that removed something hands the table all pieces; insertions may not.
      if (!expected.empty()) {
        ASSERT_EQ(piecesText(*table), model) << "step " << step;
      }
    }
    ASSERT_EQ(rope.getFullText(), model) << "step " << step;
    ASSERT_EQ(rope.totalChars(), static_cast<std::int64_t>(model.size()));
    const auto breaks = std::count(model.begin(), model.end(), '\n');
    ASSERT_EQ(rope.totalLineBreaks(), breaks);
    if (step % 50 == 0) {
      expectCountsCurrent(*rope.root());
      const std::int64_t probe = pick(0, static_cast<std::int64_t>(model.size()));
      // An offset's line number is the number of line breaks before it.
      ASSERT_EQ(rope.findOffsetLine(probe), std::count(model.begin(), model.begin() + probe, '\n'));
      // Lines run from 0 to `breaks`, so `breaks + 1` asks for a line that does not exist, whose
      // start is given as the end of the text.
      const std::int64_t line = pick(0, breaks + 1);
      std::int64_t expectedStart = line > breaks ? static_cast<std::int64_t>(model.size()) : 0;
      for (std::int64_t seen = 0, i = 0; line <= breaks && seen < line; ++i) {
        if (model[static_cast<std::size_t>(i)] == '\n' && ++seen == line) expectedStart = i + 1;
      }
      ASSERT_EQ(rope.findLineStart(line), expectedStart) << "line " << line;
      // `to` is never below `from`, but both may lie outside the text, and the expected range is
      // clipped to it.
      const std::int64_t from = pick(-2, static_cast<std::int64_t>(model.size()));
      const std::int64_t to = pick(from, static_cast<std::int64_t>(model.size()) + 2);
      const auto size = static_cast<std::int64_t>(model.size());
      const std::int64_t clippedFrom = std::clamp<std::int64_t>(from, 0, size);
      const std::int64_t clippedTo = std::clamp<std::int64_t>(to, 0, size);
      ASSERT_EQ(rope.getText(from, to),
                clippedTo > clippedFrom
                    ? model.substr(static_cast<std::size_t>(clippedFrom),
                                   static_cast<std::size_t>(clippedTo - clippedFrom))
                    : std::string{})
          << "range " << from << ", " << to;
    }
    // Keeps the text small, as each step compares it whole, and also tries a deletion that spans
    // many pieces at once.
    if (model.size() > 600) {
      ASSERT_EQ(rope.remove(0, 400), model.substr(0, 400));
      model.erase(0, 400);
    }
  }
  const RopeSnapshot snapshot = rope.snapshot();
  rope.insert(3, "changed");
  rope.restoreSnapshot(snapshot);
  EXPECT_EQ(rope.getFullText(), model);
}

TEST(RopeRandom, MatchesAPlainStringUnderRandomEdits) {
  const char* fixed = std::getenv("ZANFO_TEST_SEED");
  const auto seed = fixed ? static_cast<unsigned>(std::stoul(fixed)) : std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed) + " (set ZANFO_TEST_SEED to replay)");
  // An exception, such as one from a bad string offset, becomes a failure that names the seed,
  // without which the run could not be repeated.
  try {
    checkAgainstString(seed);
  } catch (const std::exception& error) {
    FAIL() << "seed " << seed << ": " << error.what();
  }
}

}  // namespace
}  // namespace zanfo::editor
