// Whatever places a caret or a selection's end, it stands between characters as the user sees
// them (grapheme clusters): a find, a cursor added at a byte column, the occurrences of a
// selection, an edit that joins clusters around the caret, and an undo or redo of one. Each row
// holds one of an accent, a skin tone, a family joined by ZWJ, a flag and a syllable of jamo, and
// each runs in fast mode and through the command registry alike.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/editor/support/cluster_samples.h"
#include "tests/editor/support/cursor_text.h"
#include "tests/editor/support/match_text.h"
#include "tests/editor/support/view_model_fixture.h"

namespace zanfo::editor {
namespace {

using testing::CursorText;
using testing::parseCursorText;
using testing::printCursorText;
using testing::printMatches;
using testing::ViewModelFixture;

constexpr ViewModelFixture::Mode kModes[] = {ViewModelFixture::Mode::fast,
                                             ViewModelFixture::Mode::registry};

std::string modeName(ViewModelFixture::Mode mode) {
  return mode == ViewModelFixture::Mode::fast ? "fast mode" : "registry";
}

// The lead of the family, its woman, a single regional indicator pair across two flags, and 가
// in jamo: each a piece of one of the samples that is a cluster of its own elsewhere.
#define MAN "\U0001F468"
#define WOMAN "\U0001F469"
#define THUMBS_UP "\U0001F44D"
#define TONE "\U0001F3FD"
#define T_INDICATOR "\U0001F1F9"
#define R_INDICATOR "\U0001F1F7"
#define JAMO_GA "\u1100\u1161"

struct FindRow {
  const char* text;
  const char* query;
  // The one match, as the selection a find makes of it.
  const char* match;
};

// A query that is a piece of a cluster matches only where it is whole clusters itself.
const FindRow kFindRows[] = {
    {CLUSTER_ACUTE_E " e", "e", CLUSTER_ACUTE_E " <e>|"},
    {"cafe\u0301 cafe", "cafe", "cafe\u0301 <cafe>|"},
    {CLUSTER_THUMBS " " THUMBS_UP, THUMBS_UP, CLUSTER_THUMBS " <" THUMBS_UP ">|"},
    {CLUSTER_FAMILY " " WOMAN, WOMAN, CLUSTER_FAMILY " <" WOMAN ">|"},
    {CLUSTER_FLAG CLUSTER_FLAG " " R_INDICATOR T_INDICATOR, R_INDICATOR T_INDICATOR,
     CLUSTER_FLAG CLUSTER_FLAG " <" R_INDICATOR T_INDICATOR ">|"},
    {CLUSTER_JAMO " " JAMO_GA, JAMO_GA, CLUSTER_JAMO " <" JAMO_GA ">|"},
};

TEST(ClusterPlacements, FindNextAndPreviousMatchOnlyWholeClusters) {
  for (const FindRow& row : kFindRows) {
    for (const bool regex : {false, true}) {
      SCOPED_TRACE(std::string(row.query) + (regex ? " as a pattern" : "") + " in " + row.text);
      ViewModelFixture fixture(std::string("|") + row.text);
      FindWidgetController& find = fixture.viewModel.findWidget;
      find.setQuery(fixture.document.buffer, row.query, SearchOptionsChange{.isRegex = regex});
      EXPECT_EQ(printMatches(fixture.document.buffer, find.matches()), row.match);
      for (const char* command : {"editor.action.findNext", "editor.action.findPrev"}) {
        fixture.run(command);
        ASSERT_TRUE(find.currentMatch());
        EXPECT_EQ(printMatches(fixture.document.buffer, {*find.currentMatch()}), row.match);
      }
    }
  }
}

TEST(ClusterPlacements, SelectingAllOccurrencesTakesOnlyWholeClusters) {
  for (const FindRow& row : kFindRows) {
    for (const auto mode : kModes) {
      SCOPED_TRACE(modeName(mode) + ": " + row.text);
      // The text searched for, selected where it stands whole.
      const std::string wholeFirst = std::string("<") + row.query + ">| " + row.text;
      const std::string expected = std::string("<") + row.query + ">| " + row.match;
      ViewModelFixture fixture(wholeFirst, mode);
      fixture.run("editor.action.selectAllOccurrences");
      EXPECT_EQ(fixture.print(), expected);
      fixture.run("editor.action.addNextOccurrence");
      EXPECT_EQ(fixture.print(), expected);
    }
  }
}

TEST(ClusterPlacements, ACursorAddedInsideAClusterStandsAtItsStart) {
  for (const std::string cluster :
       {CLUSTER_ACUTE_E, CLUSTER_THUMBS, CLUSTER_FAMILY, CLUSTER_FLAG, CLUSTER_JAMO}) {
    for (const auto mode : kModes) {
      for (std::size_t inside = 1; inside < cluster.size(); ++inside) {
        SCOPED_TRACE(modeName(mode) + ": " + cluster + " at byte " + std::to_string(inside));
        ViewModelFixture fixture("|ab " + cluster + "c", mode);
        CommandArgs at;
        at.line = 0;
        at.column = static_cast<double>(3 + inside);
        fixture.run("editor.action.addCursorAtPosition", at);
        EXPECT_EQ(fixture.print(), "|ab |" + cluster + "c");
      }
    }
  }
}

struct EditRow {
  const char* before;
  // What the edit types, or "" for Backspace.
  const char* typed;
  const char* after;
};

// Typing a piece that joins the cluster before the caret, and Backspace at a line's start that
// joins the character before the line break to the one after it, at two cursors at once. The
// caret ends behind what it typed, and where a join leaves it inside a cluster, at the
// cluster's start; undo and redo bring back the carets each step found and left.
const EditRow kEditRows[] = {
    {"e|\ne|", "\u0301", CLUSTER_ACUTE_E "|\n" CLUSTER_ACUTE_E "|"},
    {THUMBS_UP "|\n" THUMBS_UP "|", TONE, CLUSTER_THUMBS "|\n" CLUSTER_THUMBS "|"},
    {MAN "\u200D" WOMAN "\u200D\U0001F467|\nx|", "\u200D\U0001F466",
     CLUSTER_FAMILY "|\nx\u200D\U0001F466|"},
    {T_INDICATOR "|\n" T_INDICATOR "|", R_INDICATOR, CLUSTER_FLAG "|\n" CLUSTER_FLAG "|"},
    {"\u1100|\n\u1100|", "\u1161\u11A8", CLUSTER_JAMO "|\n" CLUSTER_JAMO "|"},
    {"a e\n|\u0301", "", "a |" CLUSTER_ACUTE_E},
    {"a " THUMBS_UP "\n|" TONE, "", "a |" CLUSTER_THUMBS},
    {"a " MAN "\u200D\n|" WOMAN, "", "a |" MAN "\u200D" WOMAN},
    {"a " T_INDICATOR "\n|" R_INDICATOR, "", "a |" CLUSTER_FLAG},
    {"a \u1100\n|\u1161\u11A8", "", "a |" CLUSTER_JAMO},
    // A closer that carries a mark is no closer to step over.
    {"(|)\u0301", ")", "()|)\u0301"},
};

// The registry's undo and redo place the first cursor of the step alone.
std::string firstCursorOnly(std::string_view marked) {
  CursorText state = parseCursorText(marked);
  TextBuffer buffer(state.text);
  return printCursorText(buffer, {state.cursors.front()});
}

TEST(ClusterPlacements, EditsThatJoinClustersAndTheirUndoLeaveNoCaretInsideOne) {
  for (const EditRow& row : kEditRows) {
    for (const auto mode : kModes) {
      SCOPED_TRACE(modeName(mode) + ": " + row.before);
      const bool fast = mode == ViewModelFixture::Mode::fast;
      ViewModelFixture fixture(row.before, mode);
      if (*row.typed != '\0') {
        fixture.type(row.typed);
      } else {
        fixture.run("editor.action.deleteLeft");
      }
      EXPECT_EQ(fixture.print(), row.after);
      fixture.run("editor.action.undo");
      EXPECT_EQ(fixture.print(), fast ? row.before : firstCursorOnly(row.before));
      fixture.run("editor.action.redo");
      EXPECT_EQ(fixture.print(), fast ? row.after : firstCursorOnly(row.after));
    }
  }
}

#undef MAN
#undef WOMAN
#undef THUMBS_UP
#undef TONE
#undef T_INDICATOR
#undef R_INDICATOR
#undef JAMO_GA

}  // namespace
}  // namespace zanfo::editor
