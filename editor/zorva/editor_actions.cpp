/*
 * Turns the codes and key presses queued by a native view into work on an ActionTarget. An action
 * code is checked, looked up in a fixed table and then either sent as a key press or run as one or
 * two commands. Queued key presses skip the table and go to the view model's bindings, except for
 * clipboard commands, which join the actions in runCommand, the one place that touches the system
 * clipboard. The read-only checks are separate predicates: the dispatch functions do not call
 * them, so a caller has to filter the input first.
 */
#include "editor/zorva/editor_actions.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "editor/core/buffer/text_buffer.h"
#include "editor/view_model/editor_view_model.h"

namespace zanfo::editor::zorva {
namespace {

// Leaves the command list empty, so dispatchAction sends the key and then stops at the first id.
ActionBinding key(std::string_view name, bool shift = false, bool alt = false) {
  return ActionBinding{ActionKey{std::string(name), false, shift, alt, false}, {}};
}

// The ids are kept as views, not copies, so they must outlive the table; string literals do.
// Without a second id the empty default ends the list.
ActionBinding command(std::string_view id, std::string_view then = {}) {
  return ActionBinding{std::nullopt, {id, then}};
}

constexpr bool kShift = true;
constexpr bool kAlt = true;

// Index i holds the binding of code i + 1. The document moves and the word deletions are
// commands: the key bindings give Home, End, Backspace and Delete the same meaning whatever
// modifiers come with them, so a modified key would move within the line or delete one
// character.
const std::array<ActionBinding, 38> kBindings = {{
    key("ArrowLeft"),                                                     // 1 MoveLeft
    key("ArrowRight"),                                                    // 2 MoveRight
    key("ArrowUp"),                                                       // 3 MoveUp
    key("ArrowDown"),                                                     // 4 MoveDown
    key("Home"),                                                          // 5 MoveToLineStart
    key("End"),                                                           // 6 MoveToLineEnd
    command("editor.action.moveCursorToDocumentStart"),                   // 7 MoveToDocumentStart
    command("editor.action.moveCursorToDocumentEnd"),                     // 8 MoveToDocumentEnd
    key("Enter"),                                                         // 9 InsertNewline
    key("Backspace"),                                                     // 10 DeleteBackward
    key("Delete"),                                                        // 11 DeleteForward
    key("Tab"),                                                           // 12 InsertTab
    key("ArrowLeft", false, kAlt),                                        // 13 MoveWordLeft
    key("ArrowRight", false, kAlt),                                       // 14 MoveWordRight
    key("ArrowLeft", kShift),                                             // 15 SelectLeft
    key("ArrowRight", kShift),                                            // 16 SelectRight
    key("ArrowUp", kShift),                                               // 17 SelectUp
    key("ArrowDown", kShift),                                             // 18 SelectDown
    key("Home", kShift),                                                  // 19 SelectToLineStart
    key("End", kShift),                                                   // 20 SelectToLineEnd
    command("editor.action.selectAll"),                                   // 21 SelectAll
    command("editor.action.cut"),                                         // 22 Cut
    command("editor.action.copy"),                                        // 23 Copy
    command("editor.action.paste"),                                       // 24 Paste
    command("editor.action.undo"),                                        // 25 Undo
    command("editor.action.redo"),                                        // 26 Redo
    command("editor.action.selectWordLeft", "editor.action.deleteLeft"),  // 27 DeleteWordBackward
    key("PageUp"),                                                        // 28 PageUp
    key("PageDown"),                                                      // 29 PageDown
    key("Tab", kShift),                                                   // 30 InsertBacktab
    key("Escape"),                                                        // 31 Cancel
    key("ArrowLeft", kShift, kAlt),                                       // 32 SelectWordLeft
    key("ArrowRight", kShift, kAlt),                                      // 33 SelectWordRight
    command("editor.action.selectToDocumentStart"),  // 34 SelectToDocumentStart
    command("editor.action.selectToDocumentEnd"),    // 35 SelectToDocumentEnd
    key("PageUp", kShift),                           // 36 SelectPageUp
    key("PageDown", kShift),                         // 37 SelectPageDown
    command("editor.action.selectWordRight", "editor.action.deleteRight"),  // 38 DeleteWordForward
}};

// The commands that change the text, which a read-only editor does not run.
constexpr std::array<std::string_view, 10> kEditingCommands = {
    "editor.action.type",   "editor.action.deleteLeft", "editor.action.deleteRight",
    "editor.action.indent", "editor.action.outdent",    "editor.action.insertLineAfter",
    "editor.action.cut",    "editor.action.paste",      "editor.action.undo",
    "editor.action.redo",
};

// These are the same three ids that runCommand handles specially; dispatchKey uses this test to
// route them there, so the two must stay in step.
bool isClipboardCommand(std::string_view id) {
  return id == "editor.action.cut" || id == "editor.action.copy" || id == "editor.action.paste";
}

// The negated range test also turns away NaN, for which every comparison is false. It runs before
// the cast because converting an out-of-range double to int is undefined. So 38 is accepted, while
// 0, 39 and 2.5 give none.
std::optional<EditorAction> actionOf(double code) {
  if (!(code >= 1 && code <= static_cast<double>(kBindings.size())) || code != std::floor(code)) {
    return std::nullopt;
  }
  return static_cast<EditorAction>(static_cast<int>(code));
}

}  // namespace

// The pointer refers to the static table, so callers may keep it and must not free it.
const ActionBinding* actionBinding(double code) {
  const auto action = actionOf(code);
  if (!action) return nullptr;
  // Codes start at 1 and indexes at 0: code 27 reads entry 26, the backward word deletion.
  return &kBindings[static_cast<std::size_t>(*action) - 1];
}

// An unknown code answers false, so it is not dropped here; dispatchAction later finds no binding
// for it and does nothing.
bool droppedWhenReadOnly(double code) {
  const auto action = actionOf(code);
  return action && native_view::is_editing_action(*action);
}

KeyEvent keyEventOf(const ActionKey& key) {
  KeyEvent event;
  event.key = key.key;
  event.code = key.key;
  event.ctrlKey = key.ctrl;
  event.shiftKey = key.shift;
  event.altKey = key.alt;
  event.metaKey = key.meta;
  return event;
}

void runCommand(ActionTarget& target, const NativeViewRef& view, std::string_view commandId) {
  std::optional<std::string> pasteText;
  // The clipboard is read before the command runs, since its text travels as the command's
  // argument.
  if (commandId == "editor.action.paste" && view.isSet()) {
    std::string text = view.ffi->clipboardText(view.handle);
    normaliseLineBreaks(text);
    if (!text.empty()) pasteText = std::move(text);
  }
  // The command runs even without a view; only the exchange with the system clipboard is skipped
  // then. It must come before the clipboardText call below, which reads what a cut or copy has
  // just left.
  target.executeCommand(commandId, std::move(pasteText));
  if (commandId != "editor.action.cut" && commandId != "editor.action.copy") return;
  if (!view.isSet()) return;
  const std::string text = target.clipboardText();
  if (!text.empty()) view.ffi->copyToClipboard(view.handle, text);
}

void dispatchAction(ActionTarget& target, const NativeViewRef& view, double code) {
  const ActionBinding* binding = actionBinding(code);
  if (binding == nullptr) return;
  if (binding->key) target.onKeyDown(*binding->key);
  // Order matters: for code 27 the first command selects the word to the left and the second
  // deletes that selection.
  for (const std::string_view id : binding->commands) {
    if (id.empty()) break;
    runCommand(target, view, id);
  }
}

// Needs no editor instance, so it can be given to a native view as a plain function. It consults
// the same bindings as dispatchKey.
bool hostTakesKey(const native_view::EditorEvent& key) {
  const std::optional<ActionKey> press = native_view::key_press_of(key.character, key.action);
  return press && EditorViewModel::resolveKeybinding(keyEventOf(*press)).has_value();
}

// Uses commandForKey rather than resolveKeybinding because typing has to be caught too, which is
// why the list holds editor.action.type. Copy is not in the list, so it still works in a read-only
// editor, and a key without a command is not dropped.
bool keyDroppedWhenReadOnly(const ActionKey& key) {
  const std::optional<std::string_view> id = EditorViewModel::commandForKey(keyEventOf(key));
  return id &&
         std::find(kEditingCommands.begin(), kEditingCommands.end(), *id) != kEditingCommands.end();
}

void dispatchKey(ActionTarget& target, const NativeViewRef& view, const ActionKey& key) {
  const std::optional<std::string_view> id = EditorViewModel::resolveKeybinding(keyEventOf(key));
  if (id && isClipboardCommand(*id)) {
    // Returning here keeps the key from also reaching onKeyDown, which would handle the same press
    // a second time.
    runCommand(target, view, *id);
    return;
  }
  target.onKeyDown(key);
}

}  // namespace zanfo::editor::zorva
