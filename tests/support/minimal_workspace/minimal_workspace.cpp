/*
 * Builds a set of workspace widgets and records them in the struct that
 * workspace::workspaceWidgets() answers. The fields and the result list are gathered into the
 * content pane, then the explorer, content and editor panes go into one horizontal root stack. The
 * caller owns the root, so the recorded handles are of use only while the returned window lives.
 */
#include "minimal_workspace.h"

#include "screens/connections/connection_widgets.h"
#include "screens/workspace/workspace_widgets.h"
#include "shell_state/module_state.h"
#include "ui/ui.h"

namespace zanfo::test_support {

std::unique_ptr<QWidget> buildMinimalWorkspaceWidgets(int width, int height) {
  workspace::WorkspaceWidgets& w = workspace::workspaceWidgets();
  // Resets the whole record, so that handles from an earlier build do not linger in fields this
  // function leaves alone.
  w = {};

  w.statusLabel = connections::statusLineLabel();

  w.databaseField = ui::textField("database", [](const std::string&) {});
  w.collectionField = ui::textField("collection", [](const std::string&) {});
  w.filterField = ui::textField("filter: {}", [](const std::string&) {});
  w.queryTargetLabel = ui::label("");
  ui::setFontSize(w.queryTargetLabel, 12);
  ui::setFontFamily(w.queryTargetLabel, shell_state::moduleState().uiFont);
  ui::setHidden(w.queryTargetLabel, true);

  w.resultsList = ui::verticalStack(10);
  ui::setInsets(w.resultsList, {4, 4, 16, 4});
  ui::Widget resultsScroll = ui::scrollView();
  ui::setScrollContent(resultsScroll, w.resultsList);
  ui::setHugging(resultsScroll, ui::kHuggingLowest);
  const shell_state::Rgb& bg = shell_state::moduleState().palette.bgColor;
  ui::setBackgroundColor(resultsScroll, {bg.r, bg.g, bg.b, 1});

  w.contentPane = ui::verticalStack(12);
  for (const ui::Widget& child : {w.statusLabel, w.databaseField, w.collectionField, w.filterField,
                                  w.queryTargetLabel, resultsScroll}) {
    ui::addChild(w.contentPane, child);
  }
  // Comes after the loop because the scroll view has a parent to match only once it is in the
  // pane.
  ui::matchParentWidth(resultsScroll);

  w.documentEditorPanel = ui::verticalStack(16);
  ui::setHidden(w.documentEditorPanel, true);

  w.explorerTree = ui::verticalStack(2);
  ui::setInsets(w.explorerTree, {8, 8, 8, 8});
  w.explorerPane = ui::scrollView();
  ui::setScrollContent(w.explorerPane, w.explorerTree);
  ui::setWidth(w.explorerPane, 240);

  ui::Widget root = ui::horizontalStack(0);
  ui::setStackAlignment(root, ui::alignment::kNotAnAttribute);
  ui::addChild(root, w.explorerPane);
  ui::addChild(root, w.contentPane);
  ui::addChild(root, w.documentEditorPanel);
  ui::setHugging(w.contentPane, ui::kHuggingLowest);
  ui::setHugging(w.documentEditorPanel, ui::kHuggingLowest);
  std::unique_ptr<QWidget> window(root.data());
  // A parent in Qt deletes its children, so the root must have none while the unique_ptr owns it.
  window->setParent(nullptr);
  window->resize(width, height);
  return window;
}

}  // namespace zanfo::test_support
