/*
 * Exercises a controller that holds at most one suggestion, an inline text with the line and
 * column where it starts. Each test shows a suggestion, then uses it up whole, a piece at a time
 * or by typing over it, and compares the returned answer and the remaining state as short strings.
 * What is taken from the front moves the start forward, and the state becomes empty once nothing
 * is left. Showing another suggestion replaces the current one.
 */
#include "editor/view_model/ghost_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zanfo::editor {
namespace {

// "{3, 7, ‹ bar›}", or "none".
std::string describe(const std::optional<GhostTextState>& state) {
  if (!state) return "none";
  // Appended piece by piece: GCC 12's optimiser warns falsely about a chain of operator+.
  std::string text = "{";
  text += std::to_string(state->line);
  text += ", ";
  text += std::to_string(state->column);
  // These bytes are the UTF-8 form of the ‹ sign, and the closing ones of ›. The tables below
  // write the signs directly, so the source has to stay UTF-8 for the strings to match. The signs
  // make leading spaces and line breaks of the text visible.
  text += ", \xE2\x80\xB9";
  text += state->text;
  text += "\xE2\x80\xBA}";
  return text;
}

// Keeps two answers apart: "null" when there was no suggestion, "‹›" when an empty one was
// accepted.
std::string answer(const std::optional<std::string>& piece) {
  return piece ? "\xE2\x80\xB9" + *piece + "\xE2\x80\xBA" : "null";
}

TEST(GhostText, AcceptTakesTheWholeSuggestion) {
  GhostTextController ghost;
  EXPECT_EQ(ghost.accept(), std::nullopt);
  ghost.show(2, 4, "foo()\n  bar");
  EXPECT_EQ(ghost.accept(), "foo()\n  bar");
  EXPECT_EQ(describe(ghost.state()), "none");
  // An empty suggestion still counts as one: accept answers an empty string, not nullopt, and then
  // removes it.
  ghost.show(0, 0, "");
  EXPECT_EQ(ghost.accept(), "");
  EXPECT_EQ(describe(ghost.state()), "none");
}

TEST(GhostText, PartialAcceptTakesAWordOrALineBreakAtATime) {
  const struct {
    std::int64_t line;
    std::int64_t column;
    // Spaces go with the word behind them, an inner capital starts a new piece, and a line break
    // is a piece of its own that moves to column 0 of the next line.
    std::string text;
    // Each partial accept's answer and the suggestion it leaves, until none is left.
    std::vector<std::pair<std::string, std::string>> steps;
  } cases[] = {
      {3, 4, "foo bar", {{"‹foo›", "{3, 7, ‹ bar›}"}, {"‹ bar›", "none"}}},
      {2,
       5,
       "fooBar.baz",
       {{"‹foo›", "{2, 8, ‹Bar.baz›}"},
        {"‹Bar›", "{2, 11, ‹.baz›}"},
        {"‹.›", "{2, 12, ‹baz›}"},
        {"‹baz›", "none"}}},
      {0, 0, "\nnext", {{"‹\n›", "{1, 0, ‹next›}"}, {"‹next›", "none"}}},
      {0, 0, "ab\ncd", {{"‹ab›", "{0, 2, ‹\ncd›}"}, {"‹\n›", "{1, 0, ‹cd›}"}, {"‹cd›", "none"}}},
      {7, 1, "\n", {{"‹\n›", "none"}}},
      {0, 0, "", {{"‹›", "none"}}},
      {0, 0, "  x_1 y", {{"‹  x_1›", "{0, 5, ‹ y›}"}, {"‹ y›", "none"}}},
      // Words end on character boundaries: "é" is two bytes and a word character.
      {0, 0, "caf\xC3\xA9 ok", {{"‹caf\xC3\xA9›", "{0, 5, ‹ ok›}"}, {"‹ ok›", "none"}}},
  };
  for (const auto& c : cases) {
    GhostTextController ghost;
    ghost.show(c.line, c.column, c.text);
    for (const auto& [piece, left] : c.steps) {
      EXPECT_EQ(answer(ghost.acceptPartial()), piece) << c.text;
      EXPECT_EQ(describe(ghost.state()), left) << c.text;
    }
    EXPECT_EQ(ghost.acceptPartial(), std::nullopt);
  }
}

TEST(GhostText, TypingOverTheSuggestion) {
  const struct {
    std::string text;
    std::vector<std::string> typed;
    // One answer for each entry of typed. The loop indexes both lists with the same i, so they
    // need equal lengths.
    std::vector<bool> answers;
    std::string left;
  } cases[] = {
      {"foo", {"f"}, {true}, "{1, 5, ‹oo›}"},
      {"foo", {"f", "x"}, {true, false}, "none"},
      {"foo", {"foo"}, {true}, "none"},
      {"foo", {"fo", "o"}, {true, true}, "none"},
      {"foo", {""}, {true}, "{1, 4, ‹foo›}"},
      {"foo", {"foox"}, {false}, "none"},
      {"foo", {"F"}, {false}, "none"},
      // The column moves on by the typed bytes; the line stays, across a line break too.
      {"a\nb", {"a\n"}, {true}, "{1, 6, ‹b›}"},
  };
  for (const auto& c : cases) {
    GhostTextController ghost;
    ghost.show(1, 4, c.text);
    for (std::size_t i = 0; i < c.typed.size(); ++i)
      EXPECT_EQ(ghost.onType(c.typed[i]), c.answers[i]) << c.text << " typed " << c.typed[i];
    // Text that doesn't match the front of the suggestion removes it: after "f" leaves "oo", "x"
    // answers false and leaves none.
    EXPECT_EQ(describe(ghost.state()), c.left) << c.text;
  }
  GhostTextController none;
  EXPECT_FALSE(none.onType("x"));
  // Without a suggestion even empty text answers false, while the table's empty text over "foo"
  // answers true.
  EXPECT_FALSE(none.onType(""));
}

TEST(GhostText, DismissAndMarkStaleRemoveIt) {
  GhostTextController ghost;
  ghost.markStale();
  ghost.dismiss();
  EXPECT_EQ(describe(ghost.state()), "none");
  ghost.show(1, 1, "x");
  ghost.markStale();
  EXPECT_EQ(describe(ghost.state()), "none");
  ghost.show(1, 1, "x");
  ghost.show(2, 2, "y");
  EXPECT_EQ(describe(ghost.state()), "{2, 2, ‹y›}");
  EXPECT_FALSE(ghost.state()->isStale);
  ghost.dismiss();
  EXPECT_EQ(describe(ghost.state()), "none");
}

TEST(GhostText, ARecordReadEarlierKeepsItsValues) {
  GhostTextController ghost;
  ghost.show(3, 4, "foo bar");
  // A copy is taken here, then "f" moves the column from 4 to 5 and the partial accept of "oo"
  // moves it to 7.
  const std::optional<GhostTextState> before = ghost.state();
  ghost.onType("f");
  ghost.acceptPartial();
  EXPECT_EQ(describe(before), "{3, 4, ‹foo bar›}");
  EXPECT_EQ(describe(ghost.state()), "{3, 7, ‹ bar›}");
}

}  // namespace
}  // namespace zanfo::editor
