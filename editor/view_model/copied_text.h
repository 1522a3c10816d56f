#pragma once

#include <string>

#include "editor/core/cursor/cursor_manager.h"

namespace zanfo::editor {

// How a copy took its text: as the cursors selected it, or as whole lines, which a paste puts in
// above the lines of the cursors rather than at the cursors themselves.
enum class CopiedShape { selection, wholeLines };

struct CopiedText {
  std::string text;
  CopiedShape shape = CopiedShape::selection;
};

// The text a copy takes from the cursors. When no cursor selects text, every cursor's line,
// followed by "\n" (the last line of the text too), once for each line that holds a cursor, in
// document order: whole lines. One cursor with an anchor at its own position selects the empty
// text, which it copies.
//
// Otherwise one piece for each cursor, in document order, joined by "\n", so that a paste at as
// many cursors gives each cursor its piece back: each cursor's selected text, and the empty piece
// for a cursor that selects nothing (it keeps its place, so the pieces still match the cursors).
CopiedText copiedText(const CursorManager& cursors);

// Whether any cursor selects text; an anchor at the cursor's own position selects none.
bool anyCursorSelectsText(const CursorManager& cursors);

}  // namespace zanfo::editor
