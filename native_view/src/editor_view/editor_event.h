#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zanfo::native_view {

// The kinds of queued input event; the host reads them with kolt_editor_get_event_type.
enum class EditorEventType : std::int32_t {
  TextInput = 1,  // char: one Unicode scalar value
  Action = 2,     // action: an EditorAction code
  Scroll = 3,     // x, y: the horizontal and vertical wheel amounts
  MouseDown = 4,  // x, y in view coordinates; action: the click count
  MouseDrag = 5,  // x, y in view coordinates
  Key = 6,        // a key press no action stands for: char and action as key_action gives them
  Focus = 7,      // the view gained the keyboard focus while shown
  Blur = 8,       // the view lost the focus, or was hidden with it
};

// The editing and moving commands the view queues, each named by the responder selectors that
// map to it (action_for_selector).
enum class EditorAction : std::int32_t {
  MoveLeft = 1,
  MoveRight = 2,
  MoveUp = 3,
  MoveDown = 4,
  MoveToLineStart = 5,
  MoveToLineEnd = 6,
  MoveToDocumentStart = 7,
  MoveToDocumentEnd = 8,
  InsertNewline = 9,
  DeleteBackward = 10,
  DeleteForward = 11,
  InsertTab = 12,
  MoveWordLeft = 13,
  MoveWordRight = 14,
  SelectLeft = 15,
  SelectRight = 16,
  SelectUp = 17,
  SelectDown = 18,
  SelectToLineStart = 19,
  SelectToLineEnd = 20,
  SelectAll = 21,
  Cut = 22,
  Copy = 23,
  Paste = 24,
  Undo = 25,
  Redo = 26,
  DeleteWordBackward = 27,
  PageUp = 28,
  PageDown = 29,
  InsertBacktab = 30,
  Cancel = 31,
  SelectWordLeft = 32,
  SelectWordRight = 33,
  SelectToDocumentStart = 34,
  SelectToDocumentEnd = 35,
  SelectPageUp = 36,
  SelectPageDown = 37,
  DeleteWordForward = 38,
};

// The keys of a Key event that produce no character, by the names a host knows them by (the UI
// Events key values).
enum class EditorKey : std::int32_t {
  None = 0,  // a character key: the event's char names it
  ArrowLeft = 1,
  ArrowRight = 2,
  ArrowUp = 3,
  ArrowDown = 4,
  Home = 5,
  End = 6,
  PageUp = 7,
  PageDown = 8,
  Backspace = 9,
  Delete = 10,
  Enter = 11,
  Tab = 12,
  Escape = 13,
};

// The modifiers held with a Key event's key, as bits of its action above the EditorKey.
enum EditorKeyModifier : std::int32_t {
  KeyControl = 1 << 8,
  KeyShift = 1 << 9,
  KeyAlt = 1 << 10,
  KeyMeta = 1 << 11,
};

// A Key event's action: the named key and the modifier bits.
constexpr std::int32_t key_action(EditorKey key, std::int32_t modifiers) {
  return static_cast<std::int32_t>(key) | modifiers;
}

// A key press as a Key event carries it: the key's name ("ArrowLeft", "Tab", ...) or, for a
// character key, the character ("d", "["), and the modifiers held.
struct KeyPress {
  std::string key;
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool meta = false;
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// The key press a Key event's char and action stand for; none for an unknown named key, or a
// character that is not a Unicode scalar value.
std::optional<KeyPress> key_press_of(std::uint32_t character, std::int32_t action);

// One queued input event. Fields an event kind does not use are 0.
struct EditorEvent {
  double x = 0;
  double y = 0;
  std::int32_t type = 0;        // an EditorEventType
  std::uint32_t character = 0;  // the event's "char"
  std::int32_t action = 0;      // an EditorAction, or a mouse-down's click count
  friend bool operator==(const EditorEvent&, const EditorEvent&) = default;
};

// The action a responder selector name stands for ("moveLeft:" and so on), compared exactly;
// none for every other name.
std::optional<EditorAction> action_for_selector(std::string_view selector_name);

// Actions that change the text; a read-only view does not queue them.
bool is_editing_action(EditorAction action);

}  // namespace zanfo::native_view
