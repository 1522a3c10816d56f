#include "screens/document_editor/document_editor_screen.h"

#include <memory>
#include <utility>

#include "editor/zorva/widget.h"
#include "screens/document_editor/document_update.h"
#include "screens/document_editor/editor_card.h"
#include "screens/workspace/document_id.h"
#include "screens/workspace/document_identity.h"
#include "screens/workspace/format_json.h"
#include "screens/workspace/result_list.h"
#include "screens/workspace/top_level_fields.h"
#include "screens/workspace/workspace_widgets.h"
#include "services/given_up_steps.h"
#include "services/mongo_service.h"
#include "services/status.h"
#include "shell_state/module_state.h"
#include "shell_state/operations.h"
#include "ui/focus_handover.h"
#include "ui/question.h"
#include "ui/ui.h"

namespace zanfo::document_editor {
namespace {

using editor::zorva::EditorOptions;
using editor::zorva::KoltCodeEditorWidget;

constexpr const char* kSaving = "Saving...";
constexpr const char* kNoChanges = "No changes to save";
constexpr const char* kNothingChanged =
    "Nothing was saved: the server changed no document (it already holds these values, or it is "
    "no longer in the collection)";
const ui::Question kDiscardQuestion{"Discard the changes to this document?", "Discard", "Cancel"};

// The size the editor's view starts at, before its slot lays it out.
constexpr double kEditorWidth = 600;
constexpr double kEditorFontSize = 13;
constexpr double kSelectionAlpha = 0.2;

// One opening of the editor: what its buttons act on, taken when it was opened.
struct OpenDocument {
  // The query whose result card was edited; the fresh query after Save and Delete runs it.
  std::string db;
  std::string coll;
  std::string filter;
  // The filter that selects exactly this document, or why none can be built.
  workspace::ExactIdFilter idFilter;
  // The document as it was opened: Save sends only what differs from it.
  workspace::OpenedBson opened;
  std::unique_ptr<KoltCodeEditorWidget> editor;
};

// The open document; the panel's buttons hold it weakly, so closing frees it and its editor.
std::shared_ptr<OpenDocument>& openDocument() {
  static std::shared_ptr<OpenDocument> open;
  return open;
}

// The editor takes the text over: a large document is held once, by the editor's buffer.
std::unique_ptr<KoltCodeEditorWidget> makeEditor(std::string text) {
  const shell_state::ModuleState& state = shell_state::moduleState();
  EditorOptions options;
  options.content = std::move(text);
  options.language = "json";
  options.theme = state.isDark ? "dark" : "light";
  options.fontSize = kEditorFontSize;
  options.fontFamily = "Menlo";
  auto widget =
      std::make_unique<KoltCodeEditorWidget>(kEditorWidth, kEditorSlotHeight, std::move(options));

  const shell_state::Palette& palette = state.palette;
  auto& editor = widget->editor();
  editor.setBgColor(palette.surfaceColor.r, palette.surfaceColor.g, palette.surfaceColor.b);
  editor.setFgColor(palette.textColor.r, palette.textColor.g, palette.textColor.b);
  editor.setGutterFgColor(palette.mutedColor.r, palette.mutedColor.g, palette.mutedColor.b);
  editor.setCursorColor(shell_state::kAccent.r, shell_state::kAccent.g, shell_state::kAccent.b);
  editor.setSelectionColor(shell_state::kAccent.r, shell_state::kAccent.g, shell_state::kAccent.b,
                           kSelectionAlpha);
  return widget;
}

// Whether the keys are in the editor's card, and so go to the results when it closes: left to
// Qt, they would pass on from its buttons to the top bar's first one.
bool keysInEditor() {
  const ui::Widget& panel = workspace::workspaceWidgets().documentEditorPanel;
  const bool inEditor = ui::holdsFocus(panel);
  ui::dropFocusFrom(panel);
  return inEditor;
}

// Closes the editor and shows the results of the document's query afresh.
void showFreshResults(const OpenDocument& document) {
  const bool keysWereHere = keysInEditor();
  closeDocumentEditor();
  workspace::renderResults(services::mongoFind(document.db, document.coll, document.filter));
  if (keysWereHere) workspace::focusResultsInView();
}

// The editor stays open (a refused save, a question answered with Cancel): the keys go back to
// it, where the user mends what the status line names or goes on typing.
void keepEditing(const OpenDocument& document) {
  ui::focusKeyboard(document.editor->widget());
}

// A wait given up (Disconnect, answered Cancel) leaves the editor open: its words must not say
// that the step still goes on, and the server may have carried it out.
void sayGivenUp(services::GivenUpStep step) {
  services::setStatus(std::string(services::givenUpWords(step)), true);
}

// What a save that the server took says, with the removed members that it did not remove.
std::string savedMessage(const DocumentUpdate& update) {
  if (update.removed.empty()) return "Document saved";
  return "Document saved. " + removedMembersNote(update.removed);
}

void save(const std::shared_ptr<OpenDocument>& document) {
  services::setStatus(kSaving, false);
  if (!document->opened.bson) {
    services::setStatus("Cannot save: the document cannot be read: " + document->opened.error,
                        true);
    keepEditing(*document);
    return;
  }
  const DocumentUpdate update = setUpdateFor(document->editor->content(), *document->opened.bson);
  if (update.outcome == DocumentUpdate::Outcome::kInvalid) {
    services::setStatus(update.error, true);
    keepEditing(*document);
    return;
  }
  if (update.outcome == DocumentUpdate::Outcome::kUnchanged) {
    if (update.removed.empty()) {
      services::setStatus(kNoChanges, false);
    } else {
      services::setStatus(removedMembersNote(update.removed), true);
    }
    keepEditing(*document);
    return;
  }
  // "{}" or an unparsable filter would update some other document of the collection.
  if (!document->idFilter) {
    services::setStatus("Cannot save: " + document->idFilter.error, true);
    keepEditing(*document);
    return;
  }
  const std::int64_t changed = services::waitGivingUpAs(
      services::GivenUpStep::kSave,
      [&] {
        return services::mongoUpdateOne(document->db, document->coll, *document->idFilter.filter,
                                        update.update);
      },
      [] { sayGivenUp(services::GivenUpStep::kSave); });
  if (changed > 0) {
    // A member the save did not remove is a warning the user must not miss: the line takes the
    // error colour, and its text still says that the save happened.
    services::setStatus(savedMessage(update), !update.removed.empty());
    showFreshResults(*document);
    return;
  }
  // The edits stay on screen. A failure has put the server's message in the status line.
  if (services::lastStatus().text == kSaving) services::setStatus(kNothingChanged, true);
  keepEditing(*document);
}

void remove(const std::shared_ptr<OpenDocument>& document) {
  if (!document->idFilter) {
    services::setStatus("Cannot delete: " + document->idFilter.error, true);
    keepEditing(*document);
    return;
  }
  services::setStatus("Deleting...", false);
  const std::int64_t deleted = services::waitGivingUpAs(
      services::GivenUpStep::kDelete,
      [&] {
        return services::mongoDeleteOne(document->db, document->coll, *document->idFilter.filter);
      },
      [] { sayGivenUp(services::GivenUpStep::kDelete); });
  if (deleted > 0) {
    services::setStatus("Document deleted", false);
  } else {
    services::setStatus("Delete failed", true);
  }
  showFreshResults(*document);
}

void back() {
  if (!confirmDiscardChanges()) return;
  services::hideStatus();
  const bool keysWereHere = keysInEditor();
  closeDocumentEditor();
  ui::setHidden(workspace::workspaceWidgets().contentPane, false);
  if (keysWereHere) workspace::focusResultsInView();
}

bool hasUnsavedEdits(OpenDocument& document) {
  editor::zorva::Editor& editor = document.editor->editor();
  // Keys the view has queued count as typed.
  editor.flushEvents();
  // The document's saved text is the text it opened with; nothing marks it saved later.
  return editor.document().isDirty();
}

// A button's action on the document it was made for, as long as that one is open.
ui::Action onOpenDocument(const std::shared_ptr<OpenDocument>& document,
                          void (*handler)(const std::shared_ptr<OpenDocument>&)) {
  return [weak = std::weak_ptr<OpenDocument>(document), handler] {
    const std::shared_ptr<OpenDocument> open = weak.lock();
    if (open && open == openDocument()) handler(open);
  };
}

}  // namespace

void openDocumentEditor(const platform::FoundDocument& found) {
  services::hideStatus();
  closeDocumentEditor();
  const workspace::WorkspaceWidgets& widgets = workspace::workspaceWidgets();
  const shell_state::ModuleState& state = shell_state::moduleState();

  auto document = std::make_shared<OpenDocument>();
  document->db = state.currentDatabase;
  document->coll = state.currentCollection;
  document->filter = state.currentFilter;
  document->idFilter = workspace::exactIdFilterOf(found);
  document->opened = workspace::openedBsonOf(found);
  document->editor = makeEditor(workspace::formatJson(workspace::stripId(found.json)));

  EditorCardContent content;
  content.idLabel = workspace::documentIdLabel(found.json);
  content.editorView = document->editor->widget();
  content.onSave = onOpenDocument(document, save);
  content.onDelete = onOpenDocument(document, remove);
  content.onBack = onOpenDocument(document, [](const std::shared_ptr<OpenDocument>&) { back(); });
  const ui::Widget card = buildEditorCard(content);

  ui::setHidden(widgets.contentPane, true);
  // The card fills the panel, and its editor the card.
  ui::addChild(widgets.documentEditorPanel, card);
  ui::matchParentWidth(card);
  ui::setHugging(card, ui::kHuggingLowest);
  ui::setHidden(widgets.documentEditorPanel, false);
  // Typing goes to the document at once, as it would after a click into it.
  ui::focusKeyboard(content.editorView);
  openDocument() = std::move(document);
}

void closeDocumentEditor() {
  // Taken out first: disposing may run code that asks whether a document is open.
  const std::shared_ptr<OpenDocument> closing = std::exchange(openDocument(), nullptr);
  if (closing) closing->editor->dispose();
  const workspace::WorkspaceWidgets& widgets = workspace::workspaceWidgets();
  ui::removeAllChildren(widgets.documentEditorPanel);
  ui::setHidden(widgets.documentEditorPanel, true);
}

bool isDocumentEditorOpen() {
  return openDocument() != nullptr;
}

editor::zorva::KoltCodeEditorWidget* openDocumentEditorWidget() {
  return openDocument() ? openDocument()->editor.get() : nullptr;
}

void onSaveDocumentPressed() {
  if (const std::shared_ptr<OpenDocument> open = openDocument()) save(open);
}

void onDeleteDocumentFromEditorPressed() {
  if (const std::shared_ptr<OpenDocument> open = openDocument()) remove(open);
}

void onBackToResultsPressed() {
  if (openDocument()) back();
}

bool confirmDiscardChanges() {
  const std::shared_ptr<OpenDocument> open = openDocument();
  if (!open || !hasUnsavedEdits(*open)) return true;
  if (ui::confirm(kDiscardQuestion)) return true;
  keepEditing(*open);
  return false;
}

void installDocumentEditorOperations() {
  shell_state::Operations& operations = shell_state::operations();
  operations.openDocumentEditor = [](const platform::FoundDocument& document) {
    openDocumentEditor(document);
  };
  operations.closeDocumentEditor = [] { closeDocumentEditor(); };
  operations.confirmDiscardChanges = [] { return confirmDiscardChanges(); };
}

}  // namespace zanfo::document_editor
