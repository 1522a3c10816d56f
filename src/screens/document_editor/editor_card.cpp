/*
 * Builds the card around an opened document's code editor and finds the editor's place in it
 * again. Small helpers make the header, the slot and the buttons, and buildEditorCard stacks them
 * in an order that editorSlotOf relies on, since it looks the slot up by position. The view and
 * the button actions come from the content passed in.
 */
#include "screens/document_editor/editor_card.h"

#include "screens/connections/widget_factories.h"
#include "shell_state/module_state.h"
#include "ui/ui.h"

namespace zanfo::document_editor {
namespace {

// The card's children in order.
constexpr std::size_t kEditorSlotIndex = 3;

ui::Widget headerRow(const std::string& idLabel) {
  ui::Widget row = ui::horizontalStack(8);
  ui::addChild(row, connections::headingText("Edit Document", 16, true));
  ui::addChild(row, ui::spacer());
  ui::Widget id = connections::dimMonoText(idLabel, 11);
  ui::setSelectable(id);
  ui::addChild(row, id);
  return row;
}

// The least height lets the slot shrink in a small window, while the lowest hugging makes it the
// part that stretches when the card has height to spare.
ui::Widget editorSlot(const ui::Widget& editorView) {
  ui::Widget slot = ui::verticalStack(0);
  ui::setMinimumHeight(slot, kEditorLeastHeight);
  ui::setHugging(slot, ui::kHuggingLowest);
  ui::addChild(slot, editorView);
  ui::matchParentWidth(editorView);
  ui::matchParentHeight(editorView);
  return slot;
}

ui::Widget buttonRow(const EditorCardContent& content) {
  ui::Widget row = ui::horizontalStack(8);
  ui::addChild(row, connections::dangerButton("Delete Document", content.onDelete));
  ui::addChild(row, ui::spacer());
  ui::addChild(row, connections::mutedButton("Back to results", content.onBack));
  ui::addChild(row, connections::accentButton("Save Changes", content.onSave));
  return row;
}

// Rows span the card, so that their spacers push what follows them to its right end.
void addRow(const ui::Widget& card, const ui::Widget& row) {
  ui::addChild(card, row);
  ui::matchParentWidth(row);
}

}  // namespace

ui::Widget buildEditorCard(const EditorCardContent& content) {
  ui::Widget card = ui::verticalStack(12);
  ui::setBackgroundColor(card,
                         connections::colorOf(shell_state::moduleState().palette.surfaceColor));
  ui::setCornerRadius(card, 12);
  ui::setInsets(card, {16, 20, 16, 20});
  addRow(card, headerRow(content.idLabel));
  ui::addChild(card, ui::divider());
  ui::addChild(card, connections::mutedText("Document JSON (without _id)", 11));
  // Must stay the fourth child added: header 0, divider 1, caption 2, slot 3, as kEditorSlotIndex
  // says.
  addRow(card, editorSlot(content.editorView));
  addRow(card, buttonRow(content));
  return card;
}

// A card with fewer than four children gives an empty widget instead of reading past the end.
ui::Widget editorSlotOf(const ui::Widget& card) {
  const std::vector<ui::Widget> children = ui::childrenOf(card);
  return kEditorSlotIndex < children.size() ? children[kEditorSlotIndex] : ui::Widget{};
}

}  // namespace zanfo::document_editor
