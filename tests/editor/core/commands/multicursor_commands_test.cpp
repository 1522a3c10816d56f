/*
 * Checks the commands that add cursors: above and below, at further occurrences of a text, and at
 * a given position. They run on marked text, where the number of | marks in the result shows
 * whether a new cursor was added or merged with one already there. Positions arrive as optional
 * floating-point numbers, so missing, fractional, huge and non-finite values are tested as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/editor/core/commands/command_table.h"

namespace zanfo::editor {
namespace {

using testing::EditorFixture;
using testing::expectCommand;

// Passes both values on unchecked, so an absent one reaches the command as absent.
CommandArgs position(std::optional<double> line, std::optional<double> column) {
  CommandArgs args;
  args.line = line;
  args.column = column;
  return args;
}

// On the first line there is nothing above and on the last nothing below, and the cursors stay as
// they are. A bare cursor in "foo" first stands for the whole word, which is selected along with
// the next match.
TEST(MulticursorCommands, AddCursorsAboveBelowAndAtOccurrences) {
  expectCommand("editor.action.addCursorAbove", {{"ab\ncd|", "ab|\ncd|"}, {"a|b", "a|b"}});
  expectCommand("editor.action.addCursorBelow", {{"ab|\ncd", "ab|\ncd|"}, {"a|b", "a|b"}});
  expectCommand("editor.action.addNextOccurrence", {{"fo|o x foo", "<foo>| x <foo>|"}});
  expectCommand("editor.action.selectAllOccurrences", {{"<aa>|aa", "<aa>|<aa>|"}});
}

// A new cursor on a shorter line stands at that line's end. In "ab\n|cd\n|ef" the copy of the
// lower cursor meets the upper one, which leaves three cursors instead of four.
TEST(MulticursorCommands, AddedCursorsKeepTheDesiredColumnAndMergeWhereTheyMeet) {
  expectCommand("editor.action.addCursorAbove",
                {
                    {"abcdef\nabc\nabcdef|", "abcdef\nabc|\nabcdef|"},
                    {"ab\n|cd\n|ef", "|ab\n|cd\n|ef"},
                });
  expectCommand("editor.action.addCursorBelow", {
                                                    {"ab|\nc\nde", "ab|\nc|\nde"},
                                                    {"a|b\nc|d", "a|b\nc|d"},
                                                });
  // A second addCursorAbove keeps the desired column of the first cursor's line.
  EditorFixture fixture("abcdef\nabc\nabcdef|");
  fixture.run("editor.action.addCursorAbove");
  fixture.run("editor.action.addCursorAbove");
  // The cursor held to column 3 on "abc" still aims for column 6, which the top line is long
  // enough to give.
  EXPECT_EQ(fixture.print(), "abcdef|\nabc|\nabcdef|");
}

// When the occurrences are already selected, or the word occurs once, no cursor is added.
// Selecting all occurrences drops a cursor that is not at one, such as the one after "y".
TEST(MulticursorCommands, OccurrencesOfTheWordOrSelection) {
  expectCommand("editor.action.addNextOccurrence",
                {
                    // Found after the last cursor, wrapping once.
                    {"ab x a<b>|", "a<b>| x a<b>|"},
                    {"<ab>| <ab>|", "<ab>| <ab>|"},
                    {"a|", "<a>|"},
                });
  expectCommand("editor.action.selectAllOccurrences", {
                                                          {"fo|o x foo", "<foo>| x <foo>|"},
                                                          {"x <ab>| y|", "x <ab>| y"},
                                                          {"|", "|"},
                                                      });
}

TEST(MulticursorCommands, AddCursorAtPositionHoldsThePositionToTheText) {
  struct Case {
    std::optional<double> line;
    std::optional<double> column;
    const char* expected;
  };
  for (const Case& c : std::vector<Case>{
           {1, 1, "|ab\nc|d"},
           {1.9, 0.5, "|ab\n|cd"},
           {7, 9, "|ab\ncd|"},
           {-1, -1, "|ab\ncd"},
           {1e300, -1e300, "|ab\n|cd"},
           // Missing or not finite: nothing is added.
           {std::nullopt, 1, "|ab\ncd"},
           {1, std::nullopt, "|ab\ncd"},
           {std::nan(""), 1, "|ab\ncd"},
           {1, std::numeric_limits<double>::infinity(), "|ab\ncd"},
       }) {
    SCOPED_TRACE(::testing::Message()
                 << (c.line ? *c.line : -999) << "," << (c.column ? *c.column : -999));
    EXPECT_EQ(testing::runCommand("|ab\ncd", "editor.action.addCursorAtPosition",
                                  position(c.line, c.column)),
              c.expected);
  }
  // Running the command without arguments is the same as leaving out both values.
  EXPECT_EQ(testing::runCommand("|ab\ncd", "editor.action.addCursorAtPosition"), "|ab\ncd");
}

// Column 2 falls between the two bytes of the character that starts at column 1, so the cursor
// goes back to its start.
TEST(MulticursorCommands, AddCursorAtPositionStaysOffCharacterMiddles) {
  EXPECT_EQ(testing::runCommand("|a\xC3\xA9", "editor.action.addCursorAtPosition", position(0, 2)),
            "|a|\xC3\xA9");
}

}  // namespace
}  // namespace zanfo::editor
