/*
 * Binds the cursor moves and the jump to a line. A constant table describes the moves, and one
 * loop turns each row into a handler that hands the row's direction and selection flag to the
 * cursor manager. The jump has its own handler because it reads an argument and also scrolls the
 * viewport.
 */
#include "editor/core/commands/navigation.h"

#include <array>
#include <atomic>

#include "base/module_set_up.h"
#include "editor/core/commands/number_args.h"

namespace zanfo::editor {

namespace {

// Chooses the cursor manager's call: `word` goes to moveByWord, `character` to move, which also
// serves the line, document and page directions.
enum class Step { character, word };

struct Move {
  // Points at a string literal, so a copied row can keep the pointer for the whole run of the
  // program.
  const char* id;
  Step step;
  MoveDirection direction;
  // True in the rows that extend the selection; passed on unchanged with the direction.
  bool select;
};

// The rows are registered from top to bottom. Change the size together with the rows: one row too
// many does not compile, but one too few leaves a last entry with a null id, from which
// registerCommand's std::string must not be built.
constexpr std::array<Move, 24> moves{{
    {"editor.action.moveCursorLeft", Step::character, MoveDirection::left, false},
    {"editor.action.moveCursorRight", Step::character, MoveDirection::right, false},
    {"editor.action.moveCursorUp", Step::character, MoveDirection::up, false},
    {"editor.action.moveCursorDown", Step::character, MoveDirection::down, false},
    {"editor.action.selectLeft", Step::character, MoveDirection::left, true},
    {"editor.action.selectRight", Step::character, MoveDirection::right, true},
    {"editor.action.selectUp", Step::character, MoveDirection::up, true},
    {"editor.action.selectDown", Step::character, MoveDirection::down, true},
    {"editor.action.moveCursorWordLeft", Step::word, MoveDirection::left, false},
    {"editor.action.moveCursorWordRight", Step::word, MoveDirection::right, false},
    {"editor.action.selectWordLeft", Step::word, MoveDirection::left, true},
    {"editor.action.selectWordRight", Step::word, MoveDirection::right, true},
    {"editor.action.moveCursorToLineStart", Step::character, MoveDirection::lineStart, false},
    {"editor.action.moveCursorToLineEnd", Step::character, MoveDirection::lineEnd, false},
    {"editor.action.selectToLineStart", Step::character, MoveDirection::lineStart, true},
    {"editor.action.selectToLineEnd", Step::character, MoveDirection::lineEnd, true},
    {"editor.action.moveCursorToDocumentStart", Step::character, MoveDirection::documentStart,
     false},
    {"editor.action.moveCursorToDocumentEnd", Step::character, MoveDirection::documentEnd, false},
    {"editor.action.selectToDocumentStart", Step::character, MoveDirection::documentStart, true},
    {"editor.action.selectToDocumentEnd", Step::character, MoveDirection::documentEnd, true},
    {"editor.action.pageUp", Step::character, MoveDirection::pageUp, false},
    {"editor.action.pageDown", Step::character, MoveDirection::pageDown, false},
    {"editor.action.selectPageUp", Step::character, MoveDirection::pageUp, true},
    {"editor.action.selectPageDown", Step::character, MoveDirection::pageDown, true},
}};

// One cursor at the start of the line, scrolled to the viewport's middle. A missing or
// non-finite line number does nothing; any other is held to the document's lines.
void goToLineCommand(const CommandContext& context, const std::optional<CommandArgs>& args) {
  EditorCore& editor = context.editor;
  const std::optional<std::int64_t> line = editing::heldNumber(
      args ? args->lineNumber : std::nullopt, 0, editor.document.buffer.getLineCount() - 1);
  if (!line) return;
  editor.cursorManager.reset(*line, 0);
  // Uses the held line, not the raw argument, so the viewport shows the line where the cursor was
  // put.
  editor.viewport.revealLine(*line, "center");
}

}  // namespace

void registerNavigationCommands(CommandRegistry& registry) {
  for (const Move& move : moves) {
    // The handler captures its own copy of the row, so it does not depend on the loop variable;
    // arguments given to a move are ignored.
    registry.registerCommand(
        move.id, [move](const CommandContext& context, const std::optional<CommandArgs>&) {
          CursorManager& cursors = context.editor.cursorManager;
          if (move.step == Step::word) {
            cursors.moveByWord(move.direction, move.select);
          } else {
            cursors.move(move.direction, move.select);
          }
        });
  }
  registry.registerCommand("editor.action.goToLine", goToLineCommand);
}

void initCoreCommandsNavigation() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initCoreCommandsNavigation");
}

}  // namespace zanfo::editor
