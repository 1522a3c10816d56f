#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/editor/support/editor_fixture.h"

namespace zanfo::editor::testing {

// One row of a state-in, state-out table: the marked text, what is typed (for the typing
// command) and the marked text expected after the command.
struct TypeCase {
  const char* input;
  std::string text;
  const char* expected;
};

inline void expectTyped(const std::vector<TypeCase>& cases) {
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " typing \"" + c.text + "\"");
    EXPECT_EQ(runCommand(c.input, "editor.action.type", EditorFixture::typed(c.text)), c.expected);
  }
}

// A row for a command without arguments.
struct CommandCase {
  const char* input;
  const char* expected;
};

inline void expectCommand(std::string_view id, const std::vector<CommandCase>& cases) {
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " " + std::string(id));
    EXPECT_EQ(runCommand(c.input, id), c.expected);
  }
}

// The edits and deleted texts of the newest undo entry, one "offset,deleteCount,insertText:deleted"
// per edit, in the entry's order; empty without an entry.
inline std::vector<std::string> topEntry(const EditorFixture& fixture) {
  std::vector<std::string> printed;
  const auto& stack = fixture.editor.undoManager.undoStack;
  if (stack.empty()) return printed;
  const UndoEntry& entry = stack.back();
  for (std::size_t i = 0; i < entry.edits.size(); ++i) {
    const TextEdit& edit = entry.edits[i];
    printed.push_back(std::to_string(edit.offset) + "," + std::to_string(edit.deleteCount) + "," +
                      edit.insertText + ":" + entry.deletedTexts[i]);
  }
  return printed;
}

}  // namespace zanfo::editor::testing
