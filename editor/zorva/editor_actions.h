#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "editor/view_model/input_events.h"
#include "editor/zorva/editor_module_state.h"
#include "native_view/src/editor_view/editor_event.h"

namespace zanfo::editor::zorva {

// The host's names for the codes of the native view's queued events.
using native_view::EditorAction;
using native_view::EditorEventType;

// A key press as the view model's key bindings read it: a queued Key event's, or the one an
// action stands for.
using ActionKey = native_view::KeyPress;

// The view model's form of the key press; its code is its key.
KeyEvent keyEventOf(const ActionKey& key);

// What one queued action does: a key press, or commands run in order.
struct ActionBinding {
  std::optional<ActionKey> key;
  // Command ids; an empty id ends the list.
  std::array<std::string_view, 2> commands{};
};

// The binding of an action code; none for a code outside 1 to 38.
const ActionBinding* actionBinding(double code);

// Whether a read-only editor drops the action, as its native view does before queueing it.
bool droppedWhenReadOnly(double code);

// The editor's side of an action, filled by the editor component from its view model.
class ActionTarget {
 public:
  virtual ~ActionTarget() = default;
  virtual bool onKeyDown(const ActionKey& key) = 0;
  // Runs the command; pasteText, when given, is what a paste inserts in place of the editor's
  // own clipboard text.
  virtual bool executeCommand(std::string_view commandId, std::optional<std::string> pasteText) = 0;
  // The editor's own clipboard text, as the last copy or cut left it.
  virtual std::string clipboardText() = 0;
};

// Runs the command on target, meeting the system clipboard through view where the command does:
// a paste inserts the clipboard's text, its line breaks made "\n", when it holds text, and else
// the editor's own; after cut and copy an editor clipboard text that is not empty goes to the
// system clipboard.
void runCommand(ActionTarget& target, const NativeViewRef& view, std::string_view commandId);

// Does what the action's binding says on target, its commands through runCommand. A code outside
// the table does nothing.
void dispatchAction(ActionTarget& target, const NativeViewRef& view, double code);

// Whether the view model's key bindings act on the key press: the filter the host gives a
// native view for the Key events it queues. Control and Command both stand for "mod".
bool hostTakesKey(const native_view::EditorEvent& key);

// Whether a read-only editor drops the key press: the command the view model would run for it
// (its binding, or typing) changes the text.
bool keyDroppedWhenReadOnly(const ActionKey& key);

// A key press that no action stands for goes to the view model's key bindings on target; a key
// bound to cut, copy or paste runs that command through runCommand, so that it meets the system
// clipboard as the actions do.
void dispatchKey(ActionTarget& target, const NativeViewRef& view, const ActionKey& key);

}  // namespace zanfo::editor::zorva
