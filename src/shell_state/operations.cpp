/*
 * Forwards each call to the slot installed for it. The slot is looked up at every call, so one
 * installed or replaced later takes effect from the next call on. An empty slot turns the call
 * into nothing, except for the question about discarding edits, which then gets a yes.
 */
#include "shell_state/operations.h"

namespace zanfo::shell_state {

Operations& operations() {
  static Operations slots;
  return slots;
}

void showScreen(ScreenIndex index) {
  if (operations().showScreen) operations().showScreen(index);
}
void showExplorer() {
  if (operations().showExplorer) operations().showExplorer();
}
void hideExplorer() {
  if (operations().hideExplorer) operations().hideExplorer();
}
void loadDatabases() {
  if (operations().loadDatabases) operations().loadDatabases();
}
void runQuery(const std::string& db, const std::string& coll, const std::string& filterText) {
  if (operations().runQuery) operations().runQuery(db, coll, filterText);
}
void renderExplorer() {
  if (operations().renderExplorer) operations().renderExplorer();
}
void openDocumentEditor(const platform::FoundDocument& document) {
  if (operations().openDocumentEditor) operations().openDocumentEditor(document);
}
void closeDocumentEditor() {
  if (operations().closeDocumentEditor) operations().closeDocumentEditor();
}
bool confirmDiscardChanges() {
  // The emptiness test comes first because calling an empty std::function throws; an installed
  // slot's answer is passed on unchanged.
  return !operations().confirmDiscardChanges || operations().confirmDiscardChanges();
}

}  // namespace zanfo::shell_state
