#include "editor/zorva/editor_actions.h"

#include <cmath>
#include <utility>

#include "editor/core/buffer/text_buffer.h"

namespace zanfo::editor::zorva {
namespace {

constexpr ActionBinding key(std::string_view name, bool shift = false, bool alt = false) {
  return ActionBinding{ActionKey{name, false, shift, alt, false}, {}};
}

constexpr ActionBinding command(std::string_view id, std::string_view then = {}) {
  return ActionBinding{std::nullopt, {id, then}};
}

constexpr bool kShift = true;
constexpr bool kAlt = true;

// Index i holds the binding of code i + 1. The document moves and the word deletion are
// commands: the key bindings give Home, End and Backspace the same meaning whatever modifiers
// come with them, so a modified key would move within the line or delete one character.
const std::array<ActionBinding, 29> kBindings = {{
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
}};

std::optional<EditorAction> actionOf(double code) {
  if (!(code >= 1 && code <= static_cast<double>(kBindings.size())) || code != std::floor(code)) {
    return std::nullopt;
  }
  return static_cast<EditorAction>(static_cast<int>(code));
}

}  // namespace

const ActionBinding* actionBinding(double code) {
  const auto action = actionOf(code);
  if (!action) return nullptr;
  return &kBindings[static_cast<std::size_t>(*action) - 1];
}

bool droppedWhenReadOnly(double code) {
  const auto action = actionOf(code);
  return action && native_view::is_editing_action(*action);
}

void runCommand(ActionTarget& target, const NativeViewRef& view, std::string_view commandId) {
  std::optional<std::string> pasteText;
  if (commandId == "editor.action.paste" && view.isSet()) {
    std::string text = view.ffi->clipboardText(view.handle);
    normaliseLineBreaks(text);
    if (!text.empty()) pasteText = std::move(text);
  }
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
  for (const std::string_view id : binding->commands) {
    if (id.empty()) break;
    runCommand(target, view, id);
  }
}

}  // namespace zanfo::editor::zorva
