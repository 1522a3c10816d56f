#include "native_view/src/editor_view/editor_event.h"

#include <array>
#include <utility>

namespace zanfo::native_view {
namespace {

constexpr std::array<std::pair<std::string_view, EditorAction>, 35> kSelectors = {{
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
}};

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
      return true;
    default:
      return false;
  }
}

}  // namespace zanfo::native_view
