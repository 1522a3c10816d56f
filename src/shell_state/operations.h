#pragma once

#include <functional>
#include <string>

#include "platform/mongo/find_answer.h"

namespace zanfo::shell_state {

enum class ScreenIndex { Connections = 0, Workspace = 1, About = 2 };

// The operations by which one screen reaches another. Earlier screens call later ones only through
// these slots; each is installed by the module that implements it when start-up builds it, and
// tests install their own. Calling a slot that nobody installed does nothing.
struct Operations {
  // App shell.
  std::function<void(ScreenIndex)> showScreen;
  std::function<void()> showExplorer;
  std::function<void()> hideExplorer;
  // Workspace screens.
  std::function<void()> loadDatabases;
  std::function<void(const std::string& db, const std::string& coll, const std::string& filter)>
      runQuery;
  std::function<void()> renderExplorer;
  // Document editor screen.
  std::function<void(const platform::FoundDocument& document)> openDocumentEditor;
  // Disposes the open document's editor and empties and hides its panel; what shows instead is
  // the caller's part.
  std::function<void()> closeDocumentEditor;
  // Asked before an action that would close the open document: true when nothing would be lost
  // or the user chose to discard the edits, false when the action must not be taken.
  std::function<bool()> confirmDiscardChanges;
};

Operations& operations();

void showScreen(ScreenIndex index);
void showExplorer();
void hideExplorer();
void loadDatabases();
void runQuery(const std::string& db, const std::string& coll, const std::string& filterText);
void renderExplorer();
void openDocumentEditor(const platform::FoundDocument& document);
void closeDocumentEditor();
// True when nobody installed the slot: without a document editor there are no edits to lose.
bool confirmDiscardChanges();

}  // namespace zanfo::shell_state
