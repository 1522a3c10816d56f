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

// Posts `events` to `receiver` in order, as the window system queues what a user does.
void postEvents(QObject* receiver, std::vector<std::unique_ptr<QEvent>> events);

// Runs `step` on the main thread from inside a wait in place, once `ready()` holds (asked on the
// answered thread every millisecond, for a minute at most): what the user does then reaches the
// window while the main thread waits, however long the machine takes to get there. Where the
// main thread is not waiting when the step comes in, the step waits for the next wait. Events the
// step posts are taken in by the same pass of the wait, before a completion the step posts runs.
// Join the answered thread.
std::thread inTheWaitOnce(std::function<bool()> ready, std::function<void()> step);

}  // namespace zanfo::test_support
