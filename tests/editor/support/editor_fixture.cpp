/*
 * Builds an editor core from marked text and runs registered commands on it by id, then prints the
 * state as marked text again.
 */
#include "tests/editor/support/editor_fixture.h"

#include "editor/core/commands/editor_commands.h"
#include "tests/editor/support/cursor_text.h"

namespace zanfo::editor::testing {

// The clock reads now through this on every call, so a test can move the time simply by assigning
// to it.
EditorFixture::EditorFixture(std::string_view marked)
    : document("fixture.json", ""), editor(document, viewport, [this] { return now; }) {
  CursorText parsed = parseCursorText(marked);
  // Taken as it stands: the document's constructor would turn a "\r" into a line break.
  document.buffer.applyEdits({TextEdit{0, 0, parsed.text}});
  // Filling the buffer above was an edit, so the document is marked saved only after it.
  document.markSaved();
  // The cursor positions refer to the parsed text, which therefore has to be in the buffer first.
  editor.cursorManager.setCursors(std::move(parsed.cursors));
  editor.syncPageSize();
  registerEditorCommands(registry);
}

bool EditorFixture::run(std::string_view id, const std::optional<CommandArgs>& args) {
  return registry.execute(id, CommandContext{editor}, args);
}

std::string EditorFixture::print() const {
  return printCursorText(document.buffer, editor.cursorManager.cursors());
}

std::string runCommand(std::string_view marked, std::string_view id,
                       const std::optional<CommandArgs>& args) {
  EditorFixture fixture(marked);
  fixture.run(id, args);
  return fixture.print();
}

}  // namespace zanfo::editor::testing
