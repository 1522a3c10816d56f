#pragma once

#include "editor/core/commands/editor_core.h"

namespace zanfo::editor {

// What a command handler receives besides its arguments: the editor it works on. A new context
// is made for every execution; nobody reads it back.
struct CommandContext {
  EditorCore& editor;
};

}  // namespace zanfo::editor
