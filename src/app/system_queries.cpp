/*
 * Supplies start-up's system answers partly as callables, so the palette is read afresh at each
 * dark-mode call rather than once when the queries are built; equal lightness counts as light.
 */
#include "app/system_queries.h"

#include <QApplication>

#include "zanfo/build_config.h"

namespace zanfo::app {

int darkModeOf(const QPalette& palette) {
  const int window = palette.color(QPalette::Active, QPalette::Window).lightness();
  const int text = palette.color(QPalette::Active, QPalette::WindowText).lightness();
  return window < text ? 1 : 0;
}

shell_state::SystemQueries buildSystemQueries() {
  shell_state::SystemQueries queries;
  queries.platformId = build::kPlatform;
  queries.deviceIdiom = [] { return 0; };
  queries.darkMode = [] { return darkModeOf(QApplication::palette()); };
  return queries;
}

}  // namespace zanfo::app
