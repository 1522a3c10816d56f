#pragma once

#include <QWidget>
#include <initializer_list>
#include <string>

#include "editor/zorva/widget.h"
#include "ui/widget.h"
#include "workspace_fixture.h"

namespace zanfo::document_editor::testing {

// The workspace against the wire-protocol test server with the real document editor installed:
// the editor's modules set up, a fresh poll loop on the run loop's timers, and a client
// connected. A result card's "Edit" opens the real editor.
class DocumentEditorFixture : public workspace::testing::WorkspaceFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Presses "Edit" on the result card at `index`.
  void editCard(std::int64_t index);
  // The open card, and its parts.
  static ui::Widget card();
  static ui::Widget button(const std::string& title);
  static ui::Widget editorView();
  static editor::zorva::KoltCodeEditorWidget& editorWidget();
  static std::string editorText();

  // Real key events on the editor's view, each pressed and released.
  static void pressKeys(std::initializer_list<Qt::Key> keys);
  static void typeText(const std::string& text);
  // One tick of the editors' poll loop.
  static void pollOnce();
};

}  // namespace zanfo::document_editor::testing
