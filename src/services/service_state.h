#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/mongo/mongo_client.h"

namespace zanfo::services {

// The service side of the application's module state. Main thread only.
struct ServiceState {
  // True only in the web build, where the companion server answers the service functions.
  bool isWeb = false;
  // The current client, null when not connected. Only mongoConnect sets it; Disconnect sets it
  // back to null, which closes the client once no call is using it.
  std::shared_ptr<platform::MongoClient> mongoClient;
  // The connection string of the current connection.
  std::string connectedUri;
  // The message of the last failed connect; empty after a successful one.
  std::string lastConnectError;
  // The message of the last failed listing of databases or collections (in both builds);
  // empty after one that answered.
  std::string lastListingError;
};

ServiceState& serviceState();

// Start-up: the web flag from the platform constant (5 is the web build), everything else empty.
void initServiceState(int platformId);

// The program is ending: closes the current client and gives every client at most `within` to
// tell its server goodbye. Answers whether all have ended, so that the program may unwind; one
// still under way (an operation, or a goodbye to a server that has gone) is left to end with
// the process, which closes its connections.
bool endClientsForExit(std::chrono::milliseconds within);

// Tests: closes the current client and starts over as start-up does for this build.
void resetServiceState();

}  // namespace zanfo::services
