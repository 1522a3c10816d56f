/*
 * Passes libmongoc's log lines to Qt's log, with their messages masked on the way. A line is
 * either written at once or, while a HeldDriverLines lives on the thread, stored raw and masked on
 * release. The mask is shared by all threads; the connection string and the holder are kept per
 * thread, so no lock is needed.
 */
#include "platform/mongo/driver_log.h"

#include <QLoggingCategory>
#include <atomic>
#include <utility>

namespace zanfo::platform {
namespace {

Q_LOGGING_CATEGORY(driverLog, "zanfo.mongoc")

std::atomic<DriverLogMask> installedMask{nullptr};

// Each client runs on a worker thread of its own, and libmongoc writes a client's lines on it.
thread_local std::string threadConnectionString;

bool isLogged(mongoc_log_level_t level) {
  return level == MONGOC_LOG_LEVEL_ERROR || level == MONGOC_LOG_LEVEL_CRITICAL ||
         level == MONGOC_LOG_LEVEL_WARNING;
}

// Lines held back on this thread (HeldDriverLines), or nothing.
thread_local std::vector<HeldDriverLines::Line>* heldLines = nullptr;

// The messages as they may be shown, masked against the thread's connection string.
std::vector<std::string> shownMessages(std::span<const std::string_view> messages) {
  const DriverLogMask mask = installedMask.load();
  std::vector<std::string> shown;
  if (mask != nullptr) shown = mask(messages, threadConnectionString);
  // Gives exactly one text per message, which the callers' front() and shown[i] rely on. Without a
  // mask, or where it answers too few, the notice fills the gap.
  shown.resize(messages.size(), "(text withheld: nothing is installed to hide secrets)");
  return shown;
}

void writeLine(mongoc_log_level_t level, const std::string& line) {
  if (level == MONGOC_LOG_LEVEL_WARNING) {
    // The line goes in as an argument, so that a "%" in it is not read as a format.
    qCWarning(driverLog, "%s", line.c_str());
  } else {
    qCCritical(driverLog, "%s", line.c_str());
  }
}

void writeDriverLine(mongoc_log_level_t level, std::string_view domain, std::string_view message) {
  if (const std::optional<std::string> line = driverLogLine(level, domain, message)) {
    writeLine(level, *line);
  }
}

void forwardDriverLine(mongoc_log_level_t level, const char* domain, const char* message,
                       void* /*data*/) {
  // Nothing may leave this handler: it is called from inside libmongoc's C code.
  try {
    const std::string_view domainText = domain != nullptr ? domain : "";
    const std::string_view messageText = message != nullptr ? message : "";
    if (heldLines == nullptr) {
      writeDriverLine(level, domainText, messageText);
    } else if (isLogged(level)) {
      // Copies the texts, since the line outlives this call. Dropped levels are filtered out here,
      // as release() writes whatever it finds.
      heldLines->push_back({level, std::string(domainText), std::string(messageText)});
    }
  } catch (...) {
  }
}

}  // namespace

void setDriverLogMask(DriverLogMask mask) {
  installedMask.store(mask);
}

std::optional<std::string> driverLogLine(mongoc_log_level_t level, std::string_view domain,
                                         std::string_view message) {
  if (!isLogged(level)) return std::nullopt;
  std::string line(domain);
  line += ": ";
  line += shownMessages(std::span(&message, 1)).front();
  return line;
}

void routeDriverLog() {
  mongoc_log_set_handler(forwardDriverLine, nullptr);
}

void setThreadConnectionString(std::string connectionString) {
  threadConnectionString = std::move(connectionString);
}

// Swaps the new string in and keeps the old one, so nested objects must end in reverse order of
// their creation.
ThreadConnectionString::ThreadConnectionString(std::string connectionString)
    : previous_(std::exchange(threadConnectionString, std::move(connectionString))) {}

ThreadConnectionString::~ThreadConnectionString() {
  threadConnectionString = std::move(previous_);
}

// The thread now points into this object, which is why it cannot be copied. A nested holder takes
// the lines until it ends or is released.
HeldDriverLines::HeldDriverLines() : previous_(std::exchange(heldLines, &lines_)) {}

HeldDriverLines::~HeldDriverLines() {
  heldLines = previous_;
}

void HeldDriverLines::release() {
  // Unhooks first, so that a line logged from here on is not added to this holder.
  heldLines = previous_;
  // Leaves lines_ empty, so a second release() writes nothing again. The views below point into
  // this local copy, which lives until the last line is written.
  const std::vector<Line> lines = std::exchange(lines_, {});
  std::vector<std::string_view> messages;
  messages.reserve(lines.size());
  for (const Line& line : lines)
    messages.push_back(line.message);
  const std::vector<std::string> shown = shownMessages(messages);
  for (std::size_t i = 0; i < lines.size(); ++i)
    writeLine(lines[i].level, lines[i].domain + ": " + shown[i]);
}

}  // namespace zanfo::platform
