#pragma once

#include <QKeySequence>
#include <QList>

class QKeyEvent;

namespace zanfo::ui {

// The keys that quit the application: the platform's Quit keys, or Ctrl+Q where the platform's
// key scheme names none (a theme may name none), so that some key always quits. The menu's Quit
// item shows them, and a wait in place takes the same keys as a request to end.
QList<QKeySequence> quitKeys();

// The same for the given platform keys.
QList<QKeySequence> quitKeysGiven(const QList<QKeySequence>& platformKeys);

// Whether the key event is one of quitKeys().
bool isQuitKey(const QKeyEvent& event);

}  // namespace zanfo::ui
