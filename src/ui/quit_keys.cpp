#include "ui/quit_keys.h"

#include <QKeyEvent>

namespace zanfo::ui {

QList<QKeySequence> quitKeysGiven(const QList<QKeySequence>& platformKeys) {
  if (!platformKeys.isEmpty()) return platformKeys;
  return {QKeySequence(Qt::CTRL | Qt::Key_Q)};
}

QList<QKeySequence> quitKeys() {
  return quitKeysGiven(QKeySequence::keyBindings(QKeySequence::Quit));
}

bool isQuitKey(const QKeyEvent& event) {
  // As QKeyEvent::matches reads a key: the keypad and group switch do not make another key.
  const Qt::KeyboardModifiers modifiers =
      event.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
  const QKeySequence pressed(QKeyCombination(modifiers, static_cast<Qt::Key>(event.key())));
  for (const QKeySequence& key : quitKeys()) {
    if (key == pressed) return true;
  }
  return false;
}

}  // namespace zanfo::ui
