// Key presses, typed and pasted text, pointer presses and drags, scrolling, resizing and folding
// come from the user and the document from any server: the view model must take any of them in any
// order, keep every caret and selection end inside the text and between clusters (the characters
// as the user sees them) after every one, and its fast-path history must lead back to the text it
// started from and forward again to where it went, with the cursors so at every step.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/text_clusters.h"
#include "editor/view_model/editor_view_model.h"
#include "fuzz_script.h"

namespace {

using namespace zanfo::editor;
using zanfo::isClusterBoundary;

void check(bool condition) {
  if (!condition) std::abort();
}

constexpr std::int64_t maxTextLength = 1 << 16;

constexpr const char* keys[] = {
    "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Home",   "End", "PageUp", "PageDown",
    "Backspace", "Delete",     "Enter",   "Tab",       "Escape", "z",   "y",      "a",
    "d",         "l",          "c",       "x",         "v",      "[",   "]",      "(",
    "\"",        ")",          "{",       "}",         "q",      " ",   "é",      "g"};

using zanfo::fuzzing::Script;

void checkPosition(const TextBuffer& buffer, std::int64_t line, std::int64_t column) {
  check(line >= 0 && line < buffer.getLineCount());
  check(column >= 0 && column <= buffer.getLineLength(line));
  check(isClusterBoundary(buffer.getLineView(line), column));
}

// Whatever placed them (a key, a press or drag counted in cells of wide and narrow clusters
// alike, an edit that joined clusters, an undo), every caret and selection end.
void checkCursors(const EditorViewModel& viewModel) {
  const TextBuffer& buffer = viewModel.document.buffer;
  for (const auto& cursor : viewModel.cursors()) {
    checkPosition(buffer, cursor->line, cursor->column);
    if (cursor->selectionAnchor)
      checkPosition(buffer, cursor->selectionAnchor->line, cursor->selectionAnchor->column);
  }
}

}  // namespace

// Input: the document's text up to the first zero byte, then the events, one byte each followed
// by the bytes the event reads.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t zero = input.find('\0');
  Script script(zero == std::string_view::npos ? data + size : data + zero + 1,
                zero == std::string_view::npos ? 0 : size - zero - 1);
  std::int64_t now = 1'000'000;
  EditorDocument document("fuzz.json", input.substr(0, zero));
  EditorViewModel viewModel(document, std::nullopt, nullptr,
                            EditorViewModelServices{[&now] { return now; }, nullptr, {}});
  viewModel.setZorvaMode(true);
  const std::string start = document.buffer.getText();
  while (!script.done() && document.buffer.getLength() < maxTextLength) {
    const std::uint8_t op = script.next();
    const std::uint8_t argument = script.next();
    switch (op % 8) {
      case 0:
      case 1: {
        KeyEvent event;
        event.key = keys[argument % std::size(keys)];
        event.metaKey = (argument & 0x20) != 0;
        event.shiftKey = (argument & 0x40) != 0;
        event.altKey = (argument & 0x80) != 0;
        viewModel.onKeyDown(event);
        break;
      }
      case 2:
        // Typed text, or a text pasted from another program's clipboard.
        if (op & 0x10) {
          viewModel.executeCommand("editor.action.paste",
                                   CommandArgs{script.text(argument % 32), {}, {}, {}});
        } else {
          viewModel.onTextInput(script.text(argument % 8));
        }
        break;
      case 3: {
        MouseEvent event;
        event.x = static_cast<double>(static_cast<std::int8_t>(argument)) * 4 + 52;
        event.y = static_cast<double>(script.next()) * 3 - 20;
        event.clickCount = 1 + op / 8 % 4;
        event.altKey = (op & 0x40) != 0;
        event.shiftKey = (op & 0x80) != 0;
        viewModel.onMouseDown(event);
        break;
      }
      case 4: {
        MouseEvent event;
        event.x = static_cast<double>(argument) * 5;
        event.y = static_cast<double>(script.next()) * 2;
        event.button = op / 8 % 2;
        viewModel.onMouseMove(event);
        break;
      }
      case 5:
        viewModel.onScroll({static_cast<double>(static_cast<std::int8_t>(argument)) * 7,
                            static_cast<double>(static_cast<std::int8_t>(script.next())) * 9});
        break;
      case 6:
        viewModel.foldState.setAvailableRanges(
            {{argument % 16, argument % 16 + script.next() % 8}});
        viewModel.executeCommand(op & 0x10 ? "editor.action.fold" : "editor.action.unfold");
        break;
      default:
        now += argument * 10;
        break;
    }
    checkCursors(viewModel);
  }
  // Undo back to the first step, which began from the document's text, and redo forward again
  // as many steps (redo entries left by undos in the script lie beyond them).
  const std::string last = document.buffer.getText();
  const std::int64_t steps = viewModel.fastUndoHistory().undoCount();
  // Every step puts back cursors that lie inside the text it puts back.
  for (std::int64_t step = 0; step < steps; ++step) {
    viewModel.executeCommand("editor.action.undo");
    checkCursors(viewModel);
  }
  check(viewModel.fastUndoHistory().undoCount() == 0);
  check(document.buffer.getText() == start);
  for (std::int64_t step = 0; step < steps; ++step) {
    viewModel.executeCommand("editor.action.redo");
    checkCursors(viewModel);
  }
  check(document.buffer.getText() == last);
  return 0;
}
