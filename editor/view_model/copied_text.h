#pragma once

#include <string>

#include "editor/core/cursor/cursor_manager.h"

namespace zanfo::editor {

// The text a copy takes from the cursors. One cursor gives its selection (an anchor at its own
// position selects the empty text), or its line followed by "\n" when it has none.
//
// Several cursors give one piece each, in document order, joined by "\n", so that a paste at as
// many cursors gives each cursor its piece back: when any cursor selects text, each cursor's
// selected text, and the empty piece for a cursor that selects nothing (it keeps its place, so
// the pieces still match the cursors); when none selects text, each cursor's line.
std::string copiedText(const CursorManager& cursors);

// Whether any cursor selects text; an anchor at the cursor's own position selects none.
bool anyCursorSelectsText(const CursorManager& cursors);

}  // namespace zanfo::editor
