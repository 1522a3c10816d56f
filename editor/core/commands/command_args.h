#pragma once

#include <optional>
#include <string>

namespace zanfo::editor {

// The named arguments of one command; each member is absent unless the caller gives it. Numbers
// arrive as the host passes them (64-bit floats), so a handler that reads one checks that it is
// finite before it uses it.
struct CommandArgs {
  // The text "editor.action.type" inserts.
  std::optional<std::string> text;
  // The line "editor.action.goToLine" goes to, counted from 0.
  std::optional<double> lineNumber;
  // The position "editor.action.addCursorAtPosition" adds a cursor at, counted from 0; the
  // column in bytes.
  std::optional<double> line;
  std::optional<double> column;
};

}  // namespace zanfo::editor
