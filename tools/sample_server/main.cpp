// zanfo-sample-server [--port N]: serves the sample databases on 127.0.0.1 until interrupted.
#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "sample_data.h"
#include "wire_server.h"

namespace {

// Turns the command line into a port, then runs an in-process server filled with sample data until
// a stop signal arrives. main() blocks the signals, constructs and seeds the server, and only then
// prints the address, so a reader of that line finds the data in place. The exit status is 0 after
// a stop or a help request, 1 for a caught exception and 2 for bad arguments.
constexpr std::uint16_t kDefaultPort = 27017;

// The five-digit limit keeps std::stoi within int: "99999" parses and then fails the range test,
// while "00080" gives 80.
std::optional<std::uint16_t> parsePort(const std::string& text) {
  if (text.empty() || text.size() > 5 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const int value = std::stoi(text);
  if (value < 1 || value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

void printUsage(std::FILE* stream) {
  std::fprintf(stream,
               "Usage: zanfo-sample-server [--port N]\n"
               "Serves sample MongoDB databases on 127.0.0.1 (port %u unless given).\n",
               static_cast<unsigned>(kDefaultPort));
}

}  // namespace

int main(int argc, char** argv) {
  std::uint16_t port = kDefaultPort;
  for (int index = 1; index < argc; ++index) {
    const std::string argument = argv[index];
    if (argument == "--help" || argument == "-h") {
      printUsage(stdout);
      return 0;
    }
    // A trailing --port without a value falls through to the usage error; a repeated --port
    // overrides the earlier one.
    if (argument == "--port" && index + 1 < argc) {
      const std::optional<std::uint16_t> parsed = parsePort(argv[++index]);
      if (!parsed) {
        std::fprintf(stderr, "zanfo-sample-server: the port must be a number from 1 to 65535\n");
        return 2;
      }
      port = *parsed;
      continue;
    }
    printUsage(stderr);
    return 2;
  }

  // Block the stop signals before the server starts its threads, so that they inherit the mask
  // and only sigwait() below sees the signals.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGHUP);
  // A signal that arrives during seeding stays pending until sigwait() takes it.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    zanfo::testsupport::WireServer server(port);
    const std::size_t documents = zanfo::sample::seedSampleData(server);
    std::printf("zanfo-sample-server: serving %zu sample documents on %s\n", documents,
                ("mongodb://127.0.0.1:" + std::to_string(server.port())).c_str());
    // Stdout to a pipe is block-buffered, so without this a waiting reader would not see the
    // address.
    std::fflush(stdout);
    int received = 0;
    sigwait(&stopSignals, &received);
    std::printf("zanfo-sample-server: stopped\n");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zanfo-sample-server: %s\n", error.what());
    return 1;
  }
  return 0;
}
