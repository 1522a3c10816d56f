// Breaking the line at the primary cursor, keeping its indentation.
#include "editor/core/commands/cursor_groups.h"
#include "editor/core/commands/editing.h"
#include "editor/core/commands/editing_helpers.h"
#include "editor/core/commands/new_line.h"
#include "editor/core/commands/text_change.h"

namespace zanfo::editor {

using namespace editing;

// Makes a single edit, for the primary cursor, and lets followChange carry the other cursors along
// with the text.
void insertLineAfterCommand(const CommandContext& context, const std::optional<CommandArgs>&) {
  EditorCore& editor = context.editor;
  const TextBuffer& buffer = editor.document.buffer;
  TextChange change(editor);
  const std::vector<HeldCursor> cursors = holdCursors(editor.cursorManager);
  // Needs a non-empty list, so it relies on the cursor manager holding at least one cursor.
  const HeldCursor& primary = cursors.front();
  // Worked out before apply, while the line still has its old text.
  const NewLine newLine =
      newLineAt(buffer.getLineView(primary.position.line), primary.position.column);
  const Claim replaced = selectionClaim(primary);
  change.add({replaced.start, replaced.end - replaced.start, newLine.text},
             buffer.getTextRange(replaced.start, replaced.end));
  change.apply();
  // The 1 steps over the inserted line break: with the edit at offset 10 and a new column of 4,
  // the cursor lands at offset 15.
  placeCursor(*primary.record, change.positionAt(replaced.start + 1 + newLine.column));
  followChange(change, cursors, 1);
  change.record(Merge::never);
}

}  // namespace zanfo::editor
