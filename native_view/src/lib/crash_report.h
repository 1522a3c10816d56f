#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace zanfo::native_view::crash_report {

// The view reports its own failures on standard error, in lines that begin "[KOLT CRASH] ".

// Writes "[KOLT CRASH] <handler> panic: <message>\n" as one whole line.
void write_handler_line(std::string_view handler, std::string_view message);

// The message of the failure being handled: what() of a standard exception, "unknown panic" for
// anything else or for an empty message.
std::string current_failure_message();

// A decimal number in its shortest form that reads back the same, without exponent, and
// without a fraction when whole: 12, 40.5.
std::string format_coordinate(double value);

// Handler names with what they were handling: "mouse_down(12, 40.5)",
// "do_command_by_selector(insertNewline:)".
std::string point_label(std::string_view handler, double x, double y);
std::string selector_label(std::string_view selector_name);

// Runs one step of an input or drawing handler. A failure inside it is written as the handler's
// line and dropped, so one bad event or frame does not end the program; label() builds the
// handler's name (with its coordinates or selector) only when there is something to report.
template <typename Step, typename Label>
void run_caught(Step&& step, Label&& label) noexcept {
  try {
    step();
  } catch (...) {
    try {
      write_handler_line(label(), current_failure_message());
    } catch (...) {
      // Out of memory while reporting: nothing more can be said.
    }
  }
}

// Installs crash_signal_handler for SIGSEGV, SIGABRT and SIGBUS, replacing earlier handlers.
void install_crash_handler();

// Writes "\n[KOLT CRASH] Fatal signal: <name> (<number>)\n" with one write, restores the signal's
// default action and raises it again. Allocates nothing and takes no lock.
void crash_signal_handler(int signal_number);

// "SIGSEGV (segfault)", "SIGABRT (abort)", "SIGBUS (bus error)" or "unknown signal".
std::string_view signal_name(int signal_number);

// Puts the fatal-signal line into buffer (at most size bytes, no terminating zero) and answers
// its length; safe inside a signal handler.
std::size_t format_fatal_signal_line(int signal_number, char* buffer, std::size_t size);

}  // namespace zanfo::native_view::crash_report
