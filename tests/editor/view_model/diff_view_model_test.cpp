/*
 * Exercises DiffViewModel as it turns two texts into hunks, keeps one of them current and records
 * decisions on them. Hunks exist only after computeDiff(), so tests about them call it before
 * stepping or deciding by index. Most outcomes are read back through describe(), which folds the
 * state of the hunks and the current position into one string, so a single comparison catches both
 * a wrong state and a position that moved unexpectedly.
 */
#include "editor/view_model/diff_view_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zanfo::editor {
namespace {

// Three hunks: line 1 modified, line 3 deleted, a line added at the end.
constexpr std::string_view kOriginal = "a\nb\nc\nd\ne";
constexpr std::string_view kModified = "a\nB\nc\ne\nf";

// The state of every hunk, the current one in brackets: "[pending] accepted pending".
std::string describe(const DiffViewModel& diff) {
  if (!diff.diff()) return "no diff";
  std::string text;
  for (std::size_t i = 0; i < diff.diff()->hunks.size(); ++i) {
    if (!text.empty()) text += ' ';
    // The current index is signed because -1 stands for no current hunk. Casting the loop counter
    // instead of the index keeps -1 from turning into a huge unsigned value; it simply matches no
    // hunk.
    const bool current = static_cast<std::int64_t>(i) == diff.currentHunkIndex();
    if (current) text += '[';
    text += hunkStateText(diff.diff()->hunks[i].state);
    if (current) text += ']';
  }
  return text.empty() ? "no hunks" : text;
}

TEST(DiffViewModel, ANewModelHasNoDiff) {
  DiffViewModel diff;
  EXPECT_FALSE(diff.diff());
  EXPECT_EQ(diff.mode(), "inline");
  EXPECT_EQ(diff.currentHunkIndex(), -1);
  EXPECT_EQ(diff.currentHunk(), nullptr);
  EXPECT_TRUE(diff.getPendingHunks().empty());
  EXPECT_EQ(diff.nextHunk(), nullptr);
  EXPECT_EQ(diff.prevHunk(), nullptr);
  diff.acceptHunk(0);
  diff.rejectAll();
  EXPECT_EQ(describe(diff), "no diff");
}

TEST(DiffViewModel, ComputesTheLineDiffAndStartsAtTheFirstHunk) {
  DiffViewModel diff;
  diff.computeDiff(kOriginal, kModified);
  ASSERT_EQ(diff.diff()->hunks.size(), 3u);
  EXPECT_EQ(describe(diff), "[pending] pending pending");
  EXPECT_EQ(diff.currentHunk()->type, HunkType::modify);
  EXPECT_EQ(diff.diff()->hunks[1].type, HunkType::remove);
  EXPECT_EQ(diff.diff()->hunks[2].type, HunkType::add);

  // Computing again on the same model replaces the three earlier hunks. Equal texts give a diff
  // that exists but is empty, hence "no hunks" rather than "no diff", and stepping has nothing to
  // return.
  diff.computeDiff("same\ntext", "same\ntext");
  EXPECT_EQ(describe(diff), "no hunks");
  EXPECT_EQ(diff.currentHunkIndex(), -1);
  EXPECT_EQ(diff.nextHunk(), nullptr);
  EXPECT_EQ(diff.prevHunk(), nullptr);
}

TEST(DiffViewModel, NavigationAndDecisions) {
  using Step = std::function<void(DiffViewModel&)>;
  const Step next = [](DiffViewModel& d) { d.nextHunk(); };
  const Step prev = [](DiffViewModel& d) { d.prevHunk(); };
  const auto accept = [](std::int64_t i) {
    return Step([i](DiffViewModel& d) { d.acceptHunk(i); });
  };
  const auto reject = [](std::int64_t i) {
    return Step([i](DiffViewModel& d) { d.rejectHunk(i); });
  };
  const Step acceptAll = [](DiffViewModel& d) { d.acceptAll(); };
  const Step rejectAll = [](DiffViewModel& d) { d.rejectAll(); };
  // Each row runs its steps on a fresh three-hunk diff whose current index is 0. For "next wraps"
  // the index goes 0, 1, 2, 0; for "previous wraps" it goes 0, 2. The pending count is listed
  // separately because it checks getPendingHunks(), which describe() does not use.
  const struct {
    std::string name;
    std::vector<Step> steps;
    std::string expected;
    std::size_t pending;
  } cases[] = {
      {"next", {next}, "pending [pending] pending", 3},
      {"next twice", {next, next}, "pending pending [pending]", 3},
      {"next wraps", {next, next, next}, "[pending] pending pending", 3},
      {"previous wraps", {prev}, "pending pending [pending]", 3},
      {"previous", {prev, prev}, "pending [pending] pending", 3},
      // Deciding leaves the current hunk where it is.
      {"accept one", {accept(1)}, "[pending] accepted pending", 2},
      {"reject the current", {next, reject(1)}, "pending [rejected] pending", 2},
      {"change of mind", {accept(2), reject(2)}, "[pending] pending rejected", 2},
      {"outside the list", {accept(-1), accept(3), reject(99)}, "[pending] pending pending", 3},
      {"reject all", {accept(0), rejectAll}, "[rejected] rejected rejected", 0},
      {"accept all", {reject(1), acceptAll}, "[accepted] accepted accepted", 0},
      // Decided hunks are visited like the others.
      {"visit decided", {acceptAll, next}, "accepted [accepted] accepted", 0},
  };
  for (const auto& c : cases) {
    DiffViewModel diff;
    diff.computeDiff(kOriginal, kModified);
    for (const Step& step : c.steps)
      step(diff);
    EXPECT_EQ(describe(diff), c.expected) << c.name;
    EXPECT_EQ(diff.getPendingHunks().size(), c.pending) << c.name;
  }
}

TEST(DiffViewModel, StepsAnswerTheNewCurrentHunk) {
  DiffViewModel diff;
  diff.computeDiff(kOriginal, kModified);
  // Addresses are compared here, so a step must return a pointer into the model's own hunk list;
  // an equal copy would fail. The steps visit 1, then 0, then wrap to 2.
  EXPECT_EQ(diff.nextHunk(), &diff.diff()->hunks[1]);
  EXPECT_EQ(diff.prevHunk(), &diff.diff()->hunks[0]);
  EXPECT_EQ(diff.prevHunk(), &diff.diff()->hunks[2]);
  EXPECT_EQ(diff.currentHunk(), &diff.diff()->hunks[2]);

  diff.acceptHunk(1);
  const std::vector<DiffHunk> pending = diff.getPendingHunks();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0], diff.diff()->hunks[0]);
  EXPECT_EQ(pending[1], diff.diff()->hunks[2]);

  DiffViewModel single;
  single.computeDiff("a", "b");
  EXPECT_EQ(single.nextHunk(), single.currentHunk());
  EXPECT_EQ(single.prevHunk(), single.currentHunk());
  EXPECT_EQ(single.currentHunkIndex(), 0);
}

