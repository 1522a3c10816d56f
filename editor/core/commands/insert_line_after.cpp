// Breaking the line at the primary cursor, keeping its indentation.
#include "editor/core/commands/cursor_groups.h"
#include "editor/core/commands/editing.h"
#include "editor/core/commands/editing_helpers.h"
#include "editor/core/commands/text_change.h"

namespace zanfo::editor {

namespace {

using namespace editing;

constexpr std::string_view indentUnit = "  ";

// Whether the last byte before the column that is not a space or a tab is an opening brace.
bool followsOpenBrace(std::string_view line, std::int64_t column) {
  for (std::int64_t at = column - 1; at >= 0; --at) {
    const int byte = byteAt(line, at);
    if (byte == ' ' || byte == '\t') continue;
    return byte == '{';
  }
  return false;
}

struct NewLine {
  std::string text;
  // Where the cursor goes, counted from the inserted line break.
  std::int64_t cursorAt = 0;
};

NewLine newLineFor(std::string_view line, std::int64_t column) {
  const std::string indent(getIndentation(line));
  const auto indentEnd = 1 + static_cast<std::int64_t>(indent.size());
  if (byteAt(line, column - 1) == '{' && byteAt(line, column) == '}') {
    return {"\n" + indent + std::string(indentUnit) + "\n" + indent,
            indentEnd + static_cast<std::int64_t>(indentUnit.size())};
  }
  if (followsOpenBrace(line, column)) {
    return {"\n" + indent + std::string(indentUnit),
            indentEnd + static_cast<std::int64_t>(indentUnit.size())};
  }
  return {"\n" + indent, indentEnd};
}

}  // namespace

void insertLineAfterCommand(const CommandContext& context, const std::optional<CommandArgs>&) {
  EditorCore& editor = context.editor;
  const TextBuffer& buffer = editor.document.buffer;
  TextChange change(editor);
  const std::vector<HeldCursor> cursors = holdCursors(editor.cursorManager);
  const HeldCursor& primary = cursors.front();
  const NewLine newLine =
      newLineFor(buffer.getLineView(primary.position.line), primary.position.column);
  const Claim replaced = selectionClaim(primary);
  change.add({replaced.start, replaced.end - replaced.start, newLine.text},
             buffer.getTextRange(replaced.start, replaced.end));
  change.apply();
  placeCursor(*primary.record, change.positionAt(replaced.start + newLine.cursorAt));
  followChange(change, cursors, 1);
  change.record(Merge::never);
}

}  // namespace zanfo::editor
