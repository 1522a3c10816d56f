// The end-to-end suites draw on the test session's X display when CTest gives them one
// (QT_QPA_PLATFORM=xcb, DISPLAY set; see cmake/RegisterTestSuites.cmake), else offscreen. Qt
// aborts when it cannot connect to its display, and a display that answered the session a moment
// ago may refuse a connection under load. So before the test program makes its QApplication, this
// waits until the display takes a connection, up to 30 s, and otherwise ends the program saying so.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace {

constexpr auto kMostWait = std::chrono::seconds(30);
constexpr auto kRetryAfter = std::chrono::milliseconds(100);

// Whether `display` takes a connection now.
bool displayAnswers(const char* display) {
  xcb_connection_t* connection = xcb_connect(display, nullptr);
  const bool answered = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answered;
}

bool waitForTheDisplay() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform == nullptr || std::string_view(platform) != "xcb") return true;
  const char* display = std::getenv("DISPLAY");
  const auto deadline = std::chrono::steady_clock::now() + kMostWait;
  while (!displayAnswers(display)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      std::fprintf(stderr,
                   "The test display %s did not take a connection within 30 s; the end-to-end "
                   "tests need it.\n",
                   display != nullptr ? display : "(DISPLAY is not set)");
      std::exit(1);
    }
    std::this_thread::sleep_for(kRetryAfter);
  }
  return true;
}

[[maybe_unused]] const bool kDisplayAnswers = waitForTheDisplay();

}  // namespace
