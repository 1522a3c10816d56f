#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/mongo/find_answer.h"
#include "ui/widget.h"

namespace zanfo::workspace {

// The query whose answer a card shows; its delete and fresh find use these, not the query
// that happens to be current when the button is pressed.
struct CardQuery {
  std::string db;
  std::string coll;
  std::string filter;
};

// What a card remembers across being built again when it scrolls back into view.
struct CardState {
  bool confirming = false;  // "Delete this document?", "Yes, delete" and "Cancel" shown
  std::string refusal;      // why this document cannot be deleted, once "Yes, delete" found out
};

// A document as its card reads it: the writer's compact text, read while the card is built and
// not kept, and the way to the whole document (its text and BSON, see platform::FoundDocument),
// which Edit and Delete take when pressed. A card holds no copy of its document, however long
// its values.
struct CardDocument {
  std::string_view json;
  std::function<platform::FoundDocument()> take;
};

// One document's card: an action row (identifier label, spacer, the hidden confirmation
// "Delete this document?", "Yes, delete" and "Cancel", then "Edit" and "Delete") and one row
// per top-level member other than "_id", key left and value text right. The rows span the card.
// Each text holds at most the first kShownCharacters characters of its value, then "…" (see
// shownPrefix): a value too long for its row is cut on screen with "…", and the row's tip and
// what a copy of it takes hold that prefix.
// The card shows the document's compact text; Edit and Delete act on the document itself (its
// BSON when the server sent it).
ui::Widget buildDocumentCard(const CardDocument& document, const CardQuery& query,
                             std::shared_ptr<CardState> state);
// The same for a document held whole, which the card's buttons share.
ui::Widget buildDocumentCard(std::shared_ptr<const platform::FoundDocument> document,
                             const CardQuery& query, std::shared_ptr<CardState> state);

// The three parts of the card's inline confirmation, and "Delete", which asks it. Tab reads the
// question right after "Delete"; once it is answered, the keys rest on a button that shows.
struct DeleteConfirmation {
  ui::Widget label;
  ui::Widget confirmButton;
  ui::Widget cancelButton;
  ui::Widget deleteButton;
};

void onEditDocumentPressed(const platform::FoundDocument& document);
void onDeleteDocumentPressed(const DeleteConfirmation& confirmation, CardState& state);
void onCancelDeleteDocumentPressed(const DeleteConfirmation& confirmation, CardState& state);
// Deletes the document by its exact identifier, reports the outcome in the status line and renders
// the card's query afresh; keys that were in the results go to the card that took this one's
// place, when it shows (see focusCardNear). A document whose identifier filter cannot be built
// is not sent: the confirmation label says why.
void onConfirmDeleteDocumentPressed(const platform::FoundDocument& document, const CardQuery& query,
                                    const DeleteConfirmation& confirmation, CardState& state);

}  // namespace zanfo::workspace
