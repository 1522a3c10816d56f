#pragma once

#include <array>
#include <string_view>

namespace zanfo::editor::testing {

// The commands that take no arguments, for randomised runs and fuzzing; the order is part of the
// fuzz target's input format, so new ids go at the end.
inline constexpr std::array<std::string_view, 26> commandsWithoutArguments{
    "editor.action.deleteLeft",
    "editor.action.deleteRight",
    "editor.action.insertLineAfter",
    "editor.action.indent",
    "editor.action.outdent",
    "editor.action.copy",
    "editor.action.cut",
    "editor.action.paste",
    "editor.action.undo",
    "editor.action.redo",
    "editor.action.moveCursorLeft",
    "editor.action.selectRight",
    "editor.action.selectUp",
    "editor.action.moveCursorDown",
    "editor.action.selectWordLeft",
    "editor.action.moveCursorWordRight",
    "editor.action.selectToLineEnd",
    "editor.action.moveCursorToLineStart",
    "editor.action.selectPageDown",
    "editor.action.addCursorAbove",
    "editor.action.addCursorBelow",
    "editor.action.addNextOccurrence",
    "editor.action.selectAllOccurrences",
    "editor.action.selectAll",
    "editor.action.selectWord",
    "editor.action.selectLine",
};

}  // namespace zanfo::editor::testing
