/*
 * Drives the document editor as a user would, through its widgets. `editCard` opens the editor
 * from a result card; the other helpers then find the open card, its buttons and its editor view
 * by child position, so a change of layout breaks them. Widgets are looked up anew on every call,
 * never kept.
 */
#include "document_editor_fixture.h"

#include <QTest>

#include "app/module_setup.h"
#include "editor/zorva/editor_module_state.h"
#include "editor/zorva/native_editor_ffi.h"
#include "runtime/run_loop_interval_timers.h"
#include "screens/document_editor/document_editor_screen.h"
#include "screens/document_editor/editor_card.h"
#include "screens/workspace/result_list.h"
#include "screens/workspace/workspace_widgets.h"
#include "support/ui_input.h"
#include "ui/ui.h"

namespace zanfo::document_editor::testing {

using workspace::testing::childAt;

namespace {

// Positions in a result card's action row.
constexpr std::size_t kEditIndex = 5;

}  // namespace

void DocumentEditorFixture::SetUp() {
  WorkspaceFixture::SetUp();
  app::setUpEditorModules();
  editor::zorva::resetZorvaEditorComponent(std::make_shared<editor::zorva::NativeEditorFFI>(),
                                           runtime::runLoopIntervalTimers());
  installDocumentEditorOperations();
  connect();
}

// Closes the editor first, while the workspace whose panel holds it still stands.
void DocumentEditorFixture::TearDown() {
  closeDocumentEditor();
  WorkspaceFixture::TearDown();
}

void DocumentEditorFixture::editCard(std::int64_t index) {
  const ui::Widget actions = childAt(workspace::documentCardAt(index), 0);
  test_support::pressButton(childAt(actions, kEditIndex));
  settle();
}

ui::Widget DocumentEditorFixture::card() {
  return childAt(workspace::workspaceWidgets().documentEditorPanel, 0);
}

// The first exact match in the card's fifth child wins. With no match the test is marked failed
// but runs on with an empty widget.
ui::Widget DocumentEditorFixture::button(const std::string& title) {
  for (const ui::Widget& child : ui::childrenOf(childAt(card(), 4))) {
    if (ui::textOf(child) == title) return child;
  }
  ADD_FAILURE() << "no button " << title;
  return {};
}

ui::Widget DocumentEditorFixture::editorView() {
  return childAt(editorSlotOf(card()), 0);
}

editor::zorva::KoltCodeEditorWidget& DocumentEditorFixture::editorWidget() {
  editor::zorva::KoltCodeEditorWidget* widget = openDocumentEditorWidget();
  EXPECT_NE(widget, nullptr);
  return *widget;
}

std::string DocumentEditorFixture::editorText() {
  return editorWidget().content();
}

// The view is fetched again for each key, so a key that replaces it does not send later ones to
// the old view.
void DocumentEditorFixture::pressKeys(std::initializer_list<Qt::Key> keys) {
  for (const Qt::Key key : keys) {
    QTest::keyClick(editorView().data(), key);
  }
}

void DocumentEditorFixture::typeText(const std::string& text) {
  QTest::keyClicks(editorView().data(), QString::fromStdString(text));
}

// Calls the timer's handler directly, so a test need not wait for an interval to pass.
void DocumentEditorFixture::pollOnce() {
  editor::zorva::onPollTimer();
}

}  // namespace zanfo::document_editor::testing
