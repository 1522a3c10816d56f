// Random sequences of commands on random texts with several cursors, some of them left stale;
// then undo to the start and redo to the end. After every command the cursors must lie inside
// the text on character boundaries and the text must stay valid UTF-8; every undo and redo must
// give back the text recorded at that step. Set ZANFO_TEST_SEED to replay a failing seed.
#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "editor/core/commands/clipboard.h"
#include "tests/editor/support/command_ids.h"
#include "tests/editor/support/editor_fixture.h"
#include "tests/support/random_seed.h"

namespace zanfo::editor {
namespace {

using testing::EditorFixture;

// Appended piece by piece: GCC 12's optimiser warns falsely about a literal plus a string here.
std::string describe(const TextBuffer& buffer, TextPosition position) {
  std::string described = "(";
  described.append(std::to_string(position.line)).append(",");
  described.append(std::to_string(position.column)).append(") of ");
  described.append(std::to_string(buffer.getLineCount())).append(" lines");
  return described;
}

void expectInsideText(const TextBuffer& buffer, TextPosition position) {
  ASSERT_GE(position.line, 0) << describe(buffer, position);
  ASSERT_LT(position.line, buffer.getLineCount()) << describe(buffer, position);
  ASSERT_GE(position.column, 0) << describe(buffer, position);
  ASSERT_LE(position.column, buffer.getLineLength(position.line)) << describe(buffer, position);
  ASSERT_TRUE(isCharacterBoundary(buffer.getLineView(position.line), position.column))
      << describe(buffer, position);
}

class RandomCommands : public ::testing::Test {
 protected:
  std::int64_t pick(std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(random);
  }
  template <typename T>
  const T& oneOf(const std::vector<T>& choices) {
    return choices[static_cast<std::size_t>(
        pick(0, static_cast<std::int64_t>(choices.size()) - 1))];
  }

  std::string randomText(std::int64_t maxPieces) {
    static const std::vector<std::string> pieces{"a",
                                                 "b",
                                                 "Z",
                                                 "_",
                                                 "1",
                                                 " ",
                                                 "  ",
                                                 "\t",
                                                 "\n",
                                                 "(",
                                                 ")",
                                                 "{",
                                                 "}",
                                                 "[",
                                                 "]",
                                                 "\"",
                                                 "'",
                                                 "`",
                                                 "\\",
                                                 ".",
                                                 "\xC3\xA9",
                                                 "\xE2\x82\xAC",
                                                 "\xF0\x9F\x98\x80",
                                                 "\r",
                                                 "word"};
    std::string text;
    for (std::int64_t i = pick(0, maxPieces); i > 0; --i)
      text += oneOf(pieces);
    return text;
  }

  // Leaves a cursor where no cursor operation would: past its line's end, or below the last
  // line, as when the text changed behind the cursors' back. Until a change places every cursor
  // again, the cursors are not checked.
  void makeACursorStale() {
    const LiveCursorList& cursors = fixture.editor.cursorManager.cursors();
    CursorState& cursor =
        *cursors[static_cast<std::size_t>(pick(0, static_cast<std::int64_t>(cursors.size()) - 1))];
    if (pick(0, 3) == 0) {
      cursor.line = fixture.document.buffer.getLineCount() - 1 + pick(1, 3);
    } else {
      cursor.column = fixture.document.buffer.getLineLength(cursor.line) + pick(1, 5);
    }
    staleCursors = true;
  }

