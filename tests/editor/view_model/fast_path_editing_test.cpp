/*
 * Runs editing commands on small texts and compares the text and cursors they leave. The cursors
 * are written into the text itself: | is a cursor, < and > enclose a selection, and the side the |
 * stands on tells which way it was selected. A fixture is built from such a string, runs a command
 * and prints its state in the same notation, so one comparison covers text, cursors and selections
 * together. Most tests are tables of such cases; those that need undo, stale cursors or
 * notifications drive the fixture by hand.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/editor/support/cursor_text.h"
#include "tests/editor/support/view_model_fixture.h"

namespace zanfo::editor::testing {
namespace {

// One row of a table: the marked text before, the command, what is typed, and the marked text
// expected after it.
struct Case {
  const char* name;
  const char* before;
  const char* command;
  // nullopt runs the command without arguments, which differs from passing an empty text; typing
  // must refuse both.
  std::optional<std::string> text;
  const char* after;
  // What the command must return; the rows that set it to false are those where nothing happens,
  // such as Backspace at the start of the text.
  bool result = true;
};

// Each case gets a fixture of its own, so no cursor or undo step passes from one row to the next,
// and a failed row, named in the message, does not stop the others.
void expectCases(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    ViewModelFixture fixture(c.before);
    const std::optional<CommandArgs> args =
        c.text ? std::optional(ViewModelFixture::typed(*c.text)) : std::nullopt;
    const bool result = fixture.run(c.command, args);
    EXPECT_EQ(fixture.print(), c.after) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
  }
}

constexpr const char* kType = "editor.action.type";
// Despite its name the command splits the line at the cursor: ab|cd becomes ab and cd.
constexpr const char* kEnter = "editor.action.insertLineAfter";
constexpr const char* kBackspace = "editor.action.deleteLeft";

// Brackets pair whatever follows, but a quote pairs only with no word byte on either side, so that
// an apostrophe in a word stays single. A closer is typed over whenever the same byte stands next,
// without asking who put it there. Text of more than one byte goes in as it is, and a typed line
// break, unlike Enter, adds no indentation.
TEST(FastPathTyping, AutoClosesBracketsAndQuotesAndTypesOverClosers) {
  expectCases({
      {"bracket at line end", "abc|", kType, "(", "abc(|)"},
      {"bracket before a word byte", "|x", kType, "(", "(|)x"},
      {"brace", "|", kType, "{", "{|}"},
      {"square bracket", "a|", kType, "[", "a[|]"},
      {"quote after a word byte stays single", "a|", kType, "\"", "a\"|"},
      {"quote on an empty line pairs", "|", kType, "\"", "\"|\""},
      {"quote before a word byte stays single", "|x", kType, "\"", "\"|x"},
      {"single quote between blanks", "a |b", kType, "'", "a '|b"},
      {"backtick after a blank", "a |", kType, "`", "a `|`"},
      {"over-typing a closing bracket", "(|)", kType, ")", "()|"},
      {"over-typing a brace it did not close", "|}", kType, "}", "}|"},
      {"over-typing a quote", "\"|\"", kType, "\"", "\"\"|"},
      {"closer inserted when another byte follows", "(|x", kType, ")", "()|x"},
      {"two bytes never auto-close", "|", kType, "(x", "(x|"},
      {"multi-byte character typed whole", "a|b", kType, "é", "aé|b"},
      {"a letter typed before a lone mark", "|\u0301x", kType, "e", "e\u0301|x"},
      {"text with a line break", "ab|", kType, "x\ny", "abx\ny|"},
      {"a lone line break keeps no indentation", "  ab|", kType, "\n", "  ab\n|"},
      {"no text", "a|", kType, std::nullopt, "a|", false},
      {"empty text", "a|", kType, "", "a|", false},
  });
}

// The new line copies the line's whole indentation, even when the cursor stands inside it: with
// two of four blanks in front of the cursor, four are added and foo ends up behind six. An opening
// brace before the cursor, trailing blanks aside, adds two more blanks, after a tab as well. A
// closing brace right behind the cursor moves to a third line at the old indentation.
TEST(FastPathEnter, KeepsTheIndentationAndOpensBlocks) {
  expectCases({
      {"after an opening brace", "    if (x) {|", kEnter, std::nullopt, "    if (x) {\n      |"},
      {"between braces", "  {|}", kEnter, std::nullopt, "  {\n    |\n  }"},
      {"brace then blanks", "{   |", kEnter, std::nullopt, "{   \n  |"},
      {"inside the indentation", "  |  foo", kEnter, std::nullopt, "  \n    |  foo"},
      {"tab indentation with a block", "\tx {|", kEnter, std::nullopt, "\tx {\n\t  |"},
      {"plain line", "ab|cd", kEnter, std::nullopt, "ab\n|cd"},
  });
}

// Typing and Enter over a selection replace it, as paste does; an opening bracket or quote puts
// its pair around the selection instead. An empty selection is no selection to either. Undo
// brings the selection back with its text, redo the edit with the cursor it left.
TEST(FastPathTyping, ReplacesOrWrapsASelectionInOneUndoStep) {
  // The before text is also what undo must print, so the direction of a selection, and even an
  // empty one, has to come back exactly.
  const Case cases[] = {
      {"a letter replaces the selection", "ab<cde>|f", kType, "x", "abx|f"},
      {"a backward selection", "ab|<cde>f", kType, "x", "abx|f"},
      {"a selection over lines", "a<b\nc>|d", kType, "x", "ax|d"},
      {"the whole text", "<{\"a\": 1}>|", kType, "x", "x|"},
      {"a multi-byte character over one", "a<é>|", kType, "ü", "aü|"},
      {"text input of several bytes", "a<bc>|d", kType, "xyz", "axyz|d"},
      {"a line break", "a<bc>|d", kType, "\n", "a\n|d"},
      {"a bracket wraps the selection", "x<abc>|x", kType, "(", "x(<abc>|)x"},
      {"a backward selection is wrapped", "x|<abc>x", kType, "[", "x[|<abc>]x"},
      {"a quote wraps after a word byte too", "a<b>|c", kType, "'", "a'<b>|'c"},
      {"a brace wraps lines", "<a\nb>|", kType, "{", "{<a\nb>|}"},
      {"a closing bracket replaces", "(<x>|)", kType, ")", "()|)"},
      {"an empty selection auto-closes", "a <>|", kType, "(", "a (|)"},
      {"an empty selection types over a closer", "(<>|)", kType, ")", "()|"},
      {"an empty selection keeps the quote rule", "a<>|", kType, "\"", "a\"|"},
      {"Enter replaces the selection", "<ab>|c", kEnter, std::nullopt, "\n|c"},
      {"Enter keeps the indentation of what is left", "  x<yz>|", kEnter, std::nullopt, "  x\n  |"},
      {"Enter between braces once the selection is gone", "  {<abc>|}", kEnter, std::nullopt,
       "  {\n    |\n  }"},
      {"Enter with an empty selection", "a<>|b", kEnter, std::nullopt, "a\n|b"},
  };
  for (const Case& c : cases) {
    ViewModelFixture fixture(c.before);
    const std::optional<CommandArgs> args =
        c.text ? std::optional(ViewModelFixture::typed(*c.text)) : std::nullopt;
    EXPECT_TRUE(fixture.run(c.command, args)) << c.name;
    EXPECT_EQ(fixture.print(), c.after) << c.name;
    // Removing the selection and inserting the new text must count as one step; with two, the
    // single undo below would stop halfway.
    EXPECT_EQ(fixture.viewModel.fastUndoHistory().undoCount(), 1) << c.name;
    fixture.run("editor.action.undo");
    EXPECT_EQ(fixture.print(), c.before) << c.name;
    fixture.run("editor.action.redo");
    EXPECT_EQ(fixture.print(), c.after) << c.name;
  }
}

// Replacing a selection never joins the keys typed before it; the keys typed after it join it,
// as they join a typed line break.
TEST(FastPathTyping, ASelectionTypedOverIsOneStepWithTheKeysAfterIt) {
  ViewModelFixture fixture("|");
  fixture.type("a");
  fixture.type("b");
  fixture.run("editor.action.selectAll");
  fixture.type("x");
  fixture.type("y");
  EXPECT_EQ(fixture.print(), "xy|");
  // One step holds a and b, the other x, which replaced them, together with y; the first undo
  // therefore brings back ab and the second the empty text.
  EXPECT_EQ(fixture.viewModel.fastUndoHistory().undoCount(), 2);
  fixture.run("editor.action.undo");
  EXPECT_EQ(fixture.text(), "ab");
  fixture.run("editor.action.undo");
  EXPECT_EQ(fixture.text(), "");
}

// A selection goes first and alone; an empty one just loses its anchor and no byte is deleted.
// Otherwise an empty pair goes as a whole, and then one character: joined emoji, a flag or a jamo
// syllable in one piece, but of a letter with a combining mark only the mark. A malformed sequence
// loses one byte at a time.
TEST(FastPathBackspace, RemovesPairsWholeCharactersLineBreaksAndSelections) {
  expectCases({
      {"empty pair", "(|)", kBackspace, std::nullopt, "|"},
      {"bracket before a word byte", "(|x", kBackspace, std::nullopt, "|x"},
      {"one byte", "ab|c", kBackspace, std::nullopt, "a|c"},
      {"a two-byte character whole", "aé|b", kBackspace, std::nullopt, "a|b"},
      {"a four-byte character whole", "x😀|", kBackspace, std::nullopt, "x|"},
      {"the last mark of a letter", "cafe\u0301|!", kBackspace, std::nullopt, "cafe|!"},
      {"an emoji and its skin tone whole", "x👍🏽|", kBackspace, std::nullopt, "x|"},
      {"a family whole", "👨\u200D👩\u200D👧|", kBackspace, std::nullopt, "|"},
      {"a flag whole", "🇹🇷🇩🇪|", kBackspace, std::nullopt, "🇹🇷|"},
      {"a syllable of jamo whole", "\u1100\u1161\u11A8|", kBackspace, std::nullopt, "|"},
      {"a malformed byte alone", "\xC0\x80|", kBackspace, std::nullopt, "\xC0|"},
      {"line join", "abcde\n|fg", kBackspace, std::nullopt, "abcde|fg"},
      {"selection forward", "a<bc>|d", kBackspace, std::nullopt, "a|d"},
      {"selection backward over lines", "ab|<c\nde>f", kBackspace, std::nullopt, "ab|f"},
      {"empty selection drops the anchor", "ab<>|c", kBackspace, std::nullopt, "ab|c"},
      {"start of the text", "|abc", kBackspace, std::nullopt, "|abc", false},
  });
}

// Cut takes every selection, wherever the cursors stand in the list (what it takes is what it
// copied); the cursors without one move with the text it takes away, and one inside that text
// goes. Typing and the other editing keys act at every cursor (multi_cursor_editing_test.cpp).
TEST(FastPathEditing, OtherCursorsMoveWithTheTextACutTakesOrGo) {
  constexpr const char* kCut = "editor.action.cut";
  expectCases({
      {"a cursor behind the cut on its line moves back", "<ab>|c|", kCut, std::nullopt, "|c|"},
      {"a cursor before the cut stays", "a|b<cd>|", kCut, std::nullopt, "a|b|"},
      {"a selection on a later line goes too", "<a\nb>|c\nd<ef>|", kCut, std::nullopt, "|c\nd|"},
  });
  // The swap puts the cursor without a selection first in the list and the selection of ab last.
  // Both selections must still be cut from abcdef, leaving cf with cursors at columns 0, 1 and 2.
  ViewModelFixture fixture("<ab>|c<de>|f|");
  LiveCursorList list = fixture.viewModel.cursors();
  std::swap(list[0], list[2]);
  fixture.viewModel.cursorManager.setCursors(list);
  fixture.run(kCut);
  EXPECT_EQ(fixture.print(), "|c|f|");
  // The selection covers columns 1 to 4 and the second cursor stands at 3, inside it. Once bcd is
  // gone a single cursor is left at column 1.
  ViewModelFixture swallowed("abcd|");
  swallowed.viewModel.cursorManager.setCursors(
      {std::make_shared<CursorState>(CursorState{0, 4, TextPosition{0, 1}, std::nullopt}),
       std::make_shared<CursorState>(CursorState{0, 3, std::nullopt, std::nullopt})});
  swallowed.run(kCut);
  EXPECT_EQ(swallowed.print(), "a|");
}

TEST(FastPathEditing, AStaleCursorIsHeldToTheTextBeforeAnEdit) {
  ViewModelFixture fixture("ab|\ncd");
  // The line has two bytes, so column 9 is pulled back to its end, 2, before the x goes in.
  fixture.viewModel.cursors().front()->column = 9;
  fixture.type("x");
  EXPECT_EQ(fixture.print(), "abx|\ncd");
  ViewModelFixture inside("é|");
  // Columns count bytes and é takes two, so column 1 falls in the middle of it. The cursor steps
  // back to the character's start; inserting at 1 would split it into malformed bytes.
  inside.viewModel.cursors().front()->column = 1;
  inside.type("x");
  EXPECT_EQ(inside.print(), "x|é");
}

// Typing over the closer changes no text, yet listeners must still hear of the moved cursor, once
// per command. In the cursor copy, -1 as the anchor line means no selection.
TEST(FastPathEditing, EditsEndInBookkeepingAndOverTypingOnlyNotifies) {
  ViewModelFixture fixture("(|)\n");
  fixture.type(")");
  EXPECT_EQ(fixture.notifications, 1);
  // The host's caret copy follows the over-typing too.
  EXPECT_EQ(fixture.viewModel.directCursor(), (DirectCursorState{0, 2, -1, 0}));
  fixture.run(kEnter);
  EXPECT_EQ(fixture.notifications, 2);
  // The text began with two lines, the second empty; Enter after the closing bracket adds the
  // third.
  EXPECT_EQ(fixture.viewModel.viewport.totalLines(), 3);
  EXPECT_EQ(fixture.viewModel.directCursor(), (DirectCursorState{1, 0, -1, 0}));
}

}  // namespace
}  // namespace zanfo::editor::testing
