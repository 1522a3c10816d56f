/*
 * Translates key presses by table, either into an editor command or into an event for the host.
 * find_key_binding looks for a row with the same key and the same modifiers. key_event_for serves
 * the keys left over: it gathers the modifiers into the editor's own flags, tries the table of
 * named keys, and then asks key_character for a character. Neither function calls the other or
 * keeps state between presses, so the caller must ask for a binding first.
 */
#include "native_view/src/view/key_bindings.h"

#include <array>

namespace zanfo::native_view::view {
namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
// The modifiers that count when a binding is looked up. A flag outside this mask can neither make
// a row match nor keep it from matching.
constexpr Qt::KeyboardModifiers kRelevant =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Each selector names an action the host acts on; a key with modifiers that no row names is the
// host's to take or leave (key_event_for).
const std::array kBindings = {
    KeyBinding{Qt::Key_Left, kNone, KeyRoute::Selector, "moveLeft:"},
    KeyBinding{Qt::Key_Right, kNone, KeyRoute::Selector, "moveRight:"},
    KeyBinding{Qt::Key_Up, kNone, KeyRoute::Selector, "moveUp:"},
    KeyBinding{Qt::Key_Down, kNone, KeyRoute::Selector, "moveDown:"},
    KeyBinding{Qt::Key_Left, kShift, KeyRoute::Selector, "moveLeftAndModifySelection:"},
    KeyBinding{Qt::Key_Right, kShift, KeyRoute::Selector, "moveRightAndModifySelection:"},
    KeyBinding{Qt::Key_Up, kShift, KeyRoute::Selector, "moveUpAndModifySelection:"},
    KeyBinding{Qt::Key_Down, kShift, KeyRoute::Selector, "moveDownAndModifySelection:"},
    KeyBinding{Qt::Key_Left, kCtrl, KeyRoute::Selector, "moveWordLeft:"},
    KeyBinding{Qt::Key_Right, kCtrl, KeyRoute::Selector, "moveWordRight:"},
    KeyBinding{Qt::Key_Left, kCtrlShift, KeyRoute::Selector, "moveWordLeftAndModifySelection:"},
    KeyBinding{Qt::Key_Right, kCtrlShift, KeyRoute::Selector, "moveWordRightAndModifySelection:"},
    KeyBinding{Qt::Key_Home, kNone, KeyRoute::Selector, "moveToBeginningOfLine:"},
    KeyBinding{Qt::Key_End, kNone, KeyRoute::Selector, "moveToEndOfLine:"},
    KeyBinding{Qt::Key_Home, kShift, KeyRoute::Selector,
               "moveToBeginningOfLineAndModifySelection:"},
    KeyBinding{Qt::Key_End, kShift, KeyRoute::Selector, "moveToEndOfLineAndModifySelection:"},
    KeyBinding{Qt::Key_Home, kCtrl, KeyRoute::Selector, "moveToBeginningOfDocument:"},
    KeyBinding{Qt::Key_End, kCtrl, KeyRoute::Selector, "moveToEndOfDocument:"},
    KeyBinding{Qt::Key_Home, kCtrlShift, KeyRoute::Selector,
               "moveToBeginningOfDocumentAndModifySelection:"},
    KeyBinding{Qt::Key_End, kCtrlShift, KeyRoute::Selector,
               "moveToEndOfDocumentAndModifySelection:"},
    KeyBinding{Qt::Key_PageUp, kNone, KeyRoute::Selector, "pageUp:"},
    KeyBinding{Qt::Key_PageDown, kNone, KeyRoute::Selector, "pageDown:"},
    KeyBinding{Qt::Key_PageUp, kShift, KeyRoute::Selector, "pageUpAndModifySelection:"},
    KeyBinding{Qt::Key_PageDown, kShift, KeyRoute::Selector, "pageDownAndModifySelection:"},
    KeyBinding{Qt::Key_Return, kNone, KeyRoute::Selector, "insertNewline:"},
    KeyBinding{Qt::Key_Enter, kNone, KeyRoute::Selector, "insertNewline:"},
    KeyBinding{Qt::Key_Return, kShift, KeyRoute::Selector, "insertNewline:"},
    KeyBinding{Qt::Key_Enter, kShift, KeyRoute::Selector, "insertNewline:"},
    KeyBinding{Qt::Key_Backspace, kNone, KeyRoute::Selector, "deleteBackward:"},
    KeyBinding{Qt::Key_Backspace, kShift, KeyRoute::Selector, "deleteBackward:"},
    KeyBinding{Qt::Key_Backspace, kCtrl, KeyRoute::Selector, "deleteWordBackward:"},
    KeyBinding{Qt::Key_Delete, kNone, KeyRoute::Selector, "deleteForward:"},
    KeyBinding{Qt::Key_Delete, kCtrl, KeyRoute::Selector, "deleteWordForward:"},
    KeyBinding{Qt::Key_Tab, kNone, KeyRoute::Selector, "insertTab:"},
    KeyBinding{Qt::Key_Backtab, kShift, KeyRoute::Selector, "insertBacktab:"},
    KeyBinding{Qt::Key_Tab, kCtrl, KeyRoute::Focus, kNextControl},
    // Shift-Tab arrives as Backtab from the window system, as Tab from a synthesised event.
    KeyBinding{Qt::Key_Backtab, kCtrlShift, KeyRoute::Focus, kPreviousControl},
    KeyBinding{Qt::Key_Tab, kCtrlShift, KeyRoute::Focus, kPreviousControl},
    KeyBinding{Qt::Key_Escape, kNone, KeyRoute::Selector, "cancelOperation:"},
    KeyBinding{Qt::Key_A, kCtrl, KeyRoute::Shortcut, "selectAll:"},
    KeyBinding{Qt::Key_C, kCtrl, KeyRoute::Shortcut, "copy:"},
    KeyBinding{Qt::Key_V, kCtrl, KeyRoute::Shortcut, "paste:"},
    KeyBinding{Qt::Key_X, kCtrl, KeyRoute::Shortcut, "cut:"},
    KeyBinding{Qt::Key_Z, kCtrl, KeyRoute::Shortcut, "undo:"},
    KeyBinding{Qt::Key_Z, kCtrlShift, KeyRoute::Shortcut, "redo:"},
    KeyBinding{Qt::Key_Y, kCtrl, KeyRoute::Shortcut, "redo:"},
    KeyBinding{Qt::Key_Insert, kCtrl, KeyRoute::Shortcut, "copy:"},
    KeyBinding{Qt::Key_Insert, kShift, KeyRoute::Shortcut, "paste:"},
    KeyBinding{Qt::Key_Delete, kShift, KeyRoute::Shortcut, "cut:"},
    KeyBinding{Qt::Key_Q, kCtrl, KeyRoute::Quit, "terminate:"},
};

// Pairs a Qt key code with the editor's name for it. Several codes may share a name, as Return and
// Enter do, but a code should stand in one row only, since the first match is taken.
struct NamedKey {
  int key;
  EditorKey name;
};

constexpr std::array kNamedKeys = {
    NamedKey{Qt::Key_Left, EditorKey::ArrowLeft},
    NamedKey{Qt::Key_Right, EditorKey::ArrowRight},
    NamedKey{Qt::Key_Up, EditorKey::ArrowUp},
    NamedKey{Qt::Key_Down, EditorKey::ArrowDown},
    NamedKey{Qt::Key_Home, EditorKey::Home},
    NamedKey{Qt::Key_End, EditorKey::End},
    NamedKey{Qt::Key_PageUp, EditorKey::PageUp},
    NamedKey{Qt::Key_PageDown, EditorKey::PageDown},
    NamedKey{Qt::Key_Backspace, EditorKey::Backspace},
    NamedKey{Qt::Key_Delete, EditorKey::Delete},
    NamedKey{Qt::Key_Return, EditorKey::Enter},
    NamedKey{Qt::Key_Enter, EditorKey::Enter},
    NamedKey{Qt::Key_Tab, EditorKey::Tab},
    NamedKey{Qt::Key_Backtab, EditorKey::Tab},
    NamedKey{Qt::Key_Escape, EditorKey::Escape},
};

// The symbols Shift makes on a US keyboard, each followed by the key's own symbol.
constexpr std::string_view kShiftedSymbols = "!1@2#3$4%5^6&7*8(9)0_-+={[}]|\\:;\"'<,>.?/~`";

// Answers the character a key stands for, or 0 when it has none. Letters are settled first, then
// symbols typed with Shift, and what remains is taken as its own character if it is printable.
char32_t key_character(int key, bool shift) {
  // Qt uses the capital's code for a letter key whether or not Shift is held, so Key_C (0x43)
  // becomes "c" in both cases.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<char32_t>(key - Qt::Key_A + 'a');
  if (shift && key < 0x80) {
    // Steps two at a time so that only the shifted half of each pair is compared: "{" is found at
    // 24 and answers the "[" at 25. A symbol that is not a shifted one, such as "1", finds nothing
    // and falls through as itself.
    for (std::size_t at = 0; at + 1 < kShiftedSymbols.size(); at += 2) {
      if (kShiftedSymbols[at] == key) return static_cast<char32_t>(kShiftedSymbols[at + 1]);
    }
  }
  // Qt names the other character keys of Latin-1 by their characters.
  if ((key > 0x20 && key < 0x7F) || (key >= 0xA0 && key <= 0xFF)) return static_cast<char32_t>(key);
  // Space ends here too, because the range above starts after 0x20, and so do function keys and
  // lone modifiers, whose Qt codes lie far above Latin-1.
  return 0;
}

}  // namespace

