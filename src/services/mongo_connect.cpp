/*
 * Opens a MongoDB session and makes it the current one in the shared service state. An attempt
 * must pass both connecting and a first listing before it replaces the client in use, so a failed
 * attempt leaves the working session alone.
 */
#include "data/telemetry/telemetry.h"
#include "runtime/run_loop.h"
#include "services/mongo_service.h"
#include "services/service_state.h"
#include "services/web_services.h"

namespace zanfo::services {

bool mongoConnect(const std::string& uri) {
  return mongoConnect(uri, uri);
}

bool mongoConnect(const std::string& uri, const std::string& driverUri) {
  ServiceState& state = serviceState();
  state.lastConnectError.clear();
  if (state.isWeb) return webConnect(uri);

  const auto connecting = platform::MongoClient::connect(driverUri);
  runtime::waitInPlace(connecting);
  if (connecting.isRejected()) {
    state.lastConnectError = connecting.error();
    return false;
  }
  const std::shared_ptr<platform::MongoClient> client = connecting.value();

  // The listing is the first operation that needs a server: it proves the connection.
  const auto listing = client->listDatabaseNames();
  runtime::waitInPlace(listing);
  if (listing.isRejected()) {
    state.lastConnectError = listing.error();
    // This client was never put in the shared state, so nothing else would close it.
    client->close();
    return false;
  }

  // The current client is read only now, after both waits, so one that was replaced meanwhile is
  // still the one closed. The inequality spares the new client if the same one was already
  // current.
  const std::shared_ptr<platform::MongoClient> superseded =
      std::exchange(state.mongoClient, client);
  if (superseded && superseded != client) superseded->close();
  state.connectedUri = uri;
  data::trackConnect();
  return true;
}

}  // namespace zanfo::services
