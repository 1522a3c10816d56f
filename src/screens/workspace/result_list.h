#pragma once

#include <cstdint>
#include <string>

#include "platform/mongo/find_answer.h"
#include "ui/widget.h"

namespace zanfo::workspace {

// Shows the answer of a find in the result list, after showing the content pane and closing the
// document editor. A text that does not parse shows the card "Failed to parse response";
// an object with a truthy "error" member the card "Error: " and the message; anything else that
// is not an array the card "Unexpected response". An array shows the header row (the current
// "db.coll" and "N document(s)"), for an answer cut at its bound (which a text from elsewhere is
// held to as well) the line "Showing the first N documents; narrow the filter to see the rest"
// under it, and, for no documents, the card "No documents match the query.", else one card per
// document in the answer's order. Cards are built as they scroll
// into view, so the first screen shows at once however many documents there are.
void renderResults(const std::string& answerText);

// The same for an answer that may say where its documents stand: then the text, the application
// writer's own, is taken as it is (not checked, indexed, joined or copied).
void renderResults(platform::FindAnswer answer);

// What the last rendering lists: the number of document cards it holds (0 when it shows a
// message), and the card of one document, built now when it has not been yet.
std::int64_t renderedDocumentCount();
ui::Widget documentCardAt(std::int64_t index);

// The index of the document card that is `widget` or holds it, or -1.
std::int64_t documentIndexHolding(const ui::Widget& widget);

// Gives the keys to where the results show: the first button, in reading order, that shows
// whole in the result list, else in the content pane (the query bar). Nothing scrolls.
void focusResultsInView();

// After the list was built again without a card (or with it again, after a delete failed): the
// keys go to the first button of the card now at `index`, the one that took its place (the last
// card, when the list ends before it), when that shows whole; else as focusResultsInView.
void focusCardNear(std::int64_t index);

}  // namespace zanfo::workspace
