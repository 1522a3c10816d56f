/*
 * Checks how a key event becomes an editor command and what a key press then does to the text. The
 * first two tests only look up bindings, which needs no view model instance. The later ones run
 * events and text input against a fixture and compare the printed text, where "|" marks the
 * cursor. A key without a binding may still type its character, so looking up a binding and naming
 * the command for a key are separate questions with separate calls.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/editor/support/view_model_fixture.h"

namespace zanfo::editor::testing {
namespace {

// "mod" is Command or Control; the table's rows in its order, each with one event that matches
// it and no row above it.
struct Row {
  const char* key;
  const char* modifiers;  // letters: m = Command, c = Control, s = Shift, a = Alt
  // The full table below has a command in each row; in the mixed cases nullptr means that no
  // binding matches.
  const char* command;
};

// Builds an event from a key name and modifier letters. The letters may come in any order, since
// each is searched for on its own, and an empty string leaves all four modifiers off. The code
// field just repeats the key name, so these tests tell events apart by key and modifiers only.
KeyEvent event(const char* key, std::string_view modifiers) {
  KeyEvent e;
  e.key = key;
  e.code = key;
  e.metaKey = modifiers.find('m') != std::string_view::npos;
  e.ctrlKey = modifiers.find('c') != std::string_view::npos;
  e.shiftKey = modifiers.find('s') != std::string_view::npos;
  e.altKey = modifiers.find('a') != std::string_view::npos;
  return e;
}

// Rows for "mod" use Command in some places and Control in others, so both are covered: undo is
// tried with Command and the "y" redo with Control.
TEST(KeyBindings, EveryRowOfTheTableResolves) {
  const Row rows[] = {
      {"z", "m", "editor.action.undo"},
      {"z", "ms", "editor.action.redo"},
      {"y", "c", "editor.action.redo"},
      {"ArrowLeft", "ms", "editor.action.selectToLineStart"},
      {"ArrowLeft", "m", "editor.action.moveCursorToLineStart"},
      {"ArrowLeft", "as", "editor.action.selectWordLeft"},
      {"ArrowLeft", "a", "editor.action.moveCursorWordLeft"},
      {"ArrowLeft", "s", "editor.action.selectLeft"},
      {"ArrowLeft", "", "editor.action.moveCursorLeft"},
      {"ArrowRight", "cs", "editor.action.selectToLineEnd"},
      {"ArrowRight", "c", "editor.action.moveCursorToLineEnd"},
      {"ArrowRight", "as", "editor.action.selectWordRight"},
      {"ArrowRight", "a", "editor.action.moveCursorWordRight"},
      {"ArrowRight", "s", "editor.action.selectRight"},
      {"ArrowRight", "", "editor.action.moveCursorRight"},
      {"ArrowUp", "ma", "editor.action.addCursorAbove"},
      {"ArrowUp", "ms", "editor.action.selectToDocumentStart"},
      {"ArrowUp", "m", "editor.action.moveCursorToDocumentStart"},
      {"ArrowUp", "s", "editor.action.selectUp"},
      {"ArrowUp", "", "editor.action.moveCursorUp"},
      {"ArrowDown", "ca", "editor.action.addCursorBelow"},
      {"ArrowDown", "cs", "editor.action.selectToDocumentEnd"},
      {"ArrowDown", "c", "editor.action.moveCursorToDocumentEnd"},
      {"ArrowDown", "s", "editor.action.selectDown"},
      {"ArrowDown", "", "editor.action.moveCursorDown"},
      {"Home", "", "editor.action.moveCursorToLineStart"},
      {"Home", "s", "editor.action.selectToLineStart"},
      {"End", "", "editor.action.moveCursorToLineEnd"},
      {"End", "s", "editor.action.selectToLineEnd"},
      {"PageUp", "", "editor.action.pageUp"},
      {"PageUp", "s", "editor.action.selectPageUp"},
      {"PageDown", "", "editor.action.pageDown"},
      {"PageDown", "s", "editor.action.selectPageDown"},
      {"Backspace", "", "editor.action.deleteLeft"},
      {"Delete", "", "editor.action.deleteRight"},
      {"Enter", "", "editor.action.insertLineAfter"},
      {"Tab", "", "editor.action.indent"},
      {"Tab", "s", "editor.action.outdent"},
      {"a", "m", "editor.action.selectAll"},
      {"d", "m", "editor.action.addNextOccurrence"},
      {"l", "ms", "editor.action.selectAllOccurrences"},
      {"c", "m", "editor.action.copy"},
      {"x", "m", "editor.action.cut"},
      {"v", "m", "editor.action.paste"},
      {"f", "m", "editor.action.find"},
      {"h", "m", "editor.action.replace"},
      {"Escape", "", "editor.action.escape"},
      {"g", "m", "editor.action.findNext"},
      {"g", "ms", "editor.action.findPrev"},
      {"[", "ms", "editor.action.fold"},
      {"]", "ms", "editor.action.unfold"},
  };
  // Guards the length of the list above: a row dropped or added there fails here until the number
  // is changed with it.
  ASSERT_EQ(std::size(rows), 51u);
  for (const Row& row : rows) {
    const std::optional<std::string_view> resolved =
        EditorViewModel::resolveKeybinding(event(row.key, row.modifiers));
    EXPECT_EQ(resolved.value_or("(none)"), row.command) << row.key << " " << row.modifiers;
  }
}

// An earlier row wins when several fit: ArrowUp with Command, Shift and Alt adds a cursor,
// although the row for selecting to the document start fits as well. Modifiers that a row doesn't
// ask about are ignored, so "a" with Command and Shift still selects all, but "l" with Command
// alone finds nothing because its row requires Shift. Key names are compared exactly, case
// included: "Z" isn't "z", and "Esc" isn't "Escape".
TEST(KeyBindings, OrderAndColumnsDecideTheMixedCases) {
  const Row cases[] = {
      {"z", "ma", "editor.action.undo"},
      {"z", "mc", "editor.action.undo"},
      {"Z", "ms", nullptr},
      {"Z", "s", nullptr},
      {"z", "", nullptr},
      {"c", "c", "editor.action.copy"},
      {"c", "mc", "editor.action.copy"},
      {"y", "ms", "editor.action.redo"},
      {"a", "ms", "editor.action.selectAll"},
      {"d", "ms", "editor.action.addNextOccurrence"},
      {"ArrowLeft", "ma", "editor.action.moveCursorToLineStart"},
      {"ArrowLeft", "mas", "editor.action.selectToLineStart"},
      {"ArrowUp", "mas", "editor.action.addCursorAbove"},
      {"ArrowUp", "a", "editor.action.moveCursorUp"},
      {"ArrowUp", "as", "editor.action.selectUp"},
      {"Home", "c", "editor.action.moveCursorToLineStart"},
      {"End", "cs", "editor.action.selectToLineEnd"},
      {"Backspace", "a", "editor.action.deleteLeft"},
      {"Enter", "s", "editor.action.insertLineAfter"},
      {"Escape", "mcsa", "editor.action.escape"},
      {"Tab", "m", "editor.action.indent"},
      {"l", "m", nullptr},
      {"[", "m", nullptr},
      {"]", "m", nullptr},
      {"{", "ms", nullptr},
      {"}", "ms", nullptr},
      {"F5", "", nullptr},
      {"Shift", "s", nullptr},
      {"Esc", "", nullptr},
      {"arrowleft", "", nullptr},
  };
  for (const Row& c : cases) {
    const std::optional<std::string_view> resolved =
        EditorViewModel::resolveKeybinding(event(c.key, c.modifiers));
    // Turns a missing command into the same "(none)" on both sides, so that no null pointer is
    // compared as a string and a failure prints readably.
    EXPECT_EQ(resolved.value_or("(none)"), c.command ? c.command : "(none)")
        << c.key << " " << c.modifiers;
  }
  KeyEvent noKey;
  // A modifier held without any key set must not resolve, even though many rows accept Command.
  noKey.metaKey = true;
  EXPECT_FALSE(EditorViewModel::resolveKeybinding(noKey));
}

// commandForKey names what onKeyDown runs, without running it.
TEST(KeyBindings, KeyDownRunsTheBindingOrTypesOnePlainCharacter) {
  // The command named for a plain character. It is no row of the binding table: keys such as "q"
  // reach it only when no binding matches.
  constexpr const char* kType = "editor.action.type";
  const struct {
    const char* key;
    const char* modifiers;
    // What onKeyDown returns. In these rows it is true exactly when a command is named, so the two
    // calls have to agree. Alt and Shift still let a character be typed, while Control and Command
    // without a binding leave the event unhandled.
    bool handled;
    const char* after;
    const char* command;  // none: nullptr
  } cases[] = {
      {"q", "", true, "abq|", kType},
      {"q", "a", true, "abq|", kType},
      {"Q", "s", true, "abQ|", kType},
      {" ", "", true, "ab |", kType},
      {"q", "c", false, "ab|", nullptr},
      {"q", "m", false, "ab|", nullptr},
      {"Z", "ms", false, "ab|", nullptr},
      {"é", "", false, "ab|", nullptr},
      {"", "", false, "ab|", nullptr},
      {"F5", "", false, "ab|", nullptr},
      {"Backspace", "", true, "a|", "editor.action.deleteLeft"},
      {"ArrowLeft", "", true, "a|b", "editor.action.moveCursorLeft"},
      // Bound, though nothing was undone: still handled.
      {"z", "m", true, "ab|", "editor.action.undo"},
  };
  for (const auto& c : cases) {
    // A fresh fixture for each row, since a handled key changes the text or the cursor and would
    // shift the next row's expectation.
    ViewModelFixture fixture("ab|");
    const KeyEvent key = event(c.key, c.modifiers);
    const std::optional<std::string_view> command = EditorViewModel::commandForKey(key);
    // The nullptr check comes first because a string_view must not be built from a null pointer.
    EXPECT_EQ(command, c.command ? std::optional<std::string_view>(c.command) : std::nullopt)
        << c.key << " " << c.modifiers;
    EXPECT_EQ(fixture.viewModel.onKeyDown(key), c.handled) << c.key << " " << c.modifiers;
    EXPECT_EQ(fixture.print(), c.after) << c.key << " " << c.modifiers;
  }
}

// Unlike a key press, which leaves "é" unhandled, text input inserts several non-ASCII characters
// in one call.
TEST(KeyBindings, TextInputTypesWhateverItIsGiven) {
  ViewModelFixture fixture("a|");
  fixture.viewModel.onTextInput("かな");
  EXPECT_EQ(fixture.print(), "aかな|");
  // Taken after the first input, so the comparison below shows that empty input notifies nobody as
  // well as leaving the text alone.
  const std::int64_t notified = fixture.notifications;
  fixture.viewModel.onTextInput("");
  EXPECT_EQ(fixture.print(), "aかな|");
  EXPECT_EQ(fixture.notifications, notified);
  // The same during a composition.
  fixture.viewModel.onCompositionStart();
  // The composition started above is still open here, and the text goes in at the cursor all the
  // same.
  fixture.viewModel.onTextInput("x");
  EXPECT_EQ(fixture.print(), "aかなx|");
}

}  // namespace
}  // namespace zanfo::editor::testing
