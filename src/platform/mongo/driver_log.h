#pragma once

#include <mongoc/mongoc.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zanfo::platform {

// libmongoc's own log lines. Its default writes its debug lines ("cluster: Authentication
// failed" at every refused login) to standard output; here trace, debug, info and message lines
// are dropped, since the operation that met them answers its own failure, and warnings, critical
// lines and errors go to the program's log, Qt's message log under the category "zanfo.mongoc",
// which writes standard error. Nothing goes to standard output.

// What hides the secrets lines may quote: the lines and the connection string of the client
// whose thread wrote them ("" for lines from another thread), answering each line as it may be
// shown. The lines held while a string is parsed (HeldDriverLines) come in one call, so that what
// the mask works out from the string it works out once, however many options the driver warns
// of. A plain function, so that worker threads read it without a lock.
using DriverLogMask = std::vector<std::string> (*)(std::span<const std::string_view> lines,
                                                   std::string_view connectionString);

// Start-up installs the program's masking before the first client opens. Until then a line is
// logged without its text: it may quote a password.
void setDriverLogMask(DriverLogMask mask);

// The text a libmongoc line is logged with ("<domain>: <masked message>"), or none for a level
// that is dropped.
std::optional<std::string> driverLogLine(mongoc_log_level_t level, std::string_view domain,
                                         std::string_view message);

// Installs the handler above in libmongoc; ensureMongoDriver calls it before mongoc_init.
void routeDriverLog();

// The connection string of the client that the calling thread owns, for the masking; each
// client's worker sets it before it parses the string. Thread-local.
void setThreadConnectionString(std::string connectionString);

// The calling thread's connection string while it lives (a string parsed on the main thread);
// then the one before.
class ThreadConnectionString {
 public:
  explicit ThreadConnectionString(std::string connectionString);
  ~ThreadConnectionString();
  ThreadConnectionString(const ThreadConnectionString&) = delete;
  ThreadConnectionString& operator=(const ThreadConnectionString&) = delete;

 private:
  std::string previous_;
};

// Holds back the lines libmongoc logs on the calling thread while it lives: release() writes
// them as any line is written, masked against the thread's connection string, and lets later
// lines through; what is not released is dropped. A connection string is parsed under one, and its
// lines are written only when the driver reads the string: a refusal is told where the user looks,
// and a string the driver cannot read may hold its secrets where no mask can find them.
class HeldDriverLines {
 public:
  HeldDriverLines();
  ~HeldDriverLines();
  HeldDriverLines(const HeldDriverLines&) = delete;
  HeldDriverLines& operator=(const HeldDriverLines&) = delete;

  void release();

  struct Line {
    mongoc_log_level_t level;
    std::string domain;
    std::string message;
  };

 private:
  std::vector<Line> lines_;
  std::vector<Line>* previous_;
};

}  // namespace zanfo::platform
