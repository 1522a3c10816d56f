#pragma once

#include <Qt>
#include <optional>
#include <string_view>

#include "native_view/src/editor_view/editor_event.h"

namespace zanfo::native_view::view {

// How a bound key reaches the editor.
enum class KeyRoute {
  Selector,  // a responder command, queued through the command handler (its failures caught)
  Shortcut,  // an edit-menu command (select all, copy, paste, cut, undo, redo)
  Quit,      // ends the application
  Focus,     // moves the keyboard focus out of the view, to the next or the previous control
};

// The selectors of the Focus route.
inline constexpr std::string_view kNextControl = "selectNextKeyView:";
inline constexpr std::string_view kPreviousControl = "selectPreviousKeyView:";

struct KeyBinding {
  int key = 0;
  Qt::KeyboardModifiers modifiers;
  KeyRoute route = KeyRoute::Selector;
  std::string_view selector;  // the responder selector name, e.g. "moveLeft:"
};

// The binding of a key with exactly these modifiers (Shift, Control, Alt, Meta; the keypad flag
// is ignored), after Linux conventions: Control where a Mac uses Command, Control-arrows for
// words, Home and End for the line and Control-Home and -End for the document. Tab and
// Shift-Tab indent and outdent, so Control-Tab and Control-Shift-Tab leave the view for the next
// and the previous control, as in GTK's text views; they change no text. Keys the editor does
// not know answer none and go to text input.
const KeyBinding* find_key_binding(int key, Qt::KeyboardModifiers modifiers);

// The Key event a key press stands for when no binding takes it: a named key ("Tab" for Shift-Tab
// too, "Enter" for either Enter key) or the character of a character key with the modifiers held.
// A letter is its lower-case letter and a symbol that Shift makes on a US keyboard is the key's
// own ("[" for Control-Shift-[, which arrives as "{"), Shift staying among the modifiers. None for
// keys with neither (function keys, modifiers alone).
std::optional<EditorEvent> key_event_for(int key, Qt::KeyboardModifiers modifiers);

}  // namespace zanfo::native_view::view
