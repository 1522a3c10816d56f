/*
 * Checks line diffs from the hash of one line up to the hunks of whole texts. Fixed cases turn a
 * result into one string with printDiff, so ranges, order and totals are compared at once; larger
 * ones pass vectors of lines through diffOf. The last test has no fixed answers: it applies the
 * hunks to random originals and measures the totals against a separately computed common
 * subsequence. Line numbers start at 0 and the end of a range is exclusive.
 */
#include "editor/core/diff/diff_compute.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "editor/core/diff/line_hash.h"
#include "tests/editor/core/diff/diff_text.h"

namespace zanfo::editor {
namespace {

using testing::printDiff;

// The empty line gives 2166136261, above the largest signed 32-bit value, while other texts here
// give negative numbers, so a hash needs a signed type wider than 32 bits.
TEST(HashLine, GivesTheFixedValuesOfItsArithmetic) {
  EXPECT_EQ(hashLine(""), 2166136261);
  EXPECT_EQ(hashLine("a"), -468965076);
  // An exact 32-bit product would give 440920331: the double product rounds.
  EXPECT_EQ(hashLine("abc"), 440920332);
  EXPECT_EQ(hashLine("\xC3\xA9"), 480109980);
  EXPECT_EQ(hashLine("{\"key\": 1}"), -1138844804);
}

TEST(ComputeDiff, DescribesWhereTwoTextsDifferLineByLine) {
  struct Case {
    const char* original;
    const char* modified;
    const char* expected;
  };
  // Texts are split at line feeds, so a text ending in one has an empty last line, while an empty
  // text has no lines at all. A carriage return stays part of its line: in the case that mixes
  // endings the first two lines differ and the last, which has no ending, is equal.
  const Case cases[] = {
      {"a\nb\nc", "a\nx\nc", "modify {1, 2} {1, 2} | +1 -1"},
      {"a\nb\nc", "a\nc", "delete {1, 2} {1, 1} | +0 -1"},
      {"a\nc", "a\nb\nc", "add {1, 1} {1, 2} | +1 -0"},
      // Each empty side stands where its lines belong in that text.
      {"a\nb", "b\na", "delete {0, 1} {0, 0} | add {2, 2} {1, 2} | +1 -1"},
      {"x\na\nb", "a\nb\ny", "delete {0, 1} {0, 0} | add {3, 3} {2, 3} | +1 -1"},
      {"a\nb", "a\nb", "+0 -0"},
      {"", "x", "add {0, 0} {0, 1} | +1 -0"},
      {"x", "", "delete {0, 1} {0, 0} | +0 -1"},
      {"", "", "+0 -0"},
      {"a\n", "a", "delete {1, 2} {1, 1} | +0 -1"},
      {"a\r\nb\r\nc", "a\nb\nc", "modify {0, 2} {0, 2} | +2 -2"},
      {"a\nb", "a\nb\n", "add {2, 2} {2, 3} | +1 -0"},
      {"\n", "", "delete {0, 2} {0, 0} | +0 -2"},
      {"a\nb\nc\nd", "a\nB\nc\nD\ne", "modify {1, 2} {1, 2} | modify {3, 4} {3, 5} | +3 -2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.original) + " -> " + c.modified);
    EXPECT_EQ(printDiff(computeDiff(c.original, c.modified)), c.expected);
  }
}

TEST(ComputeDiff, EveryHunkStartsPending) {
  for (const DiffHunk& hunk : computeDiff("a\nb\nc\nd", "x\nb\ny\nd").hunks)
    EXPECT_EQ(hunk.state, HunkState::pending);
}

// The two numbers of an operation are positions in the original and the modified lines. For a, b,
// c against a, x, c the removal stands at 1, 1; it moves the original position to 2, so the
// insertion after it is {insert, 2, 1}.
TEST(MyersDiff, RemovalsOfARunComeBeforeItsInsertions) {
  const auto script = [](std::vector<std::string_view> original,
                         std::vector<std::string_view> modified) {
    std::vector<std::int64_t> originalHashes;
    std::vector<std::int64_t> modifiedHashes;
    for (auto line : original)
      originalHashes.push_back(hashLine(line));
    for (auto line : modified)
      modifiedHashes.push_back(hashLine(line));
    return myersDiff(original, modified, originalHashes, modifiedHashes);
  };
  using enum LineOpType;
  EXPECT_EQ(script({"a", "b", "c"}, {"a", "x", "c"}),
            (std::vector<LineOp>{{equal, 0, 0}, {remove, 1, 1}, {insert, 2, 1}, {equal, 2, 2}}));
  EXPECT_EQ(script({"a", "b"}, {"b", "a"}),
            (std::vector<LineOp>{{remove, 0, 0}, {equal, 1, 0}, {insert, 2, 1}}));
  EXPECT_EQ(trivialDiff(2, 1),
            (std::vector<LineOp>{{remove, 0, 0}, {remove, 1, 0}, {insert, 2, 0}}));
}

TEST(MyersDiff, LinesWithOneHashAreStillToldApartByTheirText) {
  const std::vector<std::string_view> original = {"same", "one"};
  const std::vector<std::string_view> modified = {"same", "two"};
  const std::vector<std::int64_t> collidingHashes = {7, 7};
  // With 7 as the hash of all the lines, a comparison by hash alone would report no change; "one"
  // and "two" must still come out as a modification.
  const auto ops = myersDiff(original, modified, collidingHashes, collidingHashes);
  EXPECT_EQ(printDiff(buildHunks(ops)), "modify {1, 2} {1, 2} | +1 -1");
}

std::vector<std::string> numberedLines(const std::string& prefix, std::int64_t count) {
  std::vector<std::string> lines;
  for (std::int64_t i = 0; i < count; ++i)
    lines.push_back(prefix + std::to_string(i));
  return lines;
}

DiffResult diffOf(const std::vector<std::string>& original,
                  const std::vector<std::string>& modified) {
  const std::vector<std::string_view> originalViews(original.begin(), original.end());
  const std::vector<std::string_view> modifiedViews(modified.begin(), modified.end());
  return computeLineDiff(originalViews, modifiedViews);
}

TEST(ComputeLineDiff, AboveTheLineLimitEveryLineCountsAsChanged) {
  std::vector<std::string> original = numberedLines("line ", 100000);
  std::vector<std::string> modified = original;
  modified[500] = "changed";
  EXPECT_EQ(printDiff(diffOf(original, modified)), "modify {500, 501} {500, 501} | +1 -1");
  modified.push_back("one more");
  EXPECT_EQ(printDiff(diffOf(original, modified)),
            "modify {0, 100000} {0, 100001} | +100001 -100000");
}

TEST(ComputeLineDiff, PastTheTraceBoundTheSearchGivesUpInsteadOfGrowing) {
  // 4000 changed lines fit the bound; 6000 would keep 36 million values, so they are all
  // counted as changed, the shared first line included.
  const auto withSharedFirstLine = [](const std::string& prefix, std::int64_t count) {
    std::vector<std::string> lines = numberedLines(prefix, count);
    lines.insert(lines.begin(), "shared");
    return lines;
  };
  EXPECT_EQ(printDiff(diffOf(withSharedFirstLine("a", 2000), withSharedFirstLine("b", 2000))),
            "modify {1, 2001} {1, 2001} | +2000 -2000");
  EXPECT_EQ(printDiff(diffOf(withSharedFirstLine("a", 3000), withSharedFirstLine("b", 3000))),
            "modify {0, 3001} {0, 3001} | +3001 -3001");
}

// The lines of the original with each hunk's original lines replaced by its modified lines.
std::vector<std::string> applyHunks(const std::vector<std::string>& original,
                                    const std::vector<std::string>& modified,
                                    const DiffResult& result) {
  std::vector<std::string> applied;
  // The first original line not yet copied or replaced. For a, b, c against a, x, c the hunk {1,
  // 2} {1, 2} copies a, appends x and moves this to 2; the closing loop then copies c.
  std::int64_t copied = 0;
  for (const DiffHunk& hunk : result.hunks) {
    // Hunks must come in order without overlap, or lines before this one would already have been
    // copied too far.
    EXPECT_LE(copied, hunk.originalRange.startLine);
    for (; copied < hunk.originalRange.startLine; ++copied)
      applied.push_back(original[static_cast<std::size_t>(copied)]);
    for (std::int64_t i = hunk.modifiedRange.startLine; i < hunk.modifiedRange.endLine; ++i)
      applied.push_back(modified[static_cast<std::size_t>(i)]);
    copied = hunk.originalRange.endLine;
  }
  for (; copied < static_cast<std::int64_t>(original.size()); ++copied)
    applied.push_back(original[static_cast<std::size_t>(copied)]);
  return applied;
}

std::int64_t longestCommonSubsequence(const std::vector<std::string>& a,
                                      const std::vector<std::string>& b) {
  // Cell i, j holds the length for the first i lines of a and the first j of b. Row 0 and column 0
  // stay 0 because an empty prefix has nothing in common.
  std::vector<std::vector<std::int64_t>> table(a.size() + 1,
                                               std::vector<std::int64_t>(b.size() + 1, 0));
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      table[i][j] = a[i - 1] == b[j - 1] ? table[i - 1][j - 1] + 1
                                         : std::max(table[i - 1][j], table[i][j - 1]);
    }
  }
  return table[a.size()][b.size()];
}

TEST(ComputeLineDiff, HunksAppliedToTheOriginalGiveTheModifiedLinesWithTheFewestChanges) {
  for (std::uint32_t seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto randomLines = [&random] {
      // Up to 25 lines drawn from five letters repeat often, so many pairs have several equally
      // short diffs.
      std::vector<std::string> lines(std::uniform_int_distribution<std::size_t>(0, 25)(random));
      for (std::string& line : lines)
        line = std::string(
            1, static_cast<char>('a' + std::uniform_int_distribution<int>(0, 4)(random)));
      return lines;
    };
    const std::vector<std::string> original = randomLines();
    const std::vector<std::string> modified = randomLines();
    const DiffResult result = diffOf(original, modified);
    ASSERT_EQ(applyHunks(original, modified, result), modified);
    const std::int64_t common = longestCommonSubsequence(original, modified);
    // The fewest changes keep a longest common subsequence: with 5 original lines, 4 modified and
    // 3 in common, 2 are deleted and 1 is added.
    EXPECT_EQ(result.totalDeleted, static_cast<std::int64_t>(original.size()) - common);
    EXPECT_EQ(result.totalAdded, static_cast<std::int64_t>(modified.size()) - common);
    for (const DiffHunk& hunk : result.hunks) {
      EXPECT_EQ(hunk.originalRange.empty(), hunk.type == HunkType::add);
      EXPECT_EQ(hunk.modifiedRange.empty(), hunk.type == HunkType::remove);
    }
  }
}

}  // namespace
}  // namespace zanfo::editor
