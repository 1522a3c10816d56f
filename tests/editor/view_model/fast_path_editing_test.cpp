#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/editor/support/view_model_fixture.h"

namespace zanfo::editor::testing {
namespace {

struct Case {
  const char* name;
  const char* before;
  const char* command;
  std::optional<std::string> text;
  const char* after;
  bool result = true;
};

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
constexpr const char* kEnter = "editor.action.insertLineAfter";
constexpr const char* kBackspace = "editor.action.deleteLeft";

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
      {"text with a line break", "ab|", kType, "x\ny", "abx\ny|"},
      {"a lone line break keeps no indentation", "  ab|", kType, "\n", "  ab\n|"},
      {"typing drops the anchor and keeps the selected bytes", "ab<cde>|f", kType, "x", "abcdex|f"},
      {"no text", "a|", kType, std::nullopt, "a|", false},
      {"empty text", "a|", kType, "", "a|", false},
  });
}

TEST(FastPathEnter, KeepsTheIndentationAndOpensBlocks) {
  expectCases({
      {"after an opening brace", "    if (x) {|", kEnter, std::nullopt, "    if (x) {\n      |"},
      {"between braces", "  {|}", kEnter, std::nullopt, "  {\n    |\n  }"},
      {"brace then blanks", "{   |", kEnter, std::nullopt, "{   \n  |"},
      {"inside the indentation", "  |  foo", kEnter, std::nullopt, "  \n    |  foo"},
      {"tab indentation with a block", "\tx {|", kEnter, std::nullopt, "\tx {\n\t  |"},
      {"plain line", "ab|cd", kEnter, std::nullopt, "ab\n|cd"},
      {"a selection is not removed", "<ab>|c", kEnter, std::nullopt, "ab\n|c"},
  });
}

TEST(FastPathBackspace, RemovesPairsWholeCharactersLineBreaksAndSelections) {
  expectCases({
      {"empty pair", "(|)", kBackspace, std::nullopt, "|"},
      {"bracket before a word byte", "(|x", kBackspace, std::nullopt, "|x"},
      {"one byte", "ab|c", kBackspace, std::nullopt, "a|c"},
      {"a two-byte character whole", "aé|b", kBackspace, std::nullopt, "a|b"},
      {"a four-byte character whole", "x😀|", kBackspace, std::nullopt, "x|"},
      {"line join", "abcde\n|fg", kBackspace, std::nullopt, "abcde|fg"},
      {"selection forward", "a<bc>|d", kBackspace, std::nullopt, "a|d"},
      {"selection backward over lines", "ab|<c\nde>f", kBackspace, std::nullopt, "ab|f"},
      {"empty selection drops the anchor", "ab<>|c", kBackspace, std::nullopt, "ab|c"},
      {"start of the text", "|abc", kBackspace, std::nullopt, "|abc", false},
  });
}

TEST(FastPathEditing, OtherCursorsMoveWithTheTextOrGo) {
  expectCases({
      {"typing shifts a cursor behind it on the line", "a|b|c", kType, "x", "ax|b|c"},
      {"a line break shifts a cursor on a later line", "a|b\nc|d", kType, "\n", "a\n|b\nc|d"},
      {"a cursor behind the edit moves back", "ab|c|", kBackspace, std::nullopt, "a|c|"},
      {"deleting shifts a selection behind it", "ab|c<de>|", kBackspace, std::nullopt, "a|c<de>|"},
  });
  // The first cursor of the list is the one that edits, wherever it stands.
  ViewModelFixture fixture("ab|cd|");
  LiveCursorList list = fixture.viewModel.cursors();
  std::swap(list[0], list[1]);
  fixture.viewModel.cursorManager.setCursors(list);
  fixture.type("x");
  EXPECT_EQ(fixture.print(), "ab|cdx|");
  // A cursor that the deleted text swallowed joins the first one.
  ViewModelFixture swallowed("abcd|");
  swallowed.viewModel.cursorManager.setCursors(
      {std::make_shared<CursorState>(CursorState{0, 4, TextPosition{0, 1}, 4}),
       std::make_shared<CursorState>(CursorState{0, 3, std::nullopt, 3})});
  swallowed.run(kBackspace);
  EXPECT_EQ(swallowed.print(), "a|");
}

TEST(FastPathEditing, AStaleCursorIsHeldToTheTextBeforeAnEdit) {
  ViewModelFixture fixture("ab|\ncd");
  fixture.viewModel.cursors().front()->column = 9;
  fixture.type("x");
  EXPECT_EQ(fixture.print(), "abx|\ncd");
  ViewModelFixture inside("é|");
  inside.viewModel.cursors().front()->column = 1;
  inside.type("x");
  EXPECT_EQ(inside.print(), "x|é");
}

TEST(FastPathEditing, EditsEndInBookkeepingAndOverTypingOnlyNotifies) {
  ViewModelFixture fixture("(|)\n");
  fixture.type(")");
  EXPECT_EQ(fixture.notifications, 1);
  // The host's caret copy follows the over-typing too.
  EXPECT_EQ(fixture.viewModel.directCursor(), (DirectCursorState{0, 2, -1, 0}));
  fixture.run(kEnter);
  EXPECT_EQ(fixture.notifications, 2);
  EXPECT_EQ(fixture.viewModel.viewport.totalLines(), 3);
  EXPECT_EQ(fixture.viewModel.directCursor(), (DirectCursorState{1, 0, -1, 0}));
}

}  // namespace
}  // namespace zanfo::editor::testing
