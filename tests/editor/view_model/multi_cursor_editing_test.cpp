// With several cursors the editing keys of the fast path act at every cursor, each key one step
// of the fast path's history that brings back the cursors and selections with the text; with one
// cursor they keep their own path. Copy and cut take a piece of every cursor, or every cursor's
// line whole. Each Escape takes one thing away: the find state, then the extra cursors, then the
// selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/editor/support/cursor_text.h"
#include "tests/editor/support/view_model_fixture.h"

namespace zanfo::editor::testing::multi_cursor {
namespace {

constexpr const char* kType = "editor.action.type";
constexpr const char* kEnter = "editor.action.insertLineAfter";
constexpr const char* kBackspace = "editor.action.deleteLeft";
constexpr const char* kDelete = "editor.action.deleteRight";
constexpr const char* kTab = "editor.action.indent";
constexpr const char* kPaste = "editor.action.paste";
constexpr const char* kCopy = "editor.action.copy";
constexpr const char* kCut = "editor.action.cut";
constexpr const char* kUndo = "editor.action.undo";
constexpr const char* kRedo = "editor.action.redo";
constexpr const char* kEscape = "editor.action.escape";

struct Key {
  const char* command;
  std::optional<std::string> text = std::nullopt;
};

struct Case {
  const char* name;
  const char* before;
  std::vector<Key> keys;
  const char* after;
};

void press(ViewModelFixture& fixture, const Key& key) {
  const std::optional<CommandArgs> args =
      key.text ? std::optional(ViewModelFixture::typed(*key.text)) : std::nullopt;
  fixture.run(key.command, args);
}

// Each case's keys, pressed quickly, are one undo step that brings back every cursor's text and
// the cursors and selections as they were before; redo gives the edited text again with the
// cursors the keys left.
void expectEditsAtEveryCursor(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewModelFixture fixture(c.before);
    for (const Key& key : c.keys)
      press(fixture, key);
    EXPECT_EQ(fixture.print(), c.after);
    fixture.run(kUndo);
    EXPECT_EQ(fixture.print(), c.before);
    fixture.run(kRedo);
    EXPECT_EQ(fixture.print(), c.after);
  }
}

TEST(MultiCursorEditing, TypingActsAtEveryCursor) {
  expectEditsAtEveryCursor({
      {"two letters on three lines",
       "a|b\nc|d\ne|f",
       {{kType, "W"}, {kType, "V"}},
       "aWV|b\ncWV|d\neWV|f"},
      {"text input of several bytes", "a|\nb|", {{kType, "xyz"}}, "axyz|\nbxyz|"},
      {"two cursors on one line", "a|b|c", {{kType, "x"}}, "ax|bx|c"},
      {"selections are replaced", "<ab>|c\n<de>|f", {{kType, "x"}}, "x|c\nx|f"},
      {"brackets close at every cursor", "a|\nb|", {{kType, "("}}, "a(|)\nb(|)"},
      {"an opening bracket wraps every selection",
       "<a>|b\n<c>|d",
       {{kType, "["}},
       "[<a>|]b\n[<c>|]d"},
      {"closers are typed over at every cursor", "(|)\n(|)", {{kType, ")"}}, "()|\n()|"},
      {"a line break", "a|b\nc|d", {{kType, "\n"}}, "a\n|b\nc\n|d"},
  });
}

TEST(MultiCursorEditing, EnterKeepsEachLinesIndentationAtEveryCursor) {
  expectEditsAtEveryCursor({
      {"plain lines", "  a|b\nc|d", {{kEnter}}, "  a\n  |b\nc\n|d"},
      {"two cursors on one line", "  a|b|c", {{kEnter}}, "  a\n  |b\n  |c"},
      {"after opening braces", "{|\n  x {|", {{kEnter}}, "{\n  |\n  x {\n    |"},
      {"between braces", "{|}\n{|}", {{kEnter}}, "{\n  |\n}\n{\n  |\n}"},
      {"selections are replaced", "  a<bc>|d\n  e<f\ng>|h", {{kEnter}}, "  a\n  |d\n  e\n  |h"},
  });
}

TEST(MultiCursorEditing, BackspaceDeleteAndTabActAtEveryCursor) {
  expectEditsAtEveryCursor({
      {"backspace", "ab|\ncd|", {{kBackspace}}, "a|\nc|"},
      {"backspace twice", "abc|\ndef|", {{kBackspace}, {kBackspace}}, "a|\nd|"},
      {"backspace joins lines", "a\n|b\n|c", {{kBackspace}}, "a|b|c"},
      {"backspace removes selections", "a<b>|c\nd<e>|f", {{kBackspace}}, "a|c\nd|f"},
      {"backspace removes empty pairs", "(|)\n[|]", {{kBackspace}}, "|\n|"},
      {"delete", "a|b\nc|d", {{kDelete}}, "a|\nc|"},
      {"tab", "a|b\nc|d", {{kTab}}, "a  |b\nc  |d"},
      {"tab indents the lines of selections", "<ab>|\n|<cd>", {{kTab}}, "  <ab>|\n  |<cd>"},
  });
}

TEST(MultiCursorEditing, CutTakesEverySelectionAsOneStep) {
  expectEditsAtEveryCursor({
      {"every selection", "<ab>|c\nd|<ef>", {{kCut}}, "|c\nd|"},
      {"a cursor without one stays", "<ab>|c\nd|ef\n<gh>|i", {{kCut}}, "|c\nd|ef\n|i"},
      {"selections on one line", "<a>|b<c>|d", {{kCut}}, "|b|d"},
  });
}

TEST(MultiCursorEditing, PasteGivesOneLinePerCursorWhenTheLinesMatch) {
  expectEditsAtEveryCursor({
      {"as many lines as cursors", "a|b\nc|d", {{kPaste, "x\ny"}}, "ax|b\ncy|d"},
      {"one line at every cursor", "a|b\nc|d", {{kPaste, "xy"}}, "axy|b\ncxy|d"},
      {"more lines than cursors, whole at every cursor",
       "a|\nb|",
       {{kPaste, "x\ny\nz"}},
       "ax\ny\nz|\nbx\ny\nz|"},
  });
  // Without a text from the host, the editor's own copy.
  ViewModelFixture fixture("<one>| two\n\n");
  fixture.run("editor.action.copy");
  LiveCursorList cursors = parseCursorText("one two\n|\n|").cursors;
  fixture.viewModel.cursorManager.setCursors(cursors);
  fixture.run(kPaste);
  EXPECT_EQ(fixture.print(), "one two\none|\none|");
}

// Typed quickly, the keys of several cursors join one step as the keys of one cursor do; a pause
// starts a new one.
TEST(MultiCursorEditing, QuickKeysAtSeveralCursorsAreOneStep) {
  ViewModelFixture fixture("a|\nb|");
  fixture.type("x");
  fixture.type("y");
  fixture.now += 1000;
  fixture.type("z");
  EXPECT_EQ(fixture.print(), "axyz|\nbxyz|");
  EXPECT_EQ(fixture.viewModel.fastUndoHistory().undoCount(), 2);
  fixture.run(kUndo);
  EXPECT_EQ(fixture.text(), "axy\nbxy");
  fixture.run(kUndo);
  EXPECT_EQ(fixture.text(), "a\nb");
}

// One history holds the edits of one cursor and of several in the order they were made: each
// undo brings back the text and the cursors before its step, each redo the text and the cursors
// after it.
TEST(MultiCursorEditing, UndoAndRedoWalkMixedStepsWithTheirCursors) {
  ViewModelFixture fixture("a|b\nc|d");
  const struct {
    const char* command;
    std::optional<std::string> text;
    const char* after;
  } steps[] = {
      {kType, "1", "a1|b\nc1|d"},                           // at both cursors
      {kEscape, {}, "a1|b\nc1d"},                           // one cursor left
      {kType, "2", "a12|b\nc1d"},                           // on the fast path
      {"editor.action.addCursorBelow", {}, "a12|b\nc1d|"},  // two again
      {kBackspace, {}, "a1|b\nc1|"},                        // at both
      {"editor.action.selectLeft", {}, "a|<1>b\nc|<1>"},    // two selections
      {kDelete, {}, "a|b\nc|"},                             // through the registry
      {kUndo, {}, "a|<1>b\nc|<1>"},                         // the selections come back
      {kUndo, {}, "a12|b\nc1d|"},
      {kUndo, {}, "a1|b\nc1d"},  // one cursor, as it was
      {kUndo, {}, "a|b\nc|d"},
      {kUndo, {}, "a|b\nc|d"},    // nothing more
      {kRedo, {}, "a1|b\nc1|d"},  // the cursors the key left
      {kRedo, {}, "a12|b\nc1d"},
      {kRedo, {}, "a1|b\nc1|"},
      {kRedo, {}, "a|b\nc|"},
      {kRedo, {}, "a|b\nc|"},  // nothing more
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.command) + " to " + step.after);
    fixture.now += 1000;
    press(fixture, {step.command, step.text});
    EXPECT_EQ(fixture.print(), step.after);
  }
}