  void runOneCommand() {
    // Undo and redo would cut the chain of texts this run keeps; it replays them at the end.
    static const std::vector<std::string> plain = [] {
      std::vector<std::string> ids;
      for (const std::string_view id : testing::commandsWithoutArguments) {
        if (id != "editor.action.undo" && id != "editor.action.redo") ids.emplace_back(id);
      }
      return ids;
    }();
    const std::int64_t choice = pick(0, 9);
    if (choice <= 3) {
      const std::string text = pick(0, 1) == 0 ? randomText(1) : randomText(4);
      trace = "type \"" + text + "\"";
      fixture.type(text);
    } else if (choice == 4) {
      CommandArgs args;
      args.line = static_cast<double>(pick(-2, fixture.document.buffer.getLineCount() + 2));
      args.column = static_cast<double>(pick(-2, 12));
      trace = "addCursorAtPosition";
      fixture.run("editor.action.addCursorAtPosition", args);
    } else if (choice == 5) {
      CommandArgs args;
      args.lineNumber = static_cast<double>(pick(-2, fixture.document.buffer.getLineCount() + 2));
      trace = "goToLine";
      fixture.run("editor.action.goToLine", args);
    } else if (choice == 6) {
      makeACursorStale();
      trace = "stale cursor in " + fixture.print() + ", then ";
      const bool left = pick(0, 1) == 0;
      trace += left ? "deleteLeft" : "type x";
      fixture.run(left ? "editor.action.deleteLeft" : "editor.action.type",
                  EditorFixture::typed("x"));
      trace += " gives " + fixture.print();
    } else {
      trace = oneOf(plain);
      fixture.run(trace);
    }
  }

  void expectSoundState() {
    const TextBuffer& buffer = fixture.document.buffer;
    ASSERT_TRUE(isValidUtf8(buffer.getText()));
    if (staleCursors) return;
    for (const auto& cursor : fixture.editor.cursorManager.cursors()) {
      expectInsideText(buffer, {cursor->line, cursor->column});
      if (cursor->selectionAnchor) expectInsideText(buffer, *cursor->selectionAnchor);
    }
  }

  unsigned seed = testsupport::randomSeedForRun();
  std::mt19937 random{seed};
  EditorFixture fixture{"|"};
  std::string trace;
  bool staleCursors = false;
};

TEST_F(RandomCommands, UndoAndRedoGiveBackEveryStep) {
  SCOPED_TRACE("ZANFO_TEST_SEED=" + std::to_string(seed));
  std::cout << "[ seed     ] ZANFO_TEST_SEED=" << seed << "\n";
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    setClipboard(randomText(3));
    fixture.editor.undoManager.clear();
    fixture.editor.cursorManager.reset(0, 0);
    staleCursors = false;
    fixture.document.buffer.applyEdits(
        {TextEdit{0, fixture.document.buffer.getLength(), randomText(30)}});
    std::vector<std::string> texts{fixture.document.buffer.getText()};

    for (int step = 0; step < 60; ++step) {
      fixture.now += 1000;  // every change an entry of its own
      const std::size_t entries = fixture.editor.undoManager.undoStack.size();
      const std::string before = fixture.document.buffer.getText();
      runOneCommand();
      SCOPED_TRACE("step " + std::to_string(step) + ": " + trace);
      const bool recorded = fixture.editor.undoManager.undoStack.size() > entries;
      // A recorded change has placed every cursor.
      if (recorded) staleCursors = false;
      ASSERT_NO_FATAL_FAILURE(expectSoundState());
      if (recorded) {
        texts.push_back(fixture.document.buffer.getText());
      } else {
        ASSERT_EQ(fixture.document.buffer.getText(), before) << "a change recorded no undo entry";
      }
    }

    for (std::size_t k = texts.size() - 1; k > 0; --k) {
      fixture.run("editor.action.undo");
      staleCursors = false;  // one cursor, placed from the entry
      ASSERT_EQ(fixture.document.buffer.getText(), texts[k - 1]) << "undo to step " << k - 1;
      ASSERT_NO_FATAL_FAILURE(expectSoundState());
    }
    fixture.run("editor.action.undo");
    ASSERT_EQ(fixture.document.buffer.getText(), texts.front());
    for (std::size_t k = 1; k < texts.size(); ++k) {
      fixture.run("editor.action.redo");
      ASSERT_EQ(fixture.document.buffer.getText(), texts[k]) << "redo to step " << k;
      ASSERT_NO_FATAL_FAILURE(expectSoundState());
    }
  }
}

}  // namespace
}  // namespace zanfo::editor
