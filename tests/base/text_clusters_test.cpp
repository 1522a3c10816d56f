// The characters as the user sees them: a table of clusters with the cells each takes, and an
// oracle that walks every text from its start, pair by pair, with utf8proc's own break rule (and
// the cut rule written out again), which the answers found anywhere in the text must match.
#include "base/text_clusters.h"

#include <gtest/gtest.h>
#include <utf8proc.h>

#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "tests/support/random_seed.h"

namespace zanfo {
namespace {

std::string utf8(std::initializer_list<char32_t> codePoints) {
  std::string out;
  for (const char32_t c : codePoints)
    appendUtf8(out, c);
  return out;
}

const std::string kAcuteE = "e\xCC\x81";
const std::string kThumbsUpMediumTone = utf8({0x1F44D, 0x1F3FD});
const std::string kFamily = utf8({0x1F468, 0x200D, 0x1F469, 0x200D, 0x1F467, 0x200D, 0x1F466});
const std::string kFlagTurkey = utf8({0x1F1F9, 0x1F1F7});
const std::string kFlagGermany = utf8({0x1F1E9, 0x1F1EA});
const std::string kJamoSyllable = utf8({0x1100, 0x1161, 0x11A8});  // 각 spelled in jamo

struct ClusterCase {
  const char* name;
  std::vector<std::string> clusters;
  std::vector<int> cells;
};

const ClusterCase kClusterCases[] = {
    {"a letter and its accent", {"c", "a", "f", kAcuteE, "!"}, {1, 1, 1, 1, 1}},
    {"an emoji and its skin tone", {"a", kThumbsUpMediumTone, "b"}, {1, 2, 1}},
    {"a family joined by ZWJ", {kFamily, kFamily, "."}, {2, 2, 1}},
    {"flags pair their regional indicators; one left over stands alone",
     {kFlagTurkey, kFlagGermany, utf8({0x1F1EB})},
     {2, 2, 2}},
    {"a Hangul syllable spelled in jamo", {kJamoSyllable, "x", utf8({0xAC01})}, {2, 1, 2}},
    {"a text symbol shown as an emoji by its selector, a keycap, the symbol alone",
     {utf8({0x2764, 0xFE0F}), utf8({'#', 0xFE0F, 0x20E3}), utf8({0x2764})},
     {2, 2, 1}},
    {"a flag spelled in tags",
     {utf8({0x1F3F4, 0xE0067, 0xE0062, 0xE0065, 0xE006E, 0xE0067, 0xE007F})},
     {2}},
    {"a spacing mark joins its consonant, a prepended mark its digit",
     {utf8({0x915, 0x93F}), utf8({0x600, '1'}), "2"},
     {1, 1, 1}},
    {"CJK, kana and fullwidth forms",
     {"\xE4\xB8\xAD", "\xE3\x81\x8B", "\xEF\xBC\xA1", "a"},
     {2, 2, 2, 1}},
    {"malformed bytes stand alone, also before a mark",
     {"\xC0", "\x80", "\xE4", "\xB8", "\xCC\x81", "x"},
     {1, 1, 1, 1, 1, 1}},
    {"what shows nothing alone still takes a cell: a lone mark, a tab, a soft hyphen, a joiner",
     {"\xCC\x81", "\t", "\xC2\xAD", "\xE2\x80\x8D", "\r\n", "z"},
     {1, 1, 1, 1, 1, 1}},
};

TEST(TextClusters, EachClusterIsFoundFromAnyOfItsBytesAndTakesItsCells) {
  for (const ClusterCase& c : kClusterCases) {
    SCOPED_TRACE(c.name);
    std::string text;
    std::vector<std::int64_t> starts;
    for (const std::string& cluster : c.clusters) {
      starts.push_back(static_cast<std::int64_t>(text.size()));
      text += cluster;
    }
    const auto size = static_cast<std::int64_t>(text.size());
    starts.push_back(size);
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
      for (std::int64_t at = starts[k]; at < starts[k + 1]; ++at) {
        EXPECT_EQ(clusterStart(text, at), starts[k]) << at;
        EXPECT_EQ(clusterEnd(text, at), starts[k + 1]) << at;
        EXPECT_EQ(isClusterBoundary(text, at), at == starts[k]) << at;
      }
      // A walk from any boundary gives the clusters from there on, with their cells.
      ClusterWalk walk(text, starts[k]);
      for (std::size_t j = k; j + 1 < starts.size(); ++j) {
        ASSERT_FALSE(walk.done());
        const Cluster cluster = walk.next();
        EXPECT_EQ(cluster.start, starts[j]);
        EXPECT_EQ(cluster.end, starts[j + 1]);
        EXPECT_EQ(cluster.cells, c.cells[j]) << j;
      }
      EXPECT_TRUE(walk.done());
    }
    EXPECT_EQ(clusterStart(text, size + 3), size);
    EXPECT_EQ(clusterEnd(text, size), size);
    EXPECT_EQ(clusterEnd(text, -1), 0);
  }
}

TEST(TextClusters, BackspaceTakesAMarkOfALetterAndEverythingElseWhole) {
  const struct {
    std::string before;  // the text before the caret
    std::size_t left;    // what Backspace leaves of it
  } cases[] = {
      {"caf" + kAcuteE, 4},
      {kAcuteE + "\xCC\xA3", 3},  // e, acute, dot below: the dot goes
      {"x" + kThumbsUpMediumTone, 1},
      {kFamily, 0},
      {kFlagTurkey + kFlagGermany, kFlagTurkey.size()},
      {kJamoSyllable, 0},
      {utf8({0x2764, 0xFE0F}), 0},
      {utf8({'1', 0x301}), 0},  // a digit is no letter
      {"\xC0\x80", 1},
      {"ab", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(backspaceStart(c.before, static_cast<std::int64_t>(c.before.size())),
              static_cast<std::int64_t>(c.left))
        << c.before;
  }
}

// The oracle: every boundary of the text, by a walk from its start that asks utf8proc about each
// pair of characters in turn, a malformed byte standing alone, and the text cut where a span of
// kClusterCutSpan bytes holds no character start that breaks whatever comes before.
std::vector<bool> boundariesFromTheStart(std::string_view text) {
  const auto size = static_cast<std::int64_t>(text.size());
  std::vector<std::int64_t> starts;
  for (std::int64_t at = 0; at < size;) {
    starts.push_back(at);
    at += static_cast<std::int64_t>(decodeUtf8At(text, static_cast<std::size_t>(at)).length);
  }
  const auto valueAt = [&](std::int64_t at) {
    return decodeUtf8At(text, static_cast<std::size_t>(at));
  };
  // breaksAlone[i]: the pair before starts[i] breaks, whatever came before it.
  std::vector<bool> breaksAlone(starts.size(), true);
  for (std::size_t i = 1; i < starts.size(); ++i) {
    const Utf8Character a = valueAt(starts[i - 1]);
    const Utf8Character b = valueAt(starts[i]);
    if (a.isMalformed() || b.isMalformed()) continue;
    const auto klass =
        utf8proc_get_property(static_cast<utf8proc_int32_t>(a.codePoint))->boundclass;
    breaksAlone[i] = klass != UTF8PROC_BOUNDCLASS_EXTEND && klass != UTF8PROC_BOUNDCLASS_ZWJ &&
                     klass != UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR &&
                     utf8proc_grapheme_break(static_cast<utf8proc_int32_t>(a.codePoint),
                                             static_cast<utf8proc_int32_t>(b.codePoint));
  }
  std::vector<bool> cut(starts.size(), false);
  for (std::int64_t span = 2; span * kClusterCutSpan < size; ++span) {
    std::size_t first = 0;
    while (first < starts.size() && starts[first] < span * kClusterCutSpan)
      ++first;
    if (first == starts.size()) break;
    bool safe = false;
    for (std::size_t i = first + 1; i-- > 0 && starts[i] >= (span - 1) * kClusterCutSpan;)
      safe = safe || breaksAlone[i];
    cut[first] = !safe;
  }
  std::vector<bool> boundary(static_cast<std::size_t>(size) + 1, false);
  boundary[0] = true;
  boundary[static_cast<std::size_t>(size)] = true;
  utf8proc_int32_t state = 0;
  for (std::size_t i = 1; i < starts.size(); ++i) {
    const Utf8Character a = valueAt(starts[i - 1]);
    const Utf8Character b = valueAt(starts[i]);
    bool breaks =
        cut[i] || a.isMalformed() || b.isMalformed() ||
        utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(a.codePoint),
                                         static_cast<utf8proc_int32_t>(b.codePoint), &state);
    if (breaks) state = 0;
    boundary[static_cast<std::size_t>(starts[i])] = breaks;
  }
  return boundary;
}

void expectAsTheOracleSays(const std::string& text, std::int64_t step) {
  const std::vector<bool> boundary = boundariesFromTheStart(text);
  const auto size = static_cast<std::int64_t>(text.size());
  std::vector<std::int64_t> previous(boundary.size());
  std::vector<std::int64_t> next(boundary.size());
  for (std::int64_t at = 0, last = 0; at <= size; ++at) {
    if (boundary[static_cast<std::size_t>(at)]) last = at;
    previous[static_cast<std::size_t>(at)] = last;
  }
  for (std::int64_t at = size, first = size; at >= 0; --at) {
    next[static_cast<std::size_t>(at)] = first;
    if (boundary[static_cast<std::size_t>(at)]) first = at;
  }
  for (std::int64_t at = 0; at < size; at += step) {
    ASSERT_EQ(clusterStart(text, at), previous[static_cast<std::size_t>(at)]) << at;
    ASSERT_EQ(clusterEnd(text, at), next[static_cast<std::size_t>(at)]) << at;
  }
  // A walk over the whole text meets every boundary.
  std::int64_t count = 0;
  for (ClusterWalk walk(text, 0); !walk.done(); ++count) {
    const Cluster cluster = walk.next();
    ASSERT_TRUE(boundary[static_cast<std::size_t>(cluster.end)]) << cluster.end;
  }
  EXPECT_EQ(count, std::count(boundary.begin(), boundary.end(), true) - 1);
}

// Pieces of clusters that join what stands beside them, or break it, and malformed bytes.
const std::string kJoiningPieces[] = {"a",
                                      " ",
                                      kAcuteE.substr(1),
                                      "\xE2\x80\x8D",
                                      kFamily.substr(0, 4),
                                      utf8({0x1F3FD}),
                                      utf8({0x1F1F9}),
                                      utf8({0x1100}),
                                      utf8({0x1161}),
                                      utf8({0x11A8}),
                                      "\xE4\xB8\xAD",
                                      utf8({0x600}),
                                      utf8({0x93F}),
                                      utf8({0xFE0F}),
                                      "\r",
                                      "\n",
                                      "\x80",
                                      "\xC0",
                                      "\xE4\xB8"};

// Fewer than `most` of the pieces, picked at random.
std::string randomText(std::mt19937& random, unsigned most) {
  std::string text;
  for (auto i = random() % most; i > 0; --i)
    text += kJoiningPieces[random() % std::size(kJoiningPieces)];
  return text;
}

TEST(TextClusters, AnswersFoundAnywhereMatchAWalkFromTheStart) {
  const unsigned seed = testsupport::randomSeedForRun();
  SCOPED_TRACE("ZANFO_TEST_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  for (int round = 0; round < 200; ++round)
    expectAsTheOracleSays(randomText(random, 60), 1);
}

// An edit before `from` changes no boundary from settledClustersFrom on: the oracle's
// boundaries of the texts before and after the edit agree there, whatever stood before.
TEST(TextClusters, TheClustersSettleBehindAnEdit) {
  const unsigned seed = testsupport::randomSeedForRun();
  SCOPED_TRACE("ZANFO_TEST_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  for (int round = 0; round < 300; ++round) {
    const std::string kept = randomText(random, 40);
    const std::string before = randomText(random, 12) + kept;
    const std::string after = randomText(random, 12) + kept;
    const auto from = static_cast<std::int64_t>(after.size() - kept.size());
    const std::int64_t settled = settledClustersFrom(after, from);
    ASSERT_GE(settled, std::min<std::int64_t>(from, static_cast<std::int64_t>(after.size())));
    const std::vector<bool> old = boundariesFromTheStart(before);
    const std::vector<bool> now = boundariesFromTheStart(after);
    const auto shift =
        static_cast<std::int64_t>(before.size()) - static_cast<std::int64_t>(after.size());
    for (std::int64_t at = settled; at <= static_cast<std::int64_t>(after.size()); ++at) {
      ASSERT_EQ(now[static_cast<std::size_t>(at)], old[static_cast<std::size_t>(at + shift)])
          << at << " of " << after.size() << ", settled at " << settled;
    }
  }
  // Ordinary text settles within a few characters.
  EXPECT_LE(settledClustersFrom("some JSON: {\"a\": 1}", 2), 12);
  // A run too long to hold a safe point is cut where the text's start puts the cuts: nothing
  // after such a run's start settles.
  std::string marks = "a";
  for (int i = 0; i < 20'000; ++i)
    marks += "\xCC\x81";
  const std::string tail = "x y " + marks + " z";
  for (const std::string& prefix : {std::string("p"), std::string("pq")}) {
    const std::string text = prefix + tail;
    EXPECT_EQ(settledClustersFrom(text, 0), static_cast<std::int64_t>(text.size()));
  }
  const std::string runFirst = marks + " then words";
  EXPECT_LT(settledClustersFrom(runFirst, static_cast<std::int64_t>(marks.size())),
            static_cast<std::int64_t>(runFirst.size()));
}

TEST(TextClusters, RunsWithoutASafePointAreCutSoThatNoAnswerWalksTheLine) {
  // Thousands of marks on one letter, and of regional indicators in a row: each long past
  // several spans, with ordinary text around them.
  std::string marks = "ab";
  for (int i = 0; i < 40'000; ++i)
    marks += "\xCC\x81";
  marks += "cd";
  std::string indicators = "x";
  for (int i = 0; i < 20'001; ++i)
    indicators += utf8({0x1F1F9});
  indicators += kAcuteE;
  for (const std::string& text : {marks, indicators}) {
    SCOPED_TRACE(text.size());
    expectAsTheOracleSays(text, 997);
    // The clusters are cut, not joined across the whole run.
    EXPECT_LE(clusterEnd(text, 3) - clusterStart(text, 3), 2 * kClusterCutSpan);
  }
}

}  // namespace
}  // namespace zanfo
