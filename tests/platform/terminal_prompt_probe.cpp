// Connections whose TLS key file OpenSSL would ask a pass phrase for, opened in a process whose
// controlling terminal and standard input are a pseudo-terminal on which the pass phrase was
// typed already, as a user at a terminal would have typed it. OpenSSL's default reads there; the
// program must leave the typed lines unread and write nothing to the terminal. The probe makes
// itself a session of its own with that terminal, opens each connection through the program's
// client and through libmongoc alone (after the program's driver set-up), and prints what each
// answered and what the terminal saw. Exit status 0 when it could set the terminal up.
#include <fcntl.h>
#include <mongoc/mongoc.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/mongo/mongo_client.h"
#include "platform/mongo/mongoc_handles.h"
#include "runtime/run_loop.h"
#include "wire_server.h"

namespace {

// Typed more often than OpenSSL would ask, so that a probe whose guard is gone still ends.
constexpr const char kTyped[] = "K3yPass\nK3yPass\nK3yPass\nK3yPass\nK3yPass\nK3yPass\n";

// What the program's client answers for `uri`: its failure, or "connected".
std::string throughTheProgram(const std::string& uri) {
  using namespace zanfo;
  auto connecting = platform::MongoClient::connect(uri);
  runtime::waitInPlace(connecting);
  if (connecting.isRejected()) return connecting.error();
  auto listing = connecting.value()->listDatabaseNames();
  runtime::waitInPlace(listing);
  connecting.value()->close();
  return listing.isRejected() ? listing.error() : "connected";
}

// What libmongoc alone answers for `uri`, set up as the program sets it up.
std::string throughTheDriverAlone(const std::string& uri) {
  zanfo::platform::ensureMongoDriver();
  const zanfo::platform::MongocClientPtr client(mongoc_client_new(uri.c_str()));
  if (!client) return "refused the string";
  bson_t ping = BSON_INITIALIZER;
  BSON_APPEND_INT32(&ping, "ping", 1);
  bson_error_t error;
  const bool answered =
      mongoc_client_command_simple(client.get(), "admin", &ping, nullptr, nullptr, &error);
  bson_destroy(&ping);
  return answered ? "connected" : "failed";
}

// Whatever can be read from `fd` at once.
std::string readWaiting(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

}  // namespace

int main() {
  // A session of its own, whose controlling terminal is the pseudo-terminal's far end.
  if (::setsid() < 0) return 10;
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return 11;
  const int terminal = ::open(::ptsname(master), O_RDWR);
  if (terminal < 0 || ::ioctl(terminal, TIOCSCTTY, 0) != 0) return 12;
  if (::dup2(terminal, STDIN_FILENO) < 0) return 13;
  // Without echo, whatever the master reads was written to the terminal by this process.
  termios settings{};
  if (::tcgetattr(terminal, &settings) != 0) return 14;
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  if (::tcsetattr(terminal, TCSANOW, &settings) != 0) return 15;
  if (::write(master, kTyped, sizeof kTyped - 1) != static_cast<ssize_t>(sizeof kTyped - 1)) {
    return 16;
  }

  zanfo::testsupport::WireServer server;
  const std::string base =
      "mongodb://127.0.0.1:" + std::to_string(server.port()) +
      "/?serverSelectionTimeoutMS=2000&tls=true&tlsCertificateKeyFile=" + ZANFO_TLS_FIXTURES;
  const std::string strings[] = {
      // The key is encrypted and the string gives no password.
      base + "/encrypted_key.pem",
      // The certificate is encrypted: the driver reads it before it hands over any password.
      base + "/encrypted_certificate.pem&tlsCertificateKeyFilePassword=C3rtPass",
  };
  for (const std::string& uri : strings) {
    std::printf("program: %s\n", throughTheProgram(uri).c_str());
    std::printf("driver: %s\n", throughTheDriverAlone(uri).c_str());
  }
  zanfo::platform::waitForClientsToEnd(std::chrono::seconds(10));

  const std::string written = readWaiting(master);
  std::printf("terminal: %s\n", written.empty() ? "nothing written" : written.c_str());
  const std::string unread = readWaiting(STDIN_FILENO);
  std::printf("typed lines: %s\n", unread == kTyped ? "unread" : "read");
  std::fflush(stdout);
  return 0;
}
