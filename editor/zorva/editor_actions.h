#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "editor/zorva/editor_module_state.h"
#include "native_view/src/editor_view/editor_event.h"

namespace zanfo::editor::zorva {

// The host's names for the codes of the native view's queued events.
using native_view::EditorAction;
using native_view::EditorEventType;

// A key press as the view model's key bindings read it.
struct ActionKey {
  std::string_view key;
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool meta = false;
  friend bool operator==(const ActionKey&, const ActionKey&) = default;
};

// What one queued action does: a key press, or commands run in order.
struct ActionBinding {
  std::optional<ActionKey> key;
  // Command ids; an empty id ends the list.
  std::array<std::string_view, 2> commands{};
};

// The binding of an action code; none for a code outside 1 to 29.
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

}  // namespace zanfo::editor::zorva