// The pointer leads into the constant table, so it stays valid while the program runs and is not
// the caller's to delete.
const KeyBinding* find_key_binding(int key, Qt::KeyboardModifiers modifiers) {
  // Enter on the keypad arrives with the keypad flag set. Masking it off lets the press match the
  // plain Key_Enter row.
  const Qt::KeyboardModifiers wanted = modifiers & kRelevant;
  for (const KeyBinding& binding : kBindings) {
    // The modifiers must be equal, not merely included: Control-Shift-C does not match the row for
    // Control-C and goes on to key_event_for.
    if (binding.key == key && binding.modifiers == wanted) return &binding;
  }
  return nullptr;
}

std::optional<EditorEvent> key_event_for(int key, Qt::KeyboardModifiers modifiers) {
  // Gathered before either lookup because named keys and characters both pass it to key_action.
  std::int32_t held = 0;
  if (modifiers & Qt::ControlModifier) held |= KeyControl;
  if (modifiers & Qt::ShiftModifier) held |= KeyShift;
  if (modifiers & Qt::AltModifier) held |= KeyAlt;
  if (modifiers & Qt::MetaModifier) held |= KeyMeta;
  EditorEvent event;
  event.type = static_cast<std::int32_t>(EditorEventType::Key);
  for (const NamedKey& named : kNamedKeys) {
    if (named.key != key) continue;
    // Named keys return before the character step, so event.character is left untouched for them.
    event.action = key_action(named.name, held);
    return event;
  }
  // Shift undoes the symbol but is kept in held: Control-Shift-1, arriving as "!", is sent as "1"
  // with both modifiers.
  const char32_t character = key_character(key, (modifiers & Qt::ShiftModifier) != 0);
  if (character == 0) return std::nullopt;
  event.character = static_cast<std::uint32_t>(character);
  // EditorKey::None marks that the key is to be read from event.character instead of from a name.
  event.action = key_action(EditorKey::None, held);
  return event;
}

}  // namespace zanfo::native_view::view
