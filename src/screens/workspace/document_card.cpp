#include "screens/workspace/document_card.h"

#include <utility>

#include "screens/connections/widget_factories.h"
#include "screens/workspace/colors.h"
#include "screens/workspace/document_id.h"
#include "screens/workspace/document_identity.h"
#include "screens/workspace/result_list.h"
#include "screens/workspace/shown_text.h"
#include "screens/workspace/top_level_fields.h"
#include "screens/workspace/workspace_widgets.h"
#include "services/given_up_steps.h"
#include "services/mongo_service.h"
#include "services/status.h"
#include "shell_state/module_state.h"
#include "shell_state/operations.h"
#include "ui/focus_handover.h"
#include "ui/reading_order.h"
#include "ui/ui.h"

namespace zanfo::workspace {
namespace {

constexpr const char* kQuestion = "Delete this document?";
// In place of "Deleting..." once its wait is given up.
constexpr const char* kUnanswered =
    "Given up before the server answered: the server may have deleted this document";

void showConfirmation(const DeleteConfirmation& confirmation, bool shown) {
  ui::setHidden(confirmation.label, !shown);
  ui::setHidden(confirmation.confirmButton, !shown);
  ui::setHidden(confirmation.cancelButton, !shown);
}

// Words in the error colour in place of the question, whole in the label's tip.
void sayInPlaceOfQuestion(const DeleteConfirmation& confirmation, const std::string& words) {
  ui::setText(confirmation.label, words);
  ui::setToolTip(confirmation.label, words);
  ui::setTextColor(confirmation.label, opaque(shell_state::kError));
}

void showRefusal(const DeleteConfirmation& confirmation, const std::string& reason) {
  sayInPlaceOfQuestion(confirmation, reason);
  ui::setHidden(confirmation.confirmButton, true);
}

// Key left, value right. The key keeps its width; a value longer than the room left is cut
// with "…" on its one line, and the row's tip shows more of it. Values can be selected and
// copied. Only a prefix of each is copied out of the document's text.
ui::Widget fieldRow(std::string_view key, std::string_view valueText) {
  const std::string value = shownPrefix(valueText);
  ui::Widget row = ui::horizontalStack(8);
  ui::addChild(row, connections::mutedText(shownPrefix(key), 12));
  ui::addChild(row, ui::spacer());
  ui::Widget valueLabel = connections::monoText(value, 12);
  ui::setTextFit(valueLabel, ui::TextFit::kElided);
  ui::setSelectable(valueLabel);
  ui::addChild(row, valueLabel);
  ui::setToolTip(row, value);
  return row;
}

// Rows span the card, so that their spacers put what follows them at its right end.
void addRow(const ui::Widget& card, const ui::Widget& row) {
  ui::addChild(card, row);
  ui::matchParentWidth(row);
}

}  // namespace

ui::Widget buildDocumentCard(const CardDocument& document, const CardQuery& query,
                             std::shared_ptr<CardState> state) {
  const std::string label = documentIdLabel(document.json);
  const std::vector<TopLevelField> fields = splitTopLevelFields(document.json);

  ui::Widget cardStack = ui::verticalStack(0);
  ui::setBackgroundColor(cardStack, opaque(shell_state::moduleState().palette.surfaceColor));
  ui::setCornerRadius(cardStack, 10);
  ui::setInsets(cardStack, {12, 16, 12, 16});

  // The handlers are made before the widgets they act on exist; they share the handles.
  auto confirmation = std::make_shared<DeleteConfirmation>();

  ui::Widget idText = connections::dimMonoText(label, 10);
  ui::setTextFit(idText, ui::TextFit::kElided);
  ui::Widget edit = ui::button("Edit", [take = document.take] { onEditDocumentPressed(take()); });
  ui::setBorderless(edit);
  ui::setTitleColor(edit, opaque(shell_state::kAccent));
  confirmation->label = connections::dimText(kQuestion, 11);
  ui::setTextFit(confirmation->label, ui::TextFit::kElided);
  ui::setHidden(confirmation->label, true);
  confirmation->confirmButton =
      connections::dangerButton("Yes, delete", [take = document.take, query, confirmation, state] {
        onConfirmDeleteDocumentPressed(take(), query, *confirmation, *state);
      });
  ui::setHidden(confirmation->confirmButton, true);
  confirmation->cancelButton = connections::mutedButton(
      "Cancel", [confirmation, state] { onCancelDeleteDocumentPressed(*confirmation, *state); });
  ui::setHidden(confirmation->cancelButton, true);
  ui::Widget remove = connections::dangerButton(
      "Delete", [confirmation, state] { onDeleteDocumentPressed(*confirmation, *state); });
  confirmation->deleteButton = remove;
  // The question stands before "Delete" but is asked by it: Tab reads it right after "Delete".
  ui::readRightAfter(
      remove, {confirmation->label, confirmation->confirmButton, confirmation->cancelButton});

  ui::Widget actions = ui::horizontalStack(6);
  for (const ui::Widget& child :
       {idText, ui::spacer(), confirmation->label, confirmation->confirmButton,
        confirmation->cancelButton, edit, remove}) {
    ui::addChild(actions, child);
  }
  addRow(cardStack, actions);

  for (const TopLevelField& field : fields) {
    if (field.key == "_id") continue;  // the identifier already heads the card
    addRow(cardStack, fieldRow(field.key, field.valueText));
  }

  // A card built again after scrolling away comes back as the user left it.
  if (state->confirming) showConfirmation(*confirmation, true);
  if (!state->refusal.empty()) showRefusal(*confirmation, state->refusal);
  return cardStack;
}

ui::Widget buildDocumentCard(std::shared_ptr<const platform::FoundDocument> document,
                             const CardQuery& query, std::shared_ptr<CardState> state) {
  return buildDocumentCard({document->json, [document] { return *document; }}, query,
                           std::move(state));
}

void onEditDocumentPressed(const platform::FoundDocument& document) {
  shell_state::openDocumentEditor(document);
}

void onDeleteDocumentPressed(const DeleteConfirmation& confirmation, CardState& state) {
  state.confirming = true;
  showConfirmation(confirmation, true);
  if (!state.refusal.empty()) ui::setHidden(confirmation.confirmButton, true);
}

void onCancelDeleteDocumentPressed(const DeleteConfirmation& confirmation, CardState& state) {
  state.confirming = false;
  ui::returnFocusTo(confirmation.deleteButton,
                    {confirmation.confirmButton, confirmation.cancelButton});
  showConfirmation(confirmation, false);
}

void onConfirmDeleteDocumentPressed(const platform::FoundDocument& document, const CardQuery& query,
                                    const DeleteConfirmation& confirmation, CardState& state) {
  ui::setText(confirmation.label, "Deleting...");
  ui::setTextColor(confirmation.label, opaque(shell_state::moduleState().palette.dimColor));

  // "{}", a filter that does not parse or one read back from text as another value would delete
  // some other document.
  const ExactIdFilter filter = exactIdFilterOf(document);
  if (!filter) {
    state.refusal = "Cannot delete: " + filter.error;
    ui::returnFocusTo(confirmation.cancelButton, {confirmation.confirmButton});
    showRefusal(confirmation, state.refusal);
    return;
  }
  // The rebuilt list no longer holds the card that has the keys.
  const bool keysInResults = ui::holdsFocus(workspaceWidgets().resultsList);
  const std::int64_t index = documentIndexHolding(confirmation.confirmButton);

  const std::int64_t count = services::waitGivingUpAs(
      services::GivenUpStep::kDelete,
      [&] { return services::mongoDeleteOne(query.db, query.coll, *filter.filter); },
      [&confirmation] { sayInPlaceOfQuestion(confirmation, kUnanswered); });
  if (count > 0) {
    services::setStatus("Document deleted", false);
  } else {
    services::setStatus("Delete failed", true);
  }
  renderResults(services::mongoFind(query.db, query.coll, query.filter));
  if (keysInResults) focusCardNear(index);
}

}  // namespace zanfo::workspace
