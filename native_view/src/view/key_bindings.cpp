#include "native_view/src/view/key_bindings.h"

#include <array>

namespace zanfo::native_view::view {
namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kRelevant =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Selectors the view does not act on (such as the selection-extending word moves) are still
// bound, so that these keys never type text; the command handler drops them.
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

}  // namespace

const KeyBinding* find_key_binding(int key, Qt::KeyboardModifiers modifiers) {
  const Qt::KeyboardModifiers wanted = modifiers & kRelevant;
  for (const KeyBinding& binding : kBindings) {
    if (binding.key == key && binding.modifiers == wanted) return &binding;
  }
  return nullptr;
}

}  // namespace zanfo::native_view::view
