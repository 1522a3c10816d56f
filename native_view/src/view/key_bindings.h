#pragma once

#include <Qt>
#include <string_view>

namespace zanfo::native_view::view {

// How a bound key reaches the editor.
enum class KeyRoute {
  Selector,  // a responder command, queued through the command handler (its failures caught)
  Shortcut,  // an edit-menu command (select all, copy, paste, cut, undo, redo)
  Quit,      // ends the application
};

struct KeyBinding {
  int key = 0;
  Qt::KeyboardModifiers modifiers;
  KeyRoute route = KeyRoute::Selector;
  std::string_view selector;  // the responder selector name, e.g. "moveLeft:"
};

// The binding of a key with exactly these modifiers (Shift, Control, Alt, Meta; the keypad flag
// is ignored), after Linux conventions: Control where a Mac uses Command, Control-arrows for
// words, Home and End for the line and Control-Home and -End for the document. Keys the editor
// does not know answer none and go to text input.
const KeyBinding* find_key_binding(int key, Qt::KeyboardModifiers modifiers);

}  // namespace zanfo::native_view::view
