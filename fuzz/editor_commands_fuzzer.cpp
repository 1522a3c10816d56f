// Typed and pasted text comes from the user and the document from any server: every command must
// take any text, any sequence of commands and cursors left anywhere, and its undo history must
// lead back to the text it started from and forward again to where it went.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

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

  for (int steps = 0; steps < 200 && !script.done(); ++steps) {
    // Cursors double with every added row and pastes multiply the text: past these sizes a run
    // only costs time, so it ends.
    if (document.buffer.getLength() > maxTextLength ||
        editor.cursorManager.cursors().size() > maxCursors)
      break;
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
        break;
      }
      default:
        registry.execute(commandsWithoutArguments[(op / 6) % commandsWithoutArguments.size()],
                         context);
        break;
    }
  }

  // Forward to the newest step, back to the start, forward again.
  while (editor.undoManager.canRedo())
    registry.execute("editor.action.redo", context);
  const std::string newest = document.buffer.getText();
  while (editor.undoManager.canUndo())
    registry.execute("editor.action.undo", context);
  check(document.buffer.getText() == text);
  while (editor.undoManager.canRedo())
    registry.execute("editor.action.redo", context);
  check(document.buffer.getText() == newest);
  return 0;
}
