/*
 * Translates the names and numbers that input events use. One path looks up a responder selector
 * in a fixed table and gives an action code, with a separate test telling which actions change the
 * text. The other unpacks a Key event's character and action into a key name and modifier flags,
 * and gives nothing for values it cannot name. No state is kept between calls.
 */
#include "native_view/src/editor_view/editor_event.h"

#include <array>
#include <utility>

#include "base/utf8.h"

namespace zanfo::native_view {
namespace {

// Several selectors may share one action: moveWordLeft: and moveWordBackward: both give
// MoveWordLeft. The array size is written out, so a new row needs the count raised too; a count
// above the rows would leave entries with an empty name.
constexpr std::array<std::pair<std::string_view, EditorAction>, 44> kSelectors = {{
    {"moveLeft:", EditorAction::MoveLeft},
    {"moveRight:", EditorAction::MoveRight},
    {"moveUp:", EditorAction::MoveUp},
    {"moveDown:", EditorAction::MoveDown},
    {"moveToBeginningOfLine:", EditorAction::MoveToLineStart},
    {"moveToLeftEndOfLine:", EditorAction::MoveToLineStart},
    {"moveToEndOfLine:", EditorAction::MoveToLineEnd},
    {"moveToRightEndOfLine:", EditorAction::MoveToLineEnd},
    {"moveToBeginningOfDocument:", EditorAction::MoveToDocumentStart},
    {"moveToEndOfDocument:", EditorAction::MoveToDocumentEnd},
    {"insertNewline:", EditorAction::InsertNewline},
    {"deleteBackward:", EditorAction::DeleteBackward},
    {"deleteForward:", EditorAction::DeleteForward},
    {"insertTab:", EditorAction::InsertTab},
    {"moveWordLeft:", EditorAction::MoveWordLeft},
    {"moveWordBackward:", EditorAction::MoveWordLeft},
    {"moveWordRight:", EditorAction::MoveWordRight},
    {"moveWordForward:", EditorAction::MoveWordRight},
    {"moveLeftAndModifySelection:", EditorAction::SelectLeft},
    {"moveRightAndModifySelection:", EditorAction::SelectRight},
    {"moveUpAndModifySelection:", EditorAction::SelectUp},
    {"moveDownAndModifySelection:", EditorAction::SelectDown},
    {"moveToBeginningOfLineAndModifySelection:", EditorAction::SelectToLineStart},
    {"moveToEndOfLineAndModifySelection:", EditorAction::SelectToLineEnd},
    {"selectAll:", EditorAction::SelectAll},
    {"cut:", EditorAction::Cut},
    {"copy:", EditorAction::Copy},
    {"paste:", EditorAction::Paste},
    {"undo:", EditorAction::Undo},
    {"redo:", EditorAction::Redo},
    {"deleteWordBackward:", EditorAction::DeleteWordBackward},
    {"pageUp:", EditorAction::PageUp},
    {"scrollPageUp:", EditorAction::PageUp},
    {"pageDown:", EditorAction::PageDown},
    {"scrollPageDown:", EditorAction::PageDown},
    {"insertBacktab:", EditorAction::InsertBacktab},
    {"cancelOperation:", EditorAction::Cancel},
    {"moveWordLeftAndModifySelection:", EditorAction::SelectWordLeft},
    {"moveWordRightAndModifySelection:", EditorAction::SelectWordRight},
    {"moveToBeginningOfDocumentAndModifySelection:", EditorAction::SelectToDocumentStart},
    {"moveToEndOfDocumentAndModifySelection:", EditorAction::SelectToDocumentEnd},
    {"pageUpAndModifySelection:", EditorAction::SelectPageUp},
    {"pageDownAndModifySelection:", EditorAction::SelectPageDown},
    {"deleteWordForward:", EditorAction::DeleteWordForward},
}};

// Index i names EditorKey i + 1.
constexpr std::array<std::string_view, 13> kKeyNames = {
    "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Home", "End",    "PageUp",
    "PageDown",  "Backspace",  "Delete",  "Enter",     "Tab",  "Escape",
};

// These are bits 8 to 11, above the EditorKey values, which end at 13, so masking them off leaves
// the key number.
constexpr std::int32_t kModifierBits = KeyControl | KeyShift | KeyAlt | KeyMeta;

}  // namespace

std::optional<EditorAction> action_for_selector(std::string_view selector_name) {
  for (const auto& [name, action] : kSelectors) {
    if (name == selector_name) return action;
  }
  return std::nullopt;
}

bool is_editing_action(EditorAction action) {
  switch (action) {
    case EditorAction::InsertNewline:
    case EditorAction::DeleteBackward:
    case EditorAction::DeleteForward:
    case EditorAction::InsertTab:
    case EditorAction::Cut:
    case EditorAction::Paste:
    case EditorAction::Undo:
    case EditorAction::Redo:
    case EditorAction::DeleteWordBackward:
    case EditorAction::InsertBacktab:
    case EditorAction::DeleteWordForward:
      return true;
    // An action not listed above counts as leaving the text alone, so a new one that edits needs
    // its own case or a read-only view will queue it.
    default:
      return false;
  }
}

std::optional<KeyPress> key_press_of(std::uint32_t character, std::int32_t action) {
  KeyPress press;
  // Action 524 is KeyShift (512) plus Tab (12): the mask leaves 12, index 11 of kKeyNames gives
  // "Tab", and shift is set. The character is ignored when a named key is present.
  const std::int32_t key = action & ~kModifierBits;
  if (key == 0) {
    const char32_t c = character;
    // Zero stands for no character, and surrogates or values above 0x10FFFF have no valid UTF-8
    // form, so they are refused before encoding.
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    appendUtf8(press.key, c);
  } else if (key >= 1 && key <= static_cast<std::int32_t>(kKeyNames.size())) {
    press.key = kKeyNames[static_cast<std::size_t>(key) - 1];
  } else {
    // Negative values, numbers past 13 and other bits such as 1 << 12 end here, since the mask
    // leaves them in key.
    return std::nullopt;
  }
  press.ctrl = (action & KeyControl) != 0;
  press.shift = (action & KeyShift) != 0;
  press.alt = (action & KeyAlt) != 0;
  press.meta = (action & KeyMeta) != 0;
  return press;
}

}  // namespace zanfo::native_view
