#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zanfo::editor {

// One key press as the host reports it. `key` is the key's name ("ArrowLeft", "Home", "Enter",
// "Escape", ...) or the text it produces ("a", "Z", "["); absent, it matches no binding. `code`
// names the physical key and is not read.
struct KeyEvent {
  std::optional<std::string> key;
  std::string code;
  bool ctrlKey = false;
  bool shiftKey = false;
  bool altKey = false;
  bool metaKey = false;
};

// One pointer event, in pixels of the editor view (the gutter included), y growing downwards.
// Button 0 is the primary button; clickCount is 2 for a double and 3 for a triple click.
struct MouseEvent {
  double x = 0;
  double y = 0;
  std::int64_t button = 0;
  std::int64_t clickCount = 1;
  bool ctrlKey = false;
  bool shiftKey = false;
  bool altKey = false;
  bool metaKey = false;
};

// One scroll step in pixels; positive moves the view towards the line ends and the text's end.
struct ScrollDelta {
  double deltaX = 0;
  double deltaY = 0;
};

// The scroll geometry the host draws with, in pixels.
struct ScrollState {
  double scrollTop = 0;
  double scrollLeft = 0;
  double scrollHeight = 0;
  // The width of the widest line in view, with the gutter and room for the caret after it.
  double scrollWidth = 0;
  double viewportHeight = 0;
  double viewportWidth = 0;

  bool operator==(const ScrollState&) const = default;
};

// The fast path's copy of an editor's first cursor, for the host's native caret. An anchorLine
// of -1 means no selection; anchorCol then keeps its last value.
struct DirectCursorState {
  std::int64_t line = 0;
  std::int64_t col = 0;
  std::int64_t anchorLine = -1;
  std::int64_t anchorCol = 0;

  bool operator==(const DirectCursorState&) const = default;
};

}  // namespace zanfo::editor
