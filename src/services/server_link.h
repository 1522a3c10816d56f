#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/mongo/find_answer.h"
#include "platform/web_socket.h"
#include "runtime/run_loop.h"
#include "services/server_rpc.h"

// The web build's link to the companion server "zanfo-serve": one WebSocket, reopened a fixed
// delay after every close, whose state the server status line shows. Main thread only.

namespace zanfo::services {

// The page the web build was loaded from: its protocol ("https:") and its host, with ":port"
// when the address carries one.
struct PageLocation {
  std::string protocol;
  std::string host;
};

using ServerStatusCallback = std::function<void(bool connected)>;

// What start-up or a test chooses for the link.
struct ServerLinkSettings {
  // The page's location; absent on the desktop, where no page exists.
  std::function<std::optional<PageLocation>()> pageLocation;
  std::int64_t reconnectDelayMs = 3000;
  // A request without a reply for this long fails as if the link had gone.
  std::int64_t requestTimeoutMs = 30000;
  // A reply longer than this closes the link and fails what is pending, saying so: the largest
  // answer the result list holds of a companion's (platform::kCompanionAnswerBound) and room for
  // the reply around it.
  std::int64_t maxReplyBytes = platform::kCompanionAnswerBound.keptBytes + (std::int64_t{1} << 20);
};

// The link's part of the application's module state.
struct ServerLinkState {
  // The connection, null while the link is down.
  std::unique_ptr<platform::WebSocketConnection> serverSocket;
  // True only between the open and the close of the connection in serverSocket.
  bool serverConnected = false;
  // The id of the last request sent; ids start at 1 and never repeat.
  std::int64_t serverRequestCounter = 0;
  // The requests sent and not yet answered, by id.
  std::map<std::int64_t, PendingRequest> pendingRequests;
  // Told of every open (true) and close (false); set by start-up in the web build.
  ServerStatusCallback serverStatusCallback;

  ServerLinkSettings settings;
  std::optional<runtime::TimerId> reconnectTimer;
};

ServerLinkState& serverLink();

// Start-up: initial values and the settings of this run; the link stays down until
// connectServer.
void initServerLink(ServerLinkSettings settings);

// Tests: closes the link, fails what is pending, forgets the timer and starts over.
void resetServerLink(ServerLinkSettings settings = {});

// Web build start-up: keeps the status callback, then opens the link.
void startServerLink(ServerStatusCallback statusCallback);

// The link's address for a page: "wss:" or "ws:", "//", the host, "/ws". Plain "ws:" only for
// a page not served over "https:" whose host is a loopback address, so that a connection
// string never crosses the network unencrypted. Absent when the host is empty.
std::optional<std::string> serverLinkAddress(const PageLocation& location);

// Whether a host (name, IPv4 or bracketed IPv6, with or without a port) is this machine.
bool isLoopbackHost(const std::string& host);

// Opens the link unless a connection exists. Without a page location, or when the address is
// refused, it returns with the link down and schedules nothing.
void connectServer();

// The connection's event handlers; the status callback is the one held when it was opened.
void onServerSocketOpen(const ServerStatusCallback& statusCallback);
// `reason` is empty but for a link closed because a reply was too long; then the requests it
// leaves unanswered fail with a message that says so.
void onServerSocketClose(const ServerStatusCallback& statusCallback,
                         const std::string& reason = {});
void onServerReconnectTimer();

}  // namespace zanfo::services
