/*
 * Holds the one module state and fills it from the system's answers. The new state is built in a
 * local and then moved over the old one whole, so a repeated call also empties lists and form
 * values.
 */
#include "shell_state/module_state.h"

namespace zanfo::shell_state {

ModuleState& moduleState() {
  static ModuleState state;
  return state;
}

void initModuleState(const SystemQueries& queries) {
  ModuleState s;
  s.platformId = queries.platformId;
  s.isIOS = s.platformId == 1;
  s.isWeb = s.platformId == 5;
  // Must precede isHandset: platform 1 with idiom 1 is a tablet and so no handset, while platform
  // 2 is a handset whatever the idiom.
  s.isTablet = s.isIOS && queries.deviceIdiom && queries.deviceIdiom() == 1;
  s.isHandset = (s.platformId == 1 || s.platformId == 2) && !s.isTablet;
  s.isDark = queries.darkMode ? queries.darkMode() : 0;
  s.palette = paletteFor(s.isDark != 0);

  if (s.isWeb) {
    s.monoFont = "ui-monospace, Menlo, Monaco, Consolas, monospace";
    s.uiFont = "system-ui, -apple-system, sans-serif";
  } else if (s.isIOS) {
    s.monoFont = "Menlo";
    s.uiFont = ".AppleSystemUIFont";
  } else {
    s.monoFont = s.platformId == 2 ? "monospace" : "JetBrains Mono";
    s.uiFont = "Rubik";
  }
  s.explorerVisible = !s.isHandset;
  moduleState() = std::move(s);
}

}  // namespace zanfo::shell_state
