/*
 * Checks the crash lines written to stderr on two paths. An exception thrown inside a step is
 * caught by run_caught, which writes one labelled line and returns; a fatal signal reaches a
 * handler that writes its line before the process dies of that signal. The handler is state of the
 * whole process, installed by the first NativeEditor, so the tests that rely on it create an
 * editor first.
 */
#include "native_view/src/lib/crash_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <string>

#include "editor_fixture.h"

namespace zanfo::native_view::crash_report {
namespace {

std::string caught_line(const std::function<void()>& step, const std::string& label) {
  testing::internal::CaptureStderr();
  run_caught(step, [&] { return label; });
  return testing::internal::GetCapturedStderr();
}

TEST(CrashReport, ACaughtFailureWritesOneLineAndGoesOn) {
  EXPECT_EQ(caught_line([] { throw std::runtime_error("bad frame"); }, "draw_rect"),
            "[KOLT CRASH] draw_rect panic: bad frame\n");
  // A thrown value that is no std::exception has no message to show, and an empty message is
  // treated the same way.
  EXPECT_EQ(caught_line([] { throw 42; }, "insert_text"),
            "[KOLT CRASH] insert_text panic: unknown panic\n");
  EXPECT_EQ(caught_line([] { throw std::runtime_error(""); }, "scroll_wheel"),
            "[KOLT CRASH] scroll_wheel panic: unknown panic\n");
  EXPECT_EQ(caught_line([] {}, "draw_rect"), "") << "nothing without a failure";
}

// Coordinates use the shortest plain decimal form: 12 has no ".0", and 1e20 is written out in
// digits instead of an exponent.
TEST(CrashReport, HandlerLabelsCarryTheirPointOrSelector) {
  EXPECT_EQ(point_label("mouse_down", 12, 40.5), "mouse_down(12, 40.5)");
  EXPECT_EQ(point_label("mouse_dragged", -0.25, 1e20),
            "mouse_dragged(-0.25, 100000000000000000000)");
  EXPECT_EQ(selector_label("deleteBackward:"), "do_command_by_selector(deleteBackward:)");
  EXPECT_EQ(
      caught_line([] { throw std::logic_error("queue"); }, point_label("mouse_down", 12, 40.5)),
      "[KOLT CRASH] mouse_down(12, 40.5) panic: queue\n");
  EXPECT_EQ(format_coordinate(0.1), "0.1");
  EXPECT_EQ(format_coordinate(3), "3");
}

TEST(CrashReport, FatalSignalLinesNameTheLinuxSignals) {
  const auto line = [](int signal_number) {
    char buffer[128];
    // The returned length sets the string's end, so the buffer needs no terminating zero.
    return std::string(buffer, format_fatal_signal_line(signal_number, buffer, sizeof buffer));
  };
  EXPECT_EQ(line(SIGSEGV), "\n[KOLT CRASH] Fatal signal: SIGSEGV (segfault) (11)\n");
  EXPECT_EQ(line(SIGBUS), "\n[KOLT CRASH] Fatal signal: SIGBUS (bus error) (7)\n");
  EXPECT_EQ(line(SIGABRT), "\n[KOLT CRASH] Fatal signal: SIGABRT (abort) (6)\n");
  EXPECT_EQ(line(SIGINT), "\n[KOLT CRASH] Fatal signal: unknown signal (2)\n");
  char tiny[10];
  EXPECT_EQ(format_fatal_signal_line(SIGSEGV, tiny, sizeof tiny), sizeof tiny)
      << "cut, not overrun";
}

class FatalSignal : public testing::TestWithParam<int> {};

TEST_P(FatalSignal, WritesItsLineThenEndsTheProcessBySignal) {
  // This style runs the test binary anew for the child, so the handler is installed there and the
  // parent never receives the signal.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int signal_number = GetParam();
  const std::string expected =
      "[KOLT CRASH] Fatal signal: " + std::string(signal_name(signal_number)) + " (" +
      std::to_string(signal_number) + ")";
  EXPECT_EXIT(
      {
        test::NativeEditor editor;  // the first editor installs the handler
        std::raise(signal_number);
      },
      testing::KilledBySignal(signal_number), testing::HasSubstr(expected));
}

INSTANTIATE_TEST_SUITE_P(Signals, FatalSignal, testing::Values(SIGSEGV, SIGABRT, SIGBUS));

TEST(CrashHandler, IsInstalledOnceForTheProcess) {
  test::NativeEditor first;
  // A null new action makes sigaction only report the current one.
  struct sigaction current {};
  ASSERT_EQ(sigaction(SIGSEGV, nullptr, &current), 0);
  EXPECT_EQ(current.sa_handler, &crash_signal_handler);
  ASSERT_EQ(sigaction(SIGBUS, nullptr, &current), 0);
  EXPECT_EQ(current.sa_handler, &crash_signal_handler);

  // A handler set after the first editor stays through later ones.
  const auto previous = std::signal(SIGBUS, SIG_DFL);
  // The first editor is still alive, and neither of these two may put the handler back over
  // SIG_DFL.
  test::NativeEditor second;
  test::NativeEditor third;
  ASSERT_EQ(sigaction(SIGBUS, nullptr, &current), 0);
  EXPECT_EQ(current.sa_handler, SIG_DFL);
  // Restored because later tests in the same process share the signal setting.
  std::signal(SIGBUS, previous);
  ASSERT_EQ(sigaction(SIGINT, nullptr, &current), 0);
  EXPECT_NE(current.sa_handler, &crash_signal_handler) << "other signals keep their handling";
}

}  // namespace
}  // namespace zanfo::native_view::crash_report
