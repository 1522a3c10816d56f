#pragma once

#include <string>

#include "platform/mongo/find_answer.h"

namespace zanfo::editor::zorva {
class KoltCodeEditorWidget;
}

namespace zanfo::document_editor {

// The document editor: one document of the result list in the code editor, as pretty-printed
// JSON without its "_id", saved back as an update of that document, deleted, or left. It takes
// the place of the content pane in the workspace while it is open.
//
// At most one editor is alive: opening a document disposes the editor of the one before, and
// every way of closing the panel (Back, a save the server took, a delete, new results,
// Disconnect) disposes its editor, so no view outlives its card and the editor on screen always
// holds a poll slot.

// Opens the editor on one document, as the result list hands it over (the writer's compact text
// and the BSON the server sent), replacing whatever the panel showed, and clears the status
// line. Save and Delete act on the query that is current now and on this document's exact
// identifier.
void openDocumentEditor(const platform::FoundDocument& document);

// Disposes the open editor, empties the panel and hides it. Showing the content pane again is
// the caller's part. Does nothing more when no document is open.
void closeDocumentEditor();

// Whether a document is open in the editor.
bool isDocumentEditorOpen();

// The open document's editor, null when none is open.
editor::zorva::KoltCodeEditorWidget* openDocumentEditorWidget();

// The handlers of "Save Changes", "Delete Document" and "Back to results" for the open
// document; nothing happens when none is open.
//
// Save reads the editor's text and sets, with "$set" and the document's identifier filter, the
// members it changed or added (see setUpdateFor); only when the server says the document changed
// does it show "Document saved", close and run the query again. Members the text no longer holds
// are not removed, and the status line says so in the error colour ("Document saved. Removing a
// member is not saved: ..."). A text that
// is not one JSON object ("Invalid JSON: " and why), a text that changes nothing ("No changes to
// save"), a document without a usable identifier ("Cannot save: " and why), a failed update (the
// service's own "Update failed: " message) or an update that changed nothing on the server leave
// the editor open with its text, and nothing of it is lost; the keys go back to the editor.
void onSaveDocumentPressed();
// Delete sends the delete with the identifier filter, shows "Document deleted" or "Delete
// failed", closes and runs the query again. A document without a usable identifier is not sent
// ("Cannot delete: " and why) and the editor stays open, with the keys. It asks nothing: the
// edits go with the document.
void onDeleteDocumentFromEditorPressed();
// Back closes the editor, clears the status line and shows the results as they were, without
// querying again; when the text was changed it asks first (see confirmDiscardChanges).
void onBackToResultsPressed();

// Whether the open document may be closed without a word: true when no document is open or its
// text is the text it opened with (whatever was typed and taken back). Otherwise it asks
// "Discard the changes to this document?" and answers whether the user chose Discard; after
// Cancel the keys go back to the document.
bool confirmDiscardChanges();

// Puts openDocumentEditor, closeDocumentEditor and confirmDiscardChanges into the application's
// operation slots, so that a result card's "Edit", new results, Disconnect and the actions that
// would drop the open document reach them. Start-up calls it once.
void installDocumentEditorOperations();

}  // namespace zanfo::document_editor
