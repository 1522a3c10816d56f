#pragma once

#include <cstdlib>

namespace zanfo::bench {

// Qt's offscreen platform when neither a display nor a platform is set, so that a benchmark that
// draws runs on a machine without a window system instead of aborting. Call it before the
// QApplication is made; under a display (scripts/with-test-session) Qt's own choice stands.
inline void drawOffscreenWithoutDisplay() {
  auto isSet = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  if (!isSet("QT_QPA_PLATFORM") && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

}  // namespace zanfo::bench
