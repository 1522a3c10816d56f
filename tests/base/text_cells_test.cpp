// The cells clusters take on screen, and the index that finds them in a long line: what the
// index answers must be what a walk over every cluster gives.
#include "base/text_cells.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/random_seed.h"

namespace zanfo {
namespace {

// Checks how many screen cells text takes, and that an index over a long line answers as a plain
// walk does. A small table fixes the cell counts; the walk then becomes the reference for indexes
// built from scratch and for indexes carried through a chain of random edits. Such an index is
// made from the edited text, the previous index and a description of the edit, so the last test
// checks those descriptions: how one is found from two texts, and how two in a row merge into one.
TEST(TextCells, EachClusterTakesTheCellsOfItsWidestPart) {
  struct Case {
    const char* name;
    std::string text;
    std::int64_t cells;
  };
  // Controls count one cell, so the first text gives 12 for its 12 bytes. In the malformed case
  // the leading three bytes are a whole ideograph with two cells, and the six stray bytes after it
  // add one each, which makes 8.
  const Case cases[] = {
      {"ASCII, controls included", "a{\"b\": 1}\t~\x7f", 12},
      {"Turkish letters", "\xC4\xB1\xC4\xB0\xC4\x9F\xC5\x9F\xC3\xA7\xC3\xB6", 6},  // ıİğşçö
      {"CJK ideographs, kana and Hangul", "\xE4\xB8\xAD\xE3\x81\x8B\xED\x95\x9C", 6},  // 中か한
      {"fullwidth forms", "\xEF\xBC\xA1\xE3\x80\x80", 4},           // Ａ and the ideographic space
      {"emoji shown as emoji", "\xF0\x9F\x98\x80\xE2\x98\x95", 4},  // 😀☕
      {"a combining accent joins its letter", "e\xCC\x81", 1},
      {"a family of four joined by ZWJ takes two",
       "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\xE2\x80\x8D"
       "\xF0\x9F\x91\xA6",
       2},
      {"a skin tone joins its emoji", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 2},
      {"a flag takes two", "\xF0\x9F\x87\xB9\xF0\x9F\x87\xB7", 2},
      {"a symbol with the emoji selector takes two", "\xE2\x9D\xA4\xEF\xB8\x8F", 2},
      {"Hangul vowel and final jamo join the syllable", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", 2},
      {"the soft hyphen stands alone in a cell",
       "a\xC2\xAD"
       "b",
       3},
      {"a mark with nothing before it takes a cell", "\xCC\x81x", 2},
      {"symbols that are text by default take one", "\xC2\xA9\xE2\x9D\xA4\xE2\x86\x92", 3},
      {"malformed bytes take one each", "\xE4\xB8\x80\xE4\xB8\xFF\x80\xC0\x80", 8},
      {"the empty text", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cellsOf(c.text), c.cells);
    EXPECT_EQ(CellIndex(c.text).cellCount(), c.cells);
  }
}

// Where each cluster starts and the cells before it, one cluster at a time.
struct Walked {
  std::vector<Cluster> clusters;
  // Runs parallel to clusters: entry i is the sum of the cells of clusters 0 to i - 1.
  std::vector<std::int64_t> cellsBefore;
  std::int64_t cells = 0;
};

Walked walk(std::string_view text) {
  Walked w;
  for (ClusterWalk clusters(text, 0); !clusters.done();) {
    w.clusters.push_back(clusters.next());
    // Stored before this cluster's cells are added, so the first entry is 0. An ideograph followed
    // by a letter gives 0 and 2, with 3 cells in total.
    w.cellsBefore.push_back(w.cells);
    w.cells += w.clusters.back().cells;
  }
  return w;
}

// The index is handed the text again with each query, so both must belong together. A failed
// ASSERT leaves this helper but not the test that called it.
void expectAsAWalkGives(const std::string& text, const CellIndex& index) {
  const Walked w = walk(text);
  const auto size = static_cast<std::int64_t>(text.size());
  ASSERT_EQ(index.cellCount(), w.cells);
  for (std::size_t i = 0; i < w.clusters.size(); ++i) {
    const Cluster& cluster = w.clusters[i];
    ASSERT_EQ(index.cellsBefore(text, cluster.start), w.cellsBefore[i]) << cluster.start;
    // Inside a cluster: the cluster counts whole.
    if (cluster.end > cluster.start + 1) {
      // With a letter and then an ideograph, offset 2 lies inside the ideograph and gives 1 + 2 =
      // 3 cells, not 1.
      ASSERT_EQ(index.cellsBefore(text, cluster.start + 1), w.cellsBefore[i] + cluster.cells);
    }
  }
  // Offsets outside the text are clamped: past the end gives the total, below zero gives none.
  EXPECT_EQ(index.cellsBefore(text, size + 9), w.cells);
  EXPECT_EQ(index.cellsBefore(text, -2), 0);
  // Each cell is covered by the cluster whose cells hold it.
  std::size_t k = 0;
  for (std::int64_t cell = 0; cell < w.cells; ++cell) {
    // k never moves back because cell only grows. For an ideograph and a letter, cells 0 and 1
    // stay on the first cluster and cell 2 moves to the second. The loop cannot run off the end,
    // since cell is below the total.
    while (w.cellsBefore[k] + w.clusters[k].cells <= cell)
      ++k;
    ASSERT_EQ(index.clusterAtCell(text, cell), w.clusters[k].start) << cell;
  }
  // A cell at or past the total maps to the end of the text, and a negative one to its start.
  EXPECT_EQ(index.clusterAtCell(text, w.cells), size);
  EXPECT_EQ(index.clusterAtCell(text, w.cells + 40), size);
  EXPECT_EQ(index.clusterAtCell(text, -1), 0);
}

// Some pieces join what stands before them, such as the joiner after an emoji, and one is nothing
// but broken bytes. mixedText takes its index modulo 9, the number of pieces here, so the two must
// change together.
const char* const kPieces[] = {"abc",          "\xE4\xB8\xAD", "\xF0\x9F\x98\x80",
                               "e\xCC\x81",    "\xC4\xB1",     "\xE2\x80\x8D",
                               "\x80\xE2\x82", "{\"k\": 1}",   "\xF0\x9F\x87\xB9\xF0\x9F\x87\xB7"};

std::string mixedText() {
  std::string mixed;
  // 7 and 9 share no factor, so the steps go through all the pieces, and i / 13 shifts the order
  // now and then: i = 12 picks piece 3, and i = 13 picks piece 2 instead of 1. The text is the
  // same on each run.
  for (int i = 0; i < 900; ++i)
    mixed += kPieces[(i * 7 + i / 13) % 9];
  return mixed;
}

// A cluster longer than the index's stride: a letter with three hundred marks.
std::string textWithALongCluster() {
  // The marks join the b, not the a, so the long cluster starts at byte 1 and is 601 bytes long
  // while taking one cell.
  std::string longCluster = "ab";
  for (int i = 0; i < 300; ++i)
    longCluster += "\xCC\x81";
  return longCluster + "\xE4\xB8\xAD" + std::string(600, 'z');
}

TEST(TextCells, TheIndexAnswersWhatAWalkOverEveryClusterGives) {
  const std::string ascii(1500, 'x');
  // The empty text has no clusters, so there the loops do nothing and just the answers at and
  // beyond the bounds are checked.
  for (const std::string& text : {std::string(), ascii, mixedText(), textWithALongCluster()}) {
    SCOPED_TRACE(text.size());
    expectAsAWalkGives(text, CellIndex(text));
  }
}

// An index kept up to date across edits answers as one made of the edited text: edits of a few
// bytes anywhere, pieces that join clusters across the edit's edges (marks, joiners, regional
// indicators), and a run of marks too long to hold a safe point.
TEST(TextCells, AnIndexKeptAcrossEditsAnswersAsANewOne) {
  std::string marks = "a";
  for (int i = 0; i < 20'000; ++i)
    marks += "\xCC\x81";
  const std::string inserts[] = {
      "",       "x",   "\xCC\x81", "\xE2\x80\x8D", "\xF0\x9F\x87\xB9", "\xE4\xB8\xAD\xE4\xB8\xAD",
      "ab\ncd", "\x80"};
  const unsigned seed = testsupport::randomSeedForRun();
  SCOPED_TRACE("ZANFO_TEST_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  for (std::string text : {std::string(1500, 'x'), mixedText(), textWithALongCluster(),
                           std::string(5000, 'y') + marks + "tail"}) {
    CellIndex index(text);
    for (int step = 0; step < 12; ++step) {
      // The + 1 allows an insertion at the very end and keeps the divisor above zero for an empty
      // text. The offset is a byte, so an edit may split a character.
      const auto at = random() % (text.size() + 1);
      const auto removed = std::min<std::size_t>(random() % 6, text.size() - at);
      const std::string inserted = inserts[random() % std::size(inserts)];
      std::string edited = text;
      edited.replace(at, removed, inserted);
      // The offset and the removed length are measured in the text before the edit, the inserted
      // length in the text after it.
      const TextDifference difference{static_cast<std::int64_t>(at),
                                      static_cast<std::int64_t>(removed),
                                      static_cast<std::int64_t>(inserted.size())};
      // Each index is made from the one before, so a mistake in one step is carried into the steps
      // after it instead of being wiped out by a fresh build.
      index = CellIndex(edited, index, difference);
      text = std::move(edited);
      SCOPED_TRACE("step " + std::to_string(step) + " at " + std::to_string(at));
      expectAsAWalkGives(text, index);
    }
  }
}

TEST(TextCells, TwoTextsDifferInOneStretchAndTwoDifferencesMakeOne) {
  EXPECT_EQ(differenceBetween("abc", "abc"), std::nullopt);
  EXPECT_EQ(differenceBetween("abcdef", "abXYef"), (TextDifference{2, 2, 2}));
  // The added letters could stand anywhere in the run; the common start is taken first, which puts
  // them at 4.
  EXPECT_EQ(differenceBetween("aaaa", "aaaaaa"), (TextDifference{4, 0, 2}));
  EXPECT_EQ(differenceBetween("", "x"), (TextDifference{0, 0, 1}));
  const std::string a = std::string(9000, 'q') + "middle" + std::string(9000, 'r');
  EXPECT_EQ(differenceBetween(a, std::string(9000, 'q') + std::string(9000, 'r')),
            (TextDifference{9000, 6, 0}));
  // Two edits one after the other: the stretch that covers both takes A to C.
  const unsigned seed = testsupport::randomSeedForRun();
  SCOPED_TRACE("ZANFO_TEST_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  for (int round = 0; round < 500; ++round) {
    // Texts of 2 to 17 bytes make the two random edits overlap or touch often, which is where
    // merging them is hardest.
    const std::string textA =
        std::string(random() % 12, 'a') + "bc" + std::string(random() % 5, 'd');
    const auto edit = [&](const std::string& text, TextDifference& made) {
      const auto at = random() % (text.size() + 1);
      const auto removed = std::min<std::size_t>(random() % 4, text.size() - at);
      const std::string inserted(random() % 4, static_cast<char>('w' + random() % 3));
      made = {static_cast<std::int64_t>(at), static_cast<std::int64_t>(removed),
              static_cast<std::int64_t>(inserted.size())};
      return text.substr(0, at) + inserted + text.substr(at + removed);
    };
    TextDifference first;
    TextDifference second;
    const std::string textB = edit(textA, first);
    const std::string textC = edit(textB, second);
    // The second edit's offset counts in B, not in A. Take abcd with {1, 1, 2} giving awwcd, then
    // {3, 1, 0} giving awwd: the merged {1, 2, 2} replaces bc with ww.
    const TextDifference both = followedBy(first, second);
    // Checks that A and C agree before the stretch and after it, where removed counts in A and
    // inserted in C. A stretch wider than needed would pass as well.
    ASSERT_EQ(textA.substr(0, static_cast<std::size_t>(both.at)),
              textC.substr(0, static_cast<std::size_t>(both.at)));
    ASSERT_EQ(textA.substr(static_cast<std::size_t>(both.at + both.removed)),
              textC.substr(static_cast<std::size_t>(both.at + both.inserted)));
  }
}

}  // namespace
}  // namespace zanfo
