#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "editor/core/buffer/text_buffer.h"
#include "editor/core/cursor/cursor_manager.h"

namespace zanfo::editor::testing {

// State-in, state-out notation for editor tests: the text with its cursors marked in place.
//
//   |        a cursor without a selection
//   <abc>|   a selection whose cursor stands at its end (the anchor at '<')
//   |<abc>   a selection whose cursor stands at its start (the anchor at '>')
//   <>|      an empty selection: an anchor at the cursor's own position
//   \x       the character x itself ('\|', '\<', '\>', '\\')
//
// Several cursors are allowed; a plain cursor at a selection's start is written after the '<'
// ("<|abc>|"), since "|<" opens a backward selection. Lines are separated by "\n". A cursor beyond
// its line's end prints as "|" at the end followed by "[+n]", the columns it lies beyond.
struct CursorText {
  std::string text;
  // In document order.
  LiveCursorList cursors;
};

// Throws std::invalid_argument for a malformed text or one without any cursor.
CursorText parseCursorText(std::string_view marked);

std::string printCursorText(const TextBuffer& buffer, const LiveCursorList& cursors);

// A buffer with a cursor manager, both built from a marked text.
class CursorFixture {
 public:
  explicit CursorFixture(std::string_view marked);
  explicit CursorFixture(CursorText parsed);
  CursorFixture(const CursorFixture&) = delete;
  CursorFixture& operator=(const CursorFixture&) = delete;

  std::string print() const { return printCursorText(buffer, manager.cursors()); }

  TextBuffer buffer;
  CursorManager manager;
};

// Builds the state, runs the command on its cursor manager and prints the state it leaves.
std::string runOnCursors(std::string_view marked,
                         const std::function<void(CursorManager&)>& command);

}  // namespace zanfo::editor::testing
