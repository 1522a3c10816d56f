/*
 * Holds the one shared ShellWidgets, created at the first call.
 */
#include "app/shell_widgets.h"

namespace zanfo::app {

ShellWidgets& shellWidgets() {
  static ShellWidgets widgets;
  return widgets;
}

}  // namespace zanfo::app
