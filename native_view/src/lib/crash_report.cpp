/*
 * Words failures and writes them to standard error, along two separate paths. A caught exception
 * goes through current_failure_message and write_handler_line, which build strings and may
 * allocate; the label functions name the handler for that line. A fatal signal goes through
 * crash_signal_handler, which works in stack buffers only, since the signal may have interrupted
 * the allocator itself.
 */
#include "native_view/src/lib/crash_report.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <stdexcept>

namespace zanfo::native_view::crash_report {
namespace {

constexpr std::string_view kPrefix = "[KOLT CRASH] ";
constexpr std::string_view kUnknownPanic = "unknown panic";

// write may take only part of the data, so the loop goes on from where it stopped, and an
// interrupted call is tried again. On other errors the rest is dropped.
void write_all(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(STDERR_FILENO, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

// Appends text to buffer[length..size), as much as fits.
std::size_t append(char* buffer, std::size_t size, std::size_t length, std::string_view text) {
  const std::size_t room = size - length;
  const std::size_t count = text.size() < room ? text.size() : room;
  std::memcpy(buffer + length, text.data(), count);
  return length + count;
}

}  // namespace

void write_handler_line(std::string_view handler, std::string_view message) {
  std::string line;
  // The 10 covers the 8 bytes of " panic: " and the newline, so the appends below need no second
  // allocation.
  line.reserve(kPrefix.size() + handler.size() + message.size() + 10);
  line.append(kPrefix).append(handler).append(" panic: ").append(message).push_back('\n');
  write_all(line.data(), line.size());
}

std::string current_failure_message() {
  try {
    // Rethrows the exception in flight to learn its type. Call this only while one is being
    // handled: without one, throw ends the program through std::terminate.
    throw;
  } catch (const std::exception& failure) {
    const char* message = failure.what();
    if (message != nullptr && *message != '\0') return message;
  } catch (...) {
  }
  return std::string(kUnknownPanic);
}

std::string format_coordinate(double value) {
  // Fixed notation in its shortest round-trip form; the largest doubles take 309 digits.
  char buffer[400];
  // Tiny values run longer than the largest ones: 5e-324 takes 326 characters, which still fits.
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (error != std::errc{}) return "nan";
  return std::string(buffer, end);
}

std::string point_label(std::string_view handler, double x, double y) {
  return std::string(handler) + "(" + format_coordinate(x) + ", " + format_coordinate(y) + ")";
}

std::string selector_label(std::string_view selector_name) {
  return "do_command_by_selector(" + std::string(selector_name) + ")";
}

// The names are string literals, so the view stays valid and the signal handler can use it without
// allocating.
std::string_view signal_name(int signal_number) {
  switch (signal_number) {
    case SIGABRT:
      return "SIGABRT (abort)";
    case SIGBUS:
      return "SIGBUS (bus error)";
    case SIGSEGV:
      return "SIGSEGV (segfault)";
    default:
      return "unknown signal";
  }
}

// When the buffer is too small, append cuts the line at size, so the closing newline is the first
// thing lost.
std::size_t format_fatal_signal_line(int signal_number, char* buffer, std::size_t size) {
  // A hand-written decimal conversion: nothing here may allocate or lock.
  char digits[16];
  std::size_t count = 0;
  const bool negative = signal_number < 0;
  // Negated as unsigned, because negating the lowest int would overflow.
  unsigned magnitude =
      negative ? 0u - static_cast<unsigned>(signal_number) : static_cast<unsigned>(signal_number);
  // Runs at least once, so that 0 still gives a digit. Digits come out last first: 10 is stored as
  // '0', '1' and turned round below.
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  char number[17];
  std::size_t number_length = 0;
  if (negative) number[number_length++] = '-';
  while (count > 0)
    number[number_length++] = digits[--count];

  std::size_t length = 0;
  length = append(buffer, size, length, "\n");
  length = append(buffer, size, length, kPrefix);
  length = append(buffer, size, length, "Fatal signal: ");
  length = append(buffer, size, length, signal_name(signal_number));
  length = append(buffer, size, length, " (");
  length = append(buffer, size, length, std::string_view(number, number_length));
  length = append(buffer, size, length, ")\n");
  return length;
}

void crash_signal_handler(int signal_number) {
  // The longest line takes 61 bytes, 11 of them for the number, so it is not cut.
  char line[128];
  const std::size_t length = format_fatal_signal_line(signal_number, line, sizeof line);
  // One write call, so that the line is not split up by other output.
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, length);
  // The default action must be back before the raise, or this handler would be entered again
  // instead of the process ending by the signal.
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void install_crash_handler() {
  std::signal(SIGSEGV, crash_signal_handler);
  std::signal(SIGABRT, crash_signal_handler);
  std::signal(SIGBUS, crash_signal_handler);
}

}  // namespace zanfo::native_view::crash_report
