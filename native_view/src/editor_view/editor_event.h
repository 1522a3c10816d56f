#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zanfo::native_view {

// The kinds of queued input event; the host reads them with kolt_editor_get_event_type.
enum class EditorEventType : std::int32_t {
  TextInput = 1,  // char: one Unicode scalar value
  Action = 2,     // action: an EditorAction code
  Scroll = 3,     // x, y: the horizontal and vertical wheel amounts
  MouseDown = 4,  // x, y in view coordinates; action: the click count
  MouseDrag = 5,  // x, y in view coordinates
  Focus = 6,      // the view gained the keyboard focus while shown
  Blur = 7,       // the view lost the focus, or was hidden with it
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
};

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
