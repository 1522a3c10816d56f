// The end-to-end run draws real windows: on the test session's X display when there is one
// (ZANFO_TEST_DISPLAY), else offscreen. This runs before main, so before the test program
// makes its QApplication.
#include <cstdlib>

namespace {

bool useTestDisplay() {
  const char* display = std::getenv("ZANFO_TEST_DISPLAY");
  if (display == nullptr || *display == '\0') return false;
  ::setenv("DISPLAY", display, 1);
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  return true;
}

[[maybe_unused]] const bool kOnTestDisplay = useTestDisplay();

}  // namespace