TEST(DiffViewModel, DecisionsShowInTheDiffReadEarlierAndANewDiffStartsAfresh) {
  DiffViewModel diff;
  diff.computeDiff(kOriginal, kModified);
  // The reference is taken before the decision. A copied optional would keep hunk 0 pending and
  // could not show the change.
  const std::optional<DiffResult>& shared = diff.diff();
  diff.rejectHunk(0);
  EXPECT_EQ(shared->hunks[0].state, HunkState::rejected);

  // Moving to hunk 1 while hunk 0 is already rejected makes the reset visible: the same texts must
  // bring back index 0 and three pending hunks.
  diff.nextHunk();
  diff.computeDiff(kOriginal, kModified);
  EXPECT_EQ(describe(diff), "[pending] pending pending");
}

TEST(DiffViewModel, ClearKeepsTheMode) {
  DiffViewModel diff;
  diff.setMode("side-by-side");
  diff.computeDiff(kOriginal, kModified);
  diff.nextHunk();
  diff.clear();
  EXPECT_EQ(diff.mode(), "side-by-side");
  EXPECT_EQ(describe(diff), "no diff");
  EXPECT_EQ(diff.currentHunkIndex(), -1);
  EXPECT_EQ(diff.currentHunk(), nullptr);
}

}  // namespace
}  // namespace zanfo::editor
