// A client as the program opens one, against the wire-protocol test server: the connection
// string names an option libmongoc does not know (a warning as it parses) and credentials the
// server refuses (a debug line at the failed login), then one error line quotes the string.
// The test reads what this process prints. Exit status 0 when the login was refused.
#include <mongoc/mongoc.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/mongo/driver_log.h"
#include "platform/mongo/mongo_client.h"
#include "runtime/run_loop.h"
#include "screens/workspace/connection_mask.h"
#include "wire_server.h"

int main() {
  using namespace zanfo;
  // As start-up installs it.
  platform::setDriverLogMask([](std::span<const std::string_view> lines, std::string_view uri) {
    return workspace::shownDriverLines(lines, uri);
  });
  testsupport::WireServer server;
  const std::string uri =
      "mongodb://zanfo:probe-secret@127.0.0.1:" + std::to_string(server.port()) +
      "/?serverSelectionTimeoutMS=2000&zanfoProbeOption=1";
  auto connecting = platform::MongoClient::connect(uri);
  runtime::waitInPlace(connecting);
  if (connecting.isRejected()) return 2;
  auto listing = connecting.value()->listDatabaseNames();
  runtime::waitInPlace(listing);
  const bool refused =
      listing.isRejected() && listing.error().find("uthentication") != std::string::npos;
  mongoc_log(MONGOC_LOG_LEVEL_ERROR, "probe", "cannot use %s", uri.c_str());
  connecting.value()->close();
  // As the program ends: once its client has said goodbye to the server.
  platform::waitForClientsToEnd(std::chrono::seconds(10));
  std::fflush(stdout);
  return refused ? 0 : 3;
}
