#pragma once

#include <QEvent>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ui/widget.h"

namespace zanfo::test_support {

// Presses a button as a user would (mouse press and release inside it).
void pressButton(const ui::Widget& button);

// Replaces a field's text as a user typing would, so the field's action runs once per edit.
void typeInto(const ui::Widget& field, const std::string& text);

// Makes every question put to the user a test failure answered with Cancel, so that no dialog
// ever waits for a user; a test that expects a question answers it itself.
void failOnQuestions();

// Deletes the widgets that cleared containers left for the event loop to delete.
void deleteDroppedWidgets();

// The events of a mouse click in the middle of `widget` (press, then release), to be posted.
std::vector<std::unique_ptr<QEvent>> clickEvents(const ui::Widget& widget);

// Posts `events` to `receiver` from another thread after `delay`, as the window system queues
// what a user does while the main thread is busy. Join the answered thread before `receiver`
// goes.
std::thread postLater(QObject* receiver, std::vector<std::unique_ptr<QEvent>> events,
                      std::chrono::milliseconds delay);

}  // namespace zanfo::test_support
