#include <QApplication>

#include "app/startup.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const auto window = zanfo::app::startUp(zanfo::app::buildStartupOptions());
  zanfo::app::runApplication(*window);
  return 0;
}
