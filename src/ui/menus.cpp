/*
 * Builds a window's menu bar and routes its Edit items to the widget that has the focus when an
 * item is triggered. installStandardMenus makes the items from kEditItems, and their handlers pass
 * the slot name to sendToFocus. That calls the slot by name through Qt's meta-object, so no widget
 * type has to be known here.
 */
#include "ui/menus.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <array>

#include "ui/quit_keys.h"

namespace zanfo::ui {
namespace {

struct EditItem {
  const char* title;
  QKeySequence::StandardKey shortcut;
  const char* slot;
};

constexpr std::array<EditItem, 6> kEditItems{{
    {"Undo", QKeySequence::Undo, "undo"},
    {"Redo", QKeySequence::Redo, "redo"},
    {"Cut", QKeySequence::Cut, "cut"},
    {"Copy", QKeySequence::Copy, "copy"},
    {"Paste", QKeySequence::Paste, "paste"},
    {"Select All", QKeySequence::SelectAll, "selectAll"},
}};

// Calls the slot on the focused widget when it has one; other widgets are left alone.
void sendToFocus(QWidget& window, const char* slot) {
  QWidget* target = window.focusWidget();
  if (target == nullptr) return;
  const QMetaObject* meta = target->metaObject();
  // The lookup takes a full signature, "undo()" for the slot "undo"; without it, invokeMethod
  // would print a warning for a widget that lacks the slot.
  if (meta->indexOfMethod(QMetaObject::normalizedSignature((QByteArray(slot) + "()").constData())) <
      0) {
    return;
  }
  QMetaObject::invokeMethod(target, slot);
}

}  // namespace

void installStandardMenus(QWidget& window) {
  QLayout* layout = window.layout();
  // A second call finds the bar and adds nothing; a window without a layout gets no menus.
  if (layout == nullptr || layout->menuBar() != nullptr) return;
  auto* bar = new QMenuBar(&window);  // owned by the window
  layout->setMenuBar(bar);

  QMenu* app = bar->addMenu(QApplication::applicationDisplayName().isEmpty()
                                ? QStringLiteral("Zanfo")
                                : QApplication::applicationDisplayName());
  QAction* quit = app->addAction(QStringLiteral("Quit"));
  quit->setShortcuts(quitKeys());
  quit->setMenuRole(QAction::QuitRole);
  QObject::connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit);

  QMenu* edit = bar->addMenu(QStringLiteral("Edit"));
  for (const EditItem& item : kEditItems) {
    QAction* action = edit->addAction(QString::fromLatin1(item.title));
    action->setShortcut(item.shortcut);
    const char* slot = item.slot;
    // The window is the context object, so the connection ends with it and the captured reference
    // does not outlive it.
    QObject::connect(action, &QAction::triggered, &window,
                     [&window, slot] { sendToFocus(window, slot); });
  }
}

}  // namespace zanfo::ui
