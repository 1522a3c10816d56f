// Typed and pasted text comes from the user and the document from any server: every command must
// take any text, any sequence of commands and cursors left anywhere, its undo history must lead
// back to the text it started from and forward again to where it went, and the carets and
// selection ends it leaves stand inside the text and between clusters (the characters as the
// user sees them) once an edit has held any a change behind their back left elsewhere.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/text_clusters.h"
#include "editor/core/commands/clipboard.h"
#include "editor/core/commands/editor_commands.h"
#include "fuzz_script.h"
#include "tests/editor/support/command_ids.h"

namespace {

using namespace zanfo::editor;
using zanfo::editor::testing::commandsWithoutArguments;

void check(bool condition) {
  if (!condition) std::abort();
}

class NoViewport : public EditorViewport {
 public:
  void revealLine(std::int64_t, std::string_view) override {}
  std::int64_t getLinesPerPage() const override { return 3; }
};

constexpr std::int64_t maxTextLength = 1 << 16;
constexpr std::size_t maxCursors = 512;

using zanfo::fuzzing::Script;

void checkPosition(const TextBuffer& buffer, std::int64_t line, std::int64_t column) {
  check(line >= 0 && line < buffer.getLineCount());
  check(column >= 0 && column <= buffer.getLineLength(line));
  check(zanfo::isClusterBoundary(buffer.getLineView(line), column));
}

void checkCursors(const EditorCore& editor) {
  const TextBuffer& buffer = editor.document.buffer;
  for (const CursorState& cursor : editor.cursorManager.readCursors()) {
    checkPosition(buffer, cursor.line, cursor.column);
    if (cursor.selectionAnchor)
      checkPosition(buffer, cursor.selectionAnchor->line, cursor.selectionAnchor->column);
  }
}

bool sameMark(LineChangeJournal::Mark a, LineChangeJournal::Mark b) {
  return a.journal == b.journal && a.version == b.version;
}

}  // namespace

// Input: the document's text up to the first zero byte, then the commands, one byte each; typing
// takes a length byte and that many bytes of text, a cursor at a position and go-to-line take
// signed bytes for the position, and a stale cursor takes a byte for how far off it lands.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t zero = input.find('\0');
  const std::string text(input.substr(0, zero));
  Script script(zero == std::string_view::npos ? data + size : data + zero + 1,
                zero == std::string_view::npos ? 0 : size - zero - 1);

  EditorDocument document("fuzz.json", "");
  document.buffer.applyEdits({TextEdit{0, 0, text}});
  NoViewport viewport;
  EditorCore editor(document, viewport, [] { return std::int64_t{0}; });
  editor.syncPageSize();
  CommandRegistry registry;
  registerEditorCommands(registry);
  setClipboard("a\n{");
  const CommandContext context{editor};

  // A cursor moved by hand stands anywhere until an edit holds every cursor to the text.
  bool movedByHand = false;
  for (int steps = 0; steps < 200 && !script.done(); ++steps) {
    // Cursors double with every added row and pastes multiply the text: past these sizes a run
    // only costs time, so it ends.
    if (document.buffer.getLength() > maxTextLength ||
        editor.cursorManager.cursors().size() > maxCursors)
      break;
    const LineChangeJournal::Mark before = document.buffer.changes().mark();
    const std::uint8_t op = script.next();
    CommandArgs args;
    switch (op % 6) {
      case 0:
        args.text = script.text(script.next() % 8);
        registry.execute("editor.action.type", context, args);
        break;
      case 1:
        args.line = static_cast<std::int8_t>(script.next());
        args.column = static_cast<std::int8_t>(script.next());
        registry.execute("editor.action.addCursorAtPosition", context, args);
        break;
      case 2:
        args.lineNumber = static_cast<std::int8_t>(script.next());
        registry.execute("editor.action.goToLine", context, args);
        break;
      case 3: {
        // A cursor off its line or below the text, as after a change behind its back.
        const LiveCursorList& cursors = editor.cursorManager.cursors();
        CursorState& cursor = *cursors[script.next() % cursors.size()];
        const std::uint8_t off = script.next();
        (off & 1 ? cursor.line : cursor.column) += off >> 1;
        movedByHand = true;
        break;
      }
      default:
        registry.execute(commandsWithoutArguments[(op / 6) % commandsWithoutArguments.size()],
                         context);
        break;
    }
    if (!sameMark(before, document.buffer.changes().mark())) movedByHand = false;
    if (!movedByHand) checkCursors(editor);
  }

  // Forward to the newest step, back to the start, forward again.
  while (editor.undoManager.canRedo())
    registry.execute("editor.action.redo", context);
  const std::string newest = document.buffer.getText();
  while (editor.undoManager.canUndo()) {
    registry.execute("editor.action.undo", context);
    checkCursors(editor);
  }
  check(document.buffer.getText() == text);
  while (editor.undoManager.canRedo()) {
    registry.execute("editor.action.redo", context);
    checkCursors(editor);
  }
  check(document.buffer.getText() == newest);
  return 0;
}