// Undo goes through the fast path's history whatever edited the text; the registry keeps no
// history of its own that could bring back a text the fast path has moved on from.
TEST(MultiCursorEditing, UndoAfterMultiAndSingleCursorEditsGoesBackStepByStep) {
  ViewModelFixture fixture("a|b\nc|d");
  fixture.type("1");
  fixture.run(kEscape);
  fixture.now += 1000;
  fixture.type("2");
  fixture.now += 1000;
  fixture.run(kDelete);
  EXPECT_EQ(fixture.print(), "a12|\nc1d");
  EXPECT_FALSE(fixture.viewModel.undoManager.canUndo());

  const char* const texts[] = {"a12b\nc1d", "a1b\nc1d", "ab\ncd"};
  for (const char* text : texts) {
    fixture.run(kUndo);
    EXPECT_EQ(fixture.text(), text);
  }
  fixture.run(kRedo);
  fixture.run(kRedo);
  fixture.run(kRedo);
  EXPECT_EQ(fixture.text(), "a12\nc1d");
  // A one-cursor key after it all still undoes alone.
  fixture.now += 1000;
  fixture.type("3");
  fixture.run(kUndo);
  EXPECT_EQ(fixture.print(), "a12|\nc1d");
  // Off the fast path, an undo finds nothing the registry kept: the text stays.
  fixture.viewModel.setZorvaMode(false);
  fixture.run(kUndo);
  EXPECT_EQ(fixture.text(), "a12\nc1d");
}

