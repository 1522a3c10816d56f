#include "app/app_window.h"

#include <QGuiApplication>
#include <QMenuBar>

#include "app/shell_text.h"
#include "app/shell_widgets.h"
#include "shell_state/module_state.h"
#include "shell_state/operations.h"
#include "ui/ui.h"

namespace zanfo::app {

void buildRootStack() {
  ShellWidgets& shell = shellWidgets();
  const shell_state::ModuleState& state = shell_state::moduleState();
  shell.rootStack = ui::verticalStack(0);
  const ui::Widget screens[] = {shell.connectionsScreen, shell.workspaceScreen, shell.aboutScreen};
  for (const ui::Widget& screen : screens)
    ui::addChild(shell.rootStack, screen);

  ui::setBackgroundColor(shell.rootStack, withAlpha(state.palette.bgColor));
  for (const ui::Widget& screen : screens)
    ui::matchParentWidth(screen);
  if (state.isHandset) {
    for (const ui::Widget& screen : screens)
      ui::matchParentHeight(screen);
  }
  for (const ui::Widget& widget : {shell.workspaceBody, shell.workspaceHeader, shell.queryCard,
                                   shell.resultsScroll, shell.workspaceStatusLabel}) {
    ui::matchParentWidth(widget);
  }
}

AppWindowOptions appWindowOptions() {
  return {"Zanfo", 1100, 750, kWindowIconPath, shellWidgets().rootStack};
}

std::unique_ptr<QWidget> createAppWindow(const AppWindowOptions& options) {
  // The application menu takes its title from the application's name.
  QGuiApplication::setApplicationDisplayName(QString::fromStdString(options.title));
  std::unique_ptr<QWidget> window = ui::createWindow(options.title, options.width, options.height);
  ui::setWindowBody(*window, options.body);
  ui::setApplicationIcon(options.icon);
  ui::installStandardMenus(*window);
  // Closing the window, and Quit, which closes it first, would drop an edited document.
  ui::guardWindowClose(*window, [] { return shell_state::confirmDiscardChanges(); });
  // The menu bar sits inside the window here; the content keeps the size asked for.
  if (const auto* bar = window->findChild<QMenuBar*>()) {
    window->resize(window->width(), window->height() + bar->sizeHint().height());
  }
  // The workspace's status line keeps its room while hidden, so the least size counts it.
  ui::fitMinimumSizeToScreens(*window);
  return window;
}

}  // namespace zanfo::app
