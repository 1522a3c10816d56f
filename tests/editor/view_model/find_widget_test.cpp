#include "editor/view_model/find_widget.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/editor/support/match_text.h"

namespace zanfo::editor {
namespace {

using testing::printMatches;

// The buffer with the current match shown as a selection: "one <two>| three".
std::string printCurrent(const TextBuffer& buffer, const FindWidgetController& widget) {
  std::vector<SearchMatch> current;
  if (const std::optional<SearchMatch> match = widget.currentMatch()) current.push_back(*match);
  return printMatches(buffer, current);
}

TEST(FindWidget, ANewWidgetIsClosedAndEmpty) {
  const FindWidgetController widget;
  EXPECT_EQ(widget.state(), (FindWidgetState{.query = "",
                                             .isRegex = false,
                                             .caseSensitive = true,
                                             .wholeWord = false,
                                             .matchCount = 0,
                                             .currentMatch = 0,
                                             .replaceText = "",
                                             .replaceVisible = false,
                                             .isOpen = false}));
  EXPECT_FALSE(widget.currentMatch());
  EXPECT_TRUE(widget.matches().empty());
}

TEST(FindWidget, StepsThroughTheMatchesOfItsQuery) {
  using Step = std::function<void(FindWidgetController&)>;
  const Step next = [](FindWidgetController& w) { w.nextMatch(); };
  const Step prev = [](FindWidgetController& w) { w.prevMatch(); };
  const auto nearest = [](std::int64_t offset) {
    return Step([offset](FindWidgetController& w) { w.goToNearest(offset); });
  };
  const struct {
    std::vector<Step> steps;
    std::string expected;
  } cases[] = {
      {{}, "<one>| two one two one"},
      {{next}, "one two <one>| two one"},
      {{next, next}, "one two one two <one>|"},
      {{next, next, next}, "<one>| two one two one"},
      {{prev}, "one two one two <one>|"},
      {{prev, prev}, "one two <one>| two one"},
      {{nearest(1)}, "one two <one>| two one"},
      {{nearest(8)}, "one two <one>| two one"},
      {{nearest(17)}, "<one>| two one two one"},
  };
  for (const auto& c : cases) {
    const TextBuffer buffer("one two one two one");
    FindWidgetController widget;
    widget.open();
    widget.setQuery(buffer, "one");
    for (const Step& step : c.steps)
      step(widget);
    EXPECT_EQ(printCurrent(buffer, widget), c.expected);
  }
}

TEST(FindWidget, StateCountsTheMatchesFromOne) {
  const TextBuffer buffer("ab ab ab");
  FindWidgetController widget;
  widget.setQuery(buffer, "ab");
  EXPECT_EQ(widget.nextMatch()->offset, 3);
  EXPECT_EQ(widget.state().currentMatch, 2);
  EXPECT_EQ(widget.state().matchCount, 3);
  widget.nextMatch();
  EXPECT_EQ(widget.nextMatch()->offset, 0);
  EXPECT_EQ(widget.state().currentMatch, 1);

  FindWidgetController none;
  none.setQuery(buffer, "zz");
  EXPECT_FALSE(none.nextMatch());
  EXPECT_FALSE(none.prevMatch());
  EXPECT_FALSE(none.goToNearest(0));
  EXPECT_EQ(none.state().currentMatch, 0);
}

// The state shows what was set, not defaults and not the length of a match.
TEST(FindWidget, StateReportsTheQueryAndOptionsInForce) {
  const TextBuffer buffer("Cat cat CAT");
  FindWidgetController widget;
  widget.setQuery(buffer, "c.t", SearchOptionsChange{.isRegex = true});
  FindWidgetState state = widget.state();
  EXPECT_EQ(state.query, "c.t");
  EXPECT_TRUE(state.isRegex);
  EXPECT_TRUE(state.caseSensitive);
  EXPECT_EQ(state.matchCount, 1);

  // Options given later merge over those in force.
  widget.setQuery(buffer, "c.t", SearchOptionsChange{.caseSensitive = false});
  state = widget.state();
  EXPECT_TRUE(state.isRegex);
  EXPECT_FALSE(state.caseSensitive);
  EXPECT_FALSE(state.wholeWord);
  EXPECT_EQ(state.matchCount, 3);

  // A query that matches nothing is still the query.
  widget.setQuery(buffer, "dog");
  EXPECT_EQ(widget.state().query, "dog");
  EXPECT_EQ(widget.state().matchCount, 0);
}

TEST(FindWidget, OpenCloseAndTheReplaceRow) {
  const TextBuffer buffer("x y x");
  FindWidgetController widget;
  // A query set while closed is there with its matches when the panel opens.
  widget.setQuery(buffer, "x");
  widget.open();
  EXPECT_EQ(widget.state().matchCount, 2);
  widget.open();
  EXPECT_TRUE(widget.state().isOpen);
  EXPECT_EQ(widget.state().query, "x");

  // As the replace command drives it: open, then toggle the row, again and again.
  for (const bool shown : {true, false, true}) {
    widget.open();
    widget.toggleReplace();
    EXPECT_EQ(widget.state().replaceVisible, shown);
    EXPECT_TRUE(widget.state().isOpen);
  }
  widget.setReplaceText("z");

  widget.close();
  FindWidgetState state = widget.state();
  EXPECT_FALSE(state.isOpen);
  EXPECT_EQ(state.query, "");
  EXPECT_EQ(state.matchCount, 0);
  EXPECT_EQ(state.currentMatch, 0);
  EXPECT_EQ(state.replaceText, "z");
  EXPECT_TRUE(state.replaceVisible);

  // Opening again does not search.
  widget.open();
  EXPECT_EQ(widget.state().matchCount, 0);
  EXPECT_FALSE(widget.nextMatch());
}

TEST(FindWidget, ReplaceCurrent) {
  const struct {
    std::string text;
    std::string query;
    std::optional<SearchOptionsChange> options;
    std::string replacement;
    int nextSteps;
    std::string expected;  // the buffer with the match current afterwards
    std::string answered;  // the answer shown on the buffer, or "none"
  } cases[] = {
      // Matches at 0, 10 and 20 with the first current: the one that was at 10 becomes current,
      // and it is also the answer.
      {"ab3456789 ab3456789 ab",
       "ab",
       {},
       "Q",
       0,
       "Q3456789 <ab>|3456789 ab",
       "Q3456789 <ab>|3456789 ab"},
      // The last match replaced: the index falls off the list and goes back to the first.
      {"ab-ab-ab", "ab", {}, "Q", 2, "<ab>|-ab-Q", "<ab>|-ab-Q"},
      // A replacement that holds the query: the answer is the match after the inserted text,
      // which is not made current.
      {"a a", "a", {}, "aa", 0, "<a>|a a", "aa <a>|"},
      {"key=1 key=2", "(\\w+)=(\\d)", SearchOptionsChange{.isRegex = true}, "$2:$1", 0,
       "1:key <key=2>|", "1:key <key=2>|"},
      {"only", "only", {}, "gone", 0, "gone", "none"},
      {"abc", "zz", {}, "Q", 0, "abc", "none"},
  };
  for (const auto& c : cases) {
    TextBuffer buffer(c.text);
    FindWidgetController widget;
    widget.setQuery(buffer, c.query, c.options);
    for (int i = 0; i < c.nextSteps; ++i)
      widget.nextMatch();
    widget.setReplaceText(c.replacement);
    const std::optional<SearchMatch> answer = widget.replaceCurrent(buffer, c.query, c.options);
    EXPECT_EQ(printCurrent(buffer, widget), c.expected) << c.text;
    EXPECT_EQ(answer ? printMatches(buffer, {*answer}) : "none", c.answered) << c.text;
  }
}

// Options left out of a replace are those in force, for the replace as for the search after it:
// a caseless search replaces caselessly and finds its next match caselessly.
TEST(FindWidget, ReplacingWithoutOptionsKeepsTheOptionsInForce) {
  TextBuffer buffer("ab AB aB");
  FindWidgetController widget;
  widget.setQuery(buffer, "ab", SearchOptionsChange{.caseSensitive = false});
  widget.nextMatch();
  widget.setReplaceText("x");
  const std::optional<SearchMatch> next = widget.replaceCurrent(buffer, "ab");
  ASSERT_TRUE(next);
  EXPECT_EQ(printMatches(buffer, {*next}), "ab x <aB>|");
  EXPECT_EQ(printMatches(buffer, widget.matches()), "<ab>| x <aB>|");
  EXPECT_FALSE(widget.state().caseSensitive);

  EXPECT_EQ(widget.doReplaceAll(buffer, "AB"), 2);
  EXPECT_EQ(buffer.getText(), "x x x");
  EXPECT_EQ(widget.state().query, "AB");
  EXPECT_EQ(widget.state().matchCount, 0);
}

TEST(FindWidget, ReplaceAll) {
  const struct {
    std::string text;
    std::string query;
    std::optional<SearchOptionsChange> options;
    std::string replacement;
    std::int64_t count;
    std::string expected;  // every match afterwards shown on the buffer
  } cases[] = {
      {"a-b-a-a", "a", {}, "xy", 3, "xy-b-xy-xy"},
      {"a-b-a-a", "a", {}, "aa", 3, "<a>|<a>|-b-<a>|<a>|-<a>|<a>|"},
      {"one One ONE", "one", SearchOptionsChange{.caseSensitive = false}, "1", 3, "1 1 1"},
      {"x1 y22", "([a-z])(\\d+)", SearchOptionsChange{.isRegex = true}, "$2$1", 2, "1x 22y"},
      {"nothing here", "zz", {}, "Q", 0, "nothing here"},
  };
  for (const auto& c : cases) {
    TextBuffer buffer(c.text);
    FindWidgetController widget;
    widget.setQuery(buffer, c.query, c.options);
    widget.setReplaceText(c.replacement);
    EXPECT_EQ(widget.doReplaceAll(buffer, c.query, c.options), c.count) << c.text;
    EXPECT_EQ(printMatches(buffer, widget.matches()), c.expected) << c.text;
  }
}

TEST(FindWidget, FollowsEditsAndSharesItsMatchList) {
  TextBuffer buffer("ab ab");
  FindWidgetController widget;
  widget.setQuery(buffer, "ab");
  const std::vector<SearchMatch>* list = &widget.matches();
  EXPECT_EQ(list, &widget.search().matches());
  buffer.applyEdits({{0, 0, "ab "}});
  widget.onBufferEdit(buffer, 0, 0, 3);
  EXPECT_EQ(&widget.matches(), list);
  EXPECT_EQ(printMatches(buffer, widget.matches()), "<ab>| <ab>| <ab>|");
}

}  // namespace
}  // namespace zanfo::editor
