#include <QApplication>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

#include "app/startup.h"

namespace {

// Zanfo is a windowed program. Qt ends a program that finds no display with abort(), which reads
// as a crash; this says what is missing and exits instead.
void exitWhenThereIsNoDisplay(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) {
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return;
  }
  std::fprintf(stderr,
               "Zanfo needs a display to open its window and could not use one: %s\n",
               qPrintable(message));
  std::_Exit(1);
}

bool aDisplayIsNamed() {
  return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY") ||
         qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
  if (!aDisplayIsNamed()) {
    std::fprintf(stderr,
                 "Zanfo needs a display to open its window: neither DISPLAY nor WAYLAND_DISPLAY "
                 "is set.\n");
    return 1;
  }
  const QtMessageHandler previous = qInstallMessageHandler(exitWhenThereIsNoDisplay);
  QApplication application(argc, argv);
  qInstallMessageHandler(previous);
  const auto window = zanfo::app::startUp(zanfo::app::buildStartupOptions());
  zanfo::app::runApplication(*window);
  return 0;
}