TEST(MultiCursorEditing, EscapeDropsTheExtraCursorsThenTheSelection) {
  ViewModelFixture fixture("<ab>|c\n<de>|f\n<gh>|i");
  fixture.run(kEscape);
  EXPECT_EQ(fixture.print(), "<ab>|c\ndef\nghi");
  EXPECT_EQ(fixture.viewModel.directCursor(), (DirectCursorState{0, 2, 0, 0}));
  fixture.run(kEscape);
  EXPECT_EQ(fixture.print(), "ab|c\ndef\nghi");
  EXPECT_EQ(fixture.viewModel.directCursor().anchorLine, -1);
  fixture.run(kEscape);
  EXPECT_EQ(fixture.print(), "ab|c\ndef\nghi");
  EXPECT_EQ(fixture.notifications, 3);
}

// With the find state open, the first press closes it and leaves the cursors; each further press
// takes the next thing away.
TEST(MultiCursorEditing, EachEscapeTakesOneThingAway) {
  const struct {
    const char* name;
    const char* before;
    // After each press: the cursors, and whether the find state is still open.
    std::vector<std::pair<const char*, bool>> presses;
  } cases[] = {
      {"several selections",
       "<ab>|c\n<de>|f",
       {{"<ab>|c\n<de>|f", false}, {"<ab>|c\ndef", false}, {"ab|c\ndef", false}}},
      {"several cursors", "a|b\nc|d", {{"a|b\nc|d", false}, {"a|b\ncd", false}}},
      {"one selection", "a<bc>|d", {{"a<bc>|d", false}, {"abc|d", false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ViewModelFixture fixture(c.before);
    fixture.run("editor.action.find");
    for (const auto& [after, open] : c.presses) {
      fixture.run(kEscape);
      EXPECT_EQ(fixture.print(), after);
      EXPECT_EQ(fixture.viewModel.findWidget.state().isOpen, open);
    }
  }
}

// Several cursors copy one piece each, in document order, joined by line breaks; a cursor that
// selects nothing among others that do gives an empty piece, and when none selects anything each
// line with a cursor is copied whole. Cut takes the same and removes it. What the view model
// keeps is also what the host hands to the system clipboard.
TEST(MultiCursorEditing, CopyAndCutTakeAPieceOfEveryCursor) {
  const struct {
    const char* name;
    const char* command;
    const char* before;
    const char* after;
    const char* copied;
  } cases[] = {
      {"three words", kCopy, "<one>| <two>| |<three>", "<one>| <two>| |<three>", "one\ntwo\nthree"},
      {"a cursor without a selection", kCopy, "<ab>|c\nd|ef\n<gh>|i", "<ab>|c\nd|ef\n<gh>|i",
       "ab\n\ngh"},
      {"an empty selection", kCopy, "<ab>|c\nd<>|ef", "<ab>|c\nd<>|ef", "ab\n"},
      {"a selection over lines", kCopy, "<a\nb>|c\nd|e", "<a\nb>|c\nd|e", "a\nb\n"},
      {"no selection: every line", kCopy, "a|bc\nde|f", "a|bc\nde|f", "abc\ndef\n"},
      {"one cursor: its selection", kCopy, "a<bc>|d\nef", "a<bc>|d\nef", "bc"},
      {"one cursor: its line", kCopy, "ab|c", "ab|c", "abc\n"},
      {"cut: every selection", kCut, "<ab>|c\nd|ef\n<gh>|i", "|c\nd|ef\n|i", "ab\n\ngh"},
      {"cut without selections removes the lines", kCut, "a|bc\nde|f\ng", "|g", "abc\ndef\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ViewModelFixture fixture(c.before);
    EXPECT_TRUE(fixture.run(c.command));
    EXPECT_EQ(fixture.print(), c.after);
    EXPECT_EQ(fixture.viewModel.getClipboardText(), c.copied);
    EXPECT_EQ(getZorvaClipboard(), c.copied);
  }
}

// The pieces follow the text, not the order the cursors were added in.
TEST(MultiCursorEditing, CopyTakesThePiecesInDocumentOrder) {
  ViewModelFixture fixture("<one>| <two>| <three>|");
  LiveCursorList cursors = fixture.viewModel.cursors();
  std::reverse(cursors.begin(), cursors.end());
  fixture.viewModel.cursorManager.setCursors(cursors);
  fixture.run(kCopy);
  EXPECT_EQ(fixture.viewModel.getClipboardText(), "one\ntwo\nthree");
}

// Copied or cut at three cursors and pasted at three, each cursor gets its own piece back.
TEST(MultiCursorEditing, PiecesCopiedAtSeveralCursorsPasteOneAtEach) {
  ViewModelFixture copied("<one>| <two>| <three>|\n\n\n");
  copied.run(kCopy);
  copied.viewModel.cursorManager.setCursors(parseCursorText("one two three\n|\n|\n|").cursors);
  copied.run(kPaste);
  EXPECT_EQ(copied.print(), "one two three\none|\ntwo|\nthree|");

  ViewModelFixture cut("<one>| <two>| <three>|");
  cut.run(kCut);
  EXPECT_EQ(cut.print(), "| | |");
  cut.run(kPaste);
  EXPECT_EQ(cut.print(), "one| two| three|");
}

// Carets that select nothing copy their lines whole, as one caret copies its line: each line
// once, with its line break. Cut removes those lines. A paste of such a copy puts the lines in
// above the carets' lines, the carets staying on their own text: one line to each caret's line
// when there are as many, else the whole copy above each; over a selection it goes in as it is.
TEST(MultiCursorEditing, CaretsWithoutASelectionCopyCutAndPasteWholeLines) {
  constexpr const char* kAddBelow = "editor.action.addCursorBelow";
  constexpr const char* kSelectRight = "editor.action.selectRight";
  const struct {
    const char* name;
    const char* before;
    std::vector<Key> keys;
    const char* after;
    const char* copied;
  } cases[] = {
      {"copy at two carets", "a|b\nc|d", {{kCopy}}, "a|b\nc|d", "ab\ncd\n"},
      {"copied at two carets, pasted at one",
       "|ab\n|cd",
       {{kCopy}, {kEscape}, {kPaste}},
       "ab\ncd\n|ab\ncd",
       "ab\ncd\n"},
      {"pasted at as many carets", "a|b\nc|d", {{kCopy}, {kPaste}}, "ab\na|b\ncd\nc|d", "ab\ncd\n"},
      {"one caret", "a|b\ncd", {{kCopy}, {kPaste}}, "ab\na|b\ncd", "ab\n"},
      {"two carets on one line copy it once",
       "a|b|\ncd",
       {{kCopy}, {kPaste}},
       "ab\na|b|\ncd",
       "ab\n"},
      {"more carets than lines get the whole copy",
       "a|b\ncd\nef",
       {{kCopy}, {kAddBelow}, {kPaste}},
       "ab\na|b\nab\nc|d\nef",
       "ab\n"},
      {"the same text from the system clipboard",
       "a|b\ncd",
       {{kCopy}, {kPaste, "ab\n"}},
       "ab\na|b\ncd",
       "ab\n"},
      {"another text from the system clipboard",
       "a|b",
       {{kCopy}, {kPaste, "x\n"}},
       "ax\n|b",
       "ab\n"},
      {"over a selection as it is",
       "a|b\ncd",
       {{kCopy}, {kSelectRight}, {kPaste}},
       "aab\n|\ncd",
       "ab\n"},
      {"cut at two carets", "a|b\nc|d\nef", {{kCut}}, "|ef", "ab\ncd\n"},
      {"cut and pasted back", "a|b\nc|d\nef", {{kCut}, {kPaste}}, "ab\ncd\n|ef", "ab\ncd\n"},
      {"cut at lines apart", "a|\nb|\nc\nd|\ne", {{kCut}}, "|c\n|e", "a\nb\nd\n"},
      {"cut of the last line", "a\nb|", {{kCut}}, "a\n|", "b\n"},
      {"cut at one caret", "a|b\nc", {{kCut}}, "|c", "ab\n"},
      {"cut taken back", "a|b\nc|d\nef", {{kCut}, {kUndo}}, "a|b\nc|d\nef", "ab\ncd\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ViewModelFixture fixture(c.before);
    for (const Key& key : c.keys)
      press(fixture, key);
    EXPECT_EQ(fixture.print(), c.after);
    EXPECT_EQ(fixture.viewModel.getClipboardText(), c.copied);
    EXPECT_EQ(getZorvaClipboard(), c.copied);
  }
}

}  // namespace
}  // namespace zanfo::editor::testing::multi_cursor
