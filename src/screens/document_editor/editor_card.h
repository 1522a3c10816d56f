#pragma once

#include <string>

#include "ui/widget.h"

namespace zanfo::document_editor {

// What the card of an opened document shows and does.
struct EditorCardContent {
  std::string idLabel;    // the document's short identifier, in the header
  ui::Widget editorView;  // the code editor's view, placed in the editor slot
  ui::Action onSave;
  ui::Action onDelete;
  ui::Action onBack;
};

// The height the editor's view is made with; its slot then gives it all the card's room.
inline constexpr double kEditorSlotHeight = 200;
// The least height of the editor slot: four lines, so that the card fits the smallest window.
inline constexpr double kEditorLeastHeight = 80;

// The card, on the surface colour with radius 12 and insets 16, 20, 16, 20, its children 12
// apart: the header row ("Edit Document", a spacer, the identifier label), a divider, "Document
// JSON (without _id)", the editor slot, and the button row ("Delete Document", a spacer, "Back
// to results", "Save Changes"). The editor slot takes the height the card is given beyond what
// the rest needs, so the editor shows as much of the document as the window has room for.
ui::Widget buildEditorCard(const EditorCardContent& content);

// The card's editor slot: the stack that holds the editor's view.
ui::Widget editorSlotOf(const ui::Widget& card);

}  // namespace zanfo::document_editor
