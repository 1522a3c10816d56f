// The Edit menu of the application's menu bar acts on the code editor while it has the focus,
// as the editor's own keys do.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "editor/zorva/widget.h"
#include "screens/document_editor/document_editor_screen.h"
#include "shell_fixture.h"
#include "shell_state/operations.h"

namespace zanfo::app {
namespace {

class EditMenuTest : public ShellFixture {
 protected:
  // Looks through the menu bar's top-level menus for the one reading "Edit" and returns its first
  // action whose text equals `title` exactly. If there is none, it records a test failure and
  // returns null.
  QAction* item(const QString& title) {
    auto* bar = window_->findChild<QMenuBar*>();
    for (QAction* menu : bar->actions()) {
      if (menu->text() != "Edit") continue;
      for (QAction* action : menu->menu()->actions()) {
        if (action->text() == title) return action;
      }
    }
    ADD_FAILURE() << "no Edit item " << title.toStdString();
    return nullptr;
  }
};

TEST_F(EditMenuTest, ItsItemsActOnTheFocusedCodeEditor) {
  start();
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  shell().connectionsScreen->hide();
  shell().workspaceScreen->show();
  shell_state::openDocumentEditor({R"({"_id": 1, "a": 1})", {}});
  editor::zorva::KoltCodeEditorWidget* editor = document_editor::openDocumentEditorWidget();
  ASSERT_NE(editor, nullptr);
  // The baseline is the editor's own text rather than the JSON passed in, so the checks don't
  // depend on how the document is laid out on opening.
  const std::string opened = editor->content();
  editor->widget()->setFocus();
  QApplication::setActiveWindow(window_.get());
  // The menu items act on whatever has the focus, so nothing is triggered until the window reports
  // the editor as its focus widget.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_->focusWidget() == editor->widget(); }, 2000));

  item("Select All")->trigger();
  item("Copy")->trigger();
  EXPECT_EQ(editor->content(), opened);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), opened);
  // Cut relies on the selection made by Select All, which Copy must have left in place, so the
  // whole text goes.
  item("Cut")->trigger();
  EXPECT_EQ(editor->content(), "");
  item("Undo")->trigger();
  EXPECT_EQ(editor->content(), opened);
  item("Redo")->trigger();
  EXPECT_EQ(editor->content(), "");
  // Redo left the editor empty and this text differs from the opened document, so the final
  // content can only come from Paste.
  QGuiApplication::clipboard()->setText(QStringLiteral("{\"b\": 2}"));
  item("Paste")->trigger();
  EXPECT_EQ(editor->content(), "{\"b\": 2}");
}

}  // namespace
}  // namespace zanfo::app
