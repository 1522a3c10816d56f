/*
 * Calls the small functions shared by the editing commands directly with strings and cursor
 * values, without an editor or a document. They answer which characters pair up or belong to a
 * word, how a line is indented, whether a bracket typed at a column should be closed, and how
 * cursors are copied and ordered. Characters are passed as strings, so empty, longer and
 * multi-byte input is part of what they must handle.
 */
#include "editor/core/commands/editing_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zanfo::editor::editing {
namespace {

TEST(EditingHelpers, PairsAndCharacterClasses) {
  for (const auto& [open, close] : std::vector<std::pair<std::string, std::string>>{
           {"(", ")"}, {"{", "}"}, {"[", "]"}, {"\"", "\""}, {"'", "'"}, {"`", "`"}}) {
    SCOPED_TRACE(open);
    EXPECT_EQ(getClosingPair(open), close);
    EXPECT_TRUE(isMatchingPair(open, close));
  }
  // A text that opens no pair gives an empty string, not an error. That includes closers, and
  // "((", because the whole text must be the opener.
  for (const std::string text : {")", "", "((", "a", "\xC3\xA9"})
    EXPECT_EQ(getClosingPair(text), "") << text;

  EXPECT_FALSE(isMatchingPair(")", "("));
  EXPECT_FALSE(isMatchingPair("(", "]"));
  EXPECT_FALSE(isMatchingPair("'", "\""));
  // Since the closer of an unknown opener is the empty string, comparing it with the second
  // argument alone would call two empty strings a pair.
  EXPECT_FALSE(isMatchingPair("", ""));

  for (const std::string text : {")", "}", "]"})
    EXPECT_TRUE(isClosingBracket(text)) << text;
  for (const std::string text : {"(", "{", "[", "\"", "", "))"})
    EXPECT_FALSE(isClosingBracket(text)) << text;
  for (const std::string text : {"\"", "'", "`"})
    EXPECT_TRUE(isQuote(text)) << text;
  for (const std::string text : {"''", "", "("})
    EXPECT_FALSE(isQuote(text)) << text;

  // The first byte decides, so "a." counts as a word character and ".a" does not. The bracket and
  // quote checks differ here: they reject "))" and "''".
  for (const std::string text : {"a", "z", "A", "Z", "0", "9", "_", "a."})
    EXPECT_TRUE(isWordChar(text)) << text;
  // The first six are the ASCII neighbours of the ranges A-Z, a-z and 0-9, which a comparison that
  // is off by one would let in.
  for (const std::string text : {"@", "[", "`", "{", "/", ":", "", " ", "\xC3\xA9", ".a"})
    EXPECT_FALSE(isWordChar(text)) << text;
}

// The run of leading spaces and tabs is returned as it stands, without turning tabs into spaces. A
// blank line is indentation throughout.
TEST(EditingHelpers, Indentation) {
  EXPECT_EQ(getIndentation("    x"), "    ");
  EXPECT_EQ(getIndentation("\t \tword"), "\t \t");
  EXPECT_EQ(getIndentation("   "), "   ");
  EXPECT_EQ(getIndentation("word   "), "");
  EXPECT_EQ(getIndentation(""), "");
}

// Both neighbouring bytes have a say: one that forbids closing is enough, and a missing one
// forbids nothing. Columns outside the line must therefore be accepted and not read.
TEST(EditingHelpers, AutoCloseDependsOnTheBytesAroundTheCursor) {
  struct Case {
    const char* line;
    std::int64_t column;
    bool expected;
  };
  for (const Case& c : std::vector<Case>{
           {"", 0, true},
           {"ab", 0, false},       // a letter after
           {"ab", 1, false},       // letters on both sides
           {"a ", 1, false},       // a letter before
           {"9 ", 1, false},       // a digit before
           {"_ ", 1, false},       // an underscore before
           {"\\ ", 1, false},      // a backslash before
           {" )", 1, true},        // a space before, a closing bracket after
           {"a ", 2, true},        // the end of a line that ends in a space
           {" a", 0, true},        // column 0 before a space
           {"\xC3\xA9", 2, true},  // after a multi-byte character
           {"ab", 7, true},        // past the line: no byte on either side
           {"ab", -3, true},       // before the line: no byte on either side
       }) {
    SCOPED_TRACE(std::string(c.line) + " @" + std::to_string(c.column));
    EXPECT_EQ(shouldAutoClose(c.line, c.column), c.expected);
  }
}

TEST(EditingHelpers, SelectionRangeCopiesAndOrder) {
  EXPECT_EQ(toSelectionRange({2, 5}, CursorState{1, 0, std::nullopt, std::nullopt}),
            (SelectionRange{1, 0, 2, 5}));
  // On one line the smaller column becomes the start. Two equal positions give an empty range.
  EXPECT_EQ(toSelectionRange({3, 7}, CursorState{3, 2, std::nullopt, 0}),
            (SelectionRange{3, 2, 3, 7}));
  EXPECT_EQ(toSelectionRange({4, 1}, CursorState{4, 1, std::nullopt, 0}),
            (SelectionRange{4, 1, 4, 1}));

  CursorState live{1, 2, TextPosition{0, 3}, 9};
  const CursorState copy = cloneCursor(live);
  // The original's anchor is first changed and then dropped, so the copy must hold an anchor of
  // its own to still compare equal.
  live.selectionAnchor->column = 8;
  live.selectionAnchor.reset();
  EXPECT_EQ(copy, (CursorState{1, 2, TextPosition{0, 3}, 9}));

  std::vector<CursorState> cursors{{0, 0, std::nullopt, 0},
                                   {2, 1, std::nullopt, 0},
                                   {2, 5, std::nullopt, 1},
                                   {1, 3, std::nullopt, 0},
                                   {2, 5, std::nullopt, 2}};
  std::stable_sort(cursors.begin(), cursors.end(),
                   [](const auto& a, const auto& b) { return compareCursors(a, b) < 0; });
  std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t>> order;
  for (const CursorState& cursor : cursors)
    order.emplace_back(cursor.line, cursor.column, *cursor.desiredCell);
  EXPECT_EQ(order, (std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t>>{
                       {2, 5, 1}, {2, 5, 2}, {2, 1, 0}, {1, 3, 0}, {0, 0, 0}}));
}

}  // namespace
}  // namespace zanfo::editor::editing
