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

// The height the editor slot keeps at least; it grows with the panel.
inline constexpr double kEditorSlotHeight = 200;

// The card, on the surface colour with radius 12 and insets 16, 20, 16, 20, its children 12
// apart: the header row ("Edit Document", a spacer, the identifier label), a divider, "Document
// JSON (without _id)", the editor slot, and the button row ("Delete Document", a spacer, "Back
// to results", "Save Changes").
ui::Widget buildEditorCard(const EditorCardContent& content);

// The card's editor slot: the stack that holds the editor's view.
ui::Widget editorSlotOf(const ui::Widget& card);

}  // namespace zanfo::document_editor
