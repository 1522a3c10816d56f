#pragma once

#include <QWidget>

namespace zanfo::ui {

// Gives a window made by createWindow the standard menus: an application menu with Quit (on
// quitKeys(): Ctrl+Q where the platform names no Quit key) and an Edit menu with Undo, Redo, Cut,
// Copy, Paste and Select All, each with the platform's usual shortcut. An Edit item acts on the
// window's focused widget through the slot of that name (undo, redo, cut, copy, paste, selectAll),
// which text fields and the editor view have; a widget without the slot ignores it.
void installStandardMenus(QWidget& window);

}  // namespace zanfo::ui
