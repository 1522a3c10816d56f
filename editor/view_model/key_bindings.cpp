// The fixed key-binding table and the keyboard entry points.
#include <cstdint>

#include "editor/view_model/editor_view_model.h"

namespace zanfo::editor {

namespace {

// Command and Control are one modifier here: either one holds "mod".
enum Modifier : std::uint8_t { kNone = 0, kMod = 1, kShift = 2, kAlt = 4 };

// One row of the table: a key, the modifiers it asks for and rules out, and the command it stands
// for. The texts are views of string literals, which lets the table be a compile-time constant and
// lets a command id be handed out without copying.
struct KeyBinding {
  std::string_view key;
  // A set of Modifier bits that must all be down; further modifiers do not spoil the match. Rows
  // for the same key that exclude nothing therefore go from the larger set to the smaller: if the
  // plain "ArrowLeft" row came first, it would take every combination with that key.
  std::uint8_t held;
  // Bits that must all be up. This lets a plain row stand above its Shift variant, as for "Home":
  // with Shift held the first row fails here and the search goes on to the next.
  std::uint8_t notHeld;
  std::string_view commandId;
};

// Tried from the top; the first row whose key matches, whose held modifiers are all held and
// whose excluded ones are not, wins. A modifier a row names in neither column does not matter.
constexpr KeyBinding kBindings[] = {
    {"z", kMod, kShift, "editor.action.undo"},
    {"z", kMod | kShift, kNone, "editor.action.redo"},
    {"y", kMod, kNone, "editor.action.redo"},
    {"ArrowLeft", kMod | kShift, kNone, "editor.action.selectToLineStart"},
    {"ArrowLeft", kMod, kNone, "editor.action.moveCursorToLineStart"},
    {"ArrowLeft", kAlt | kShift, kNone, "editor.action.selectWordLeft"},
    {"ArrowLeft", kAlt, kNone, "editor.action.moveCursorWordLeft"},
    {"ArrowLeft", kShift, kNone, "editor.action.selectLeft"},
    {"ArrowLeft", kNone, kNone, "editor.action.moveCursorLeft"},
    {"ArrowRight", kMod | kShift, kNone, "editor.action.selectToLineEnd"},
    {"ArrowRight", kMod, kNone, "editor.action.moveCursorToLineEnd"},
    {"ArrowRight", kAlt | kShift, kNone, "editor.action.selectWordRight"},
    {"ArrowRight", kAlt, kNone, "editor.action.moveCursorWordRight"},
    {"ArrowRight", kShift, kNone, "editor.action.selectRight"},
    {"ArrowRight", kNone, kNone, "editor.action.moveCursorRight"},
    {"ArrowUp", kMod | kAlt, kNone, "editor.action.addCursorAbove"},
    {"ArrowUp", kMod | kShift, kNone, "editor.action.selectToDocumentStart"},
    {"ArrowUp", kMod, kNone, "editor.action.moveCursorToDocumentStart"},
    {"ArrowUp", kShift, kNone, "editor.action.selectUp"},
    {"ArrowUp", kNone, kNone, "editor.action.moveCursorUp"},
    {"ArrowDown", kMod | kAlt, kNone, "editor.action.addCursorBelow"},
    {"ArrowDown", kMod | kShift, kNone, "editor.action.selectToDocumentEnd"},
    {"ArrowDown", kMod, kNone, "editor.action.moveCursorToDocumentEnd"},
    {"ArrowDown", kShift, kNone, "editor.action.selectDown"},
    {"ArrowDown", kNone, kNone, "editor.action.moveCursorDown"},
    {"Home", kNone, kShift, "editor.action.moveCursorToLineStart"},
    {"Home", kShift, kNone, "editor.action.selectToLineStart"},
    {"End", kNone, kShift, "editor.action.moveCursorToLineEnd"},
    {"End", kShift, kNone, "editor.action.selectToLineEnd"},
    {"PageUp", kNone, kShift, "editor.action.pageUp"},
    {"PageUp", kShift, kNone, "editor.action.selectPageUp"},
    {"PageDown", kNone, kShift, "editor.action.pageDown"},
    {"PageDown", kShift, kNone, "editor.action.selectPageDown"},
    {"Backspace", kNone, kNone, "editor.action.deleteLeft"},
    {"Delete", kNone, kNone, "editor.action.deleteRight"},
    {"Enter", kNone, kNone, "editor.action.insertLineAfter"},
    {"Tab", kNone, kShift, "editor.action.indent"},
    {"Tab", kShift, kNone, "editor.action.outdent"},
    {"a", kMod, kNone, "editor.action.selectAll"},
    {"d", kMod, kNone, "editor.action.addNextOccurrence"},
    {"l", kMod | kShift, kNone, "editor.action.selectAllOccurrences"},
    {"c", kMod, kNone, "editor.action.copy"},
    {"x", kMod, kNone, "editor.action.cut"},
    {"v", kMod, kNone, "editor.action.paste"},
    {"f", kMod, kNone, "editor.action.find"},
    {"h", kMod, kNone, "editor.action.replace"},
    {"Escape", kNone, kNone, "editor.action.escape"},
    {"g", kMod, kShift, "editor.action.findNext"},
    {"g", kMod | kShift, kNone, "editor.action.findPrev"},
    {"[", kMod | kShift, kNone, "editor.action.fold"},
    {"]", kMod | kShift, kNone, "editor.action.unfold"},
};

// One plain character types itself; with Command or Control held it is a shortcut the table
// does not know.
bool typesItself(const KeyEvent& event) {
  // The size counts bytes, so names such as "Enter" are ruled out, and so is a character encoded
  // in several bytes. Shift and Alt do not matter here.
  return event.key && event.key->size() == 1 && !event.ctrlKey && !event.metaKey;
}

std::uint8_t modifiersOf(const KeyEvent& event) {
  std::uint8_t held = kNone;
  // Both keys set the same bit, so holding the two together is no different from holding one.
  // Control with Alt gives 1 | 4 = 5.
  if (event.metaKey || event.ctrlKey) held |= kMod;
  if (event.shiftKey) held |= kShift;
  if (event.altKey) held |= kAlt;
  return held;
}

}  // namespace

std::optional<std::string_view> EditorViewModel::resolveKeybinding(const KeyEvent& event) {
  // Must come before the loop, which dereferences the key.
  if (!event.key) return std::nullopt;
  const std::uint8_t held = modifiersOf(event);
  for (const KeyBinding& binding : kBindings) {
    // Shift with "ArrowLeft" gives held = 2. The Command and Shift row wants 3, but 2 & 3 is 2, so
    // it fails; the rows asking for Command or Alt fail likewise, and the Shift row matches with 2
    // & 2 = 2, giving "editor.action.selectLeft".
    if (binding.key == *event.key && (held & binding.held) == binding.held &&
        (held & binding.notHeld) == 0)
      return binding.commandId;
  }
  return std::nullopt;
}

std::optional<std::string_view> EditorViewModel::commandForKey(const KeyEvent& event) {
  // Names the command without running it. It asks the table first and then tests for plain text,
  // the same order as onKeyDown; a change to one must be made in the other, or the two will
  // disagree about a key.
  if (const std::optional<std::string_view> commandId = resolveKeybinding(event)) return commandId;
  if (typesItself(event)) return "editor.action.type";
  return std::nullopt;
}

bool EditorViewModel::onKeyDown(const KeyEvent& event) {
  if (const std::optional<std::string_view> commandId = resolveKeybinding(event)) {
    // The answer is true because a binding was found; what the command does has no influence on
    // it.
    executeCommand(*commandId);
    return true;
  }
  if (typesItself(event)) {
    // The key's own text goes along as the first argument, and the others stay empty.
    executeCommand("editor.action.type", CommandArgs{*event.key, {}, {}, {}});
    return true;
  }
  // Reached by a key without a binding that is not plain text, such as a shortcut the table lacks;
  // no command has run.
  return false;
}

void EditorViewModel::onTextInput(std::string_view text) {
  // Passes the text on whole, whatever its length, and does not consult the table, so text that
  // equals a bound key is still typed.
  executeCommand("editor.action.type", CommandArgs{std::string(text), {}, {}, {}});
}

}  // namespace zanfo::editor
