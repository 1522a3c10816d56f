#include "services/server_link.h"

#include <QHostAddress>
#include <QString>
#include <algorithm>

#include "base/ascii_case.h"

namespace zanfo::services {
namespace {

// How often the link checks for requests whose time is up: often enough that a time-out is
// felt close to its limit, never more than four times a second.
std::int64_t expiryTickMs(std::int64_t timeoutMs) {
  return std::clamp<std::int64_t>(timeoutMs / 10, 5, 250);
}

// The host name without its port: "[::1]:8080" gives "::1", "localhost:80" gives "localhost".
std::string hostNameOf(const std::string& host) {
  if (!host.empty() && host.front() == '[') {
    const auto close = host.find(']');
    return close == std::string::npos ? host : host.substr(1, close - 1);
  }
  return host.substr(0, host.find(':'));
}

}  // namespace

ServerLinkState& serverLink() {
  static ServerLinkState state;
  return state;
}

void initServerLink(ServerLinkSettings settings) {
  resetServerLink(std::move(settings));
}

void resetServerLink(ServerLinkSettings settings) {
  ServerLinkState& state = serverLink();
  state.serverSocket.reset();
  state.serverConnected = false;
  if (state.reconnectTimer) runtime::clearTimer(*state.reconnectTimer);
  state.reconnectTimer.reset();
  rejectPendingRequests();
  state.serverRequestCounter = 0;
  state.serverStatusCallback = nullptr;
  state.settings = std::move(settings);
}

void startServerLink(ServerStatusCallback statusCallback) {
  // The callback is kept first: the connection's handlers take the one held when it opens.
  serverLink().serverStatusCallback = std::move(statusCallback);
  connectServer();
}

bool isLoopbackHost(const std::string& host) {
  const std::string name = hostNameOf(host);
  // Names under .localhost are left out: not every resolver keeps them on this machine.
  if (equalsIgnoringAsciiCase(name, "localhost")) return true;
  const QHostAddress address(QString::fromStdString(name));
  return !address.isNull() && address.isLoopback();
}

std::optional<std::string> serverLinkAddress(const PageLocation& location) {
  if (hostNameOf(location.host).empty()) return std::nullopt;
  const bool plain = location.protocol != "https:" && isLoopbackHost(location.host);
  return std::string(plain ? "ws:" : "wss:") + "//" + location.host + "/ws";
}

void connectServer() {
  ServerLinkState& state = serverLink();
  if (state.serverSocket) return;

  const std::optional<PageLocation> location =
      state.settings.pageLocation ? state.settings.pageLocation() : std::nullopt;
  if (!location) return;
  const std::optional<std::string> address = serverLinkAddress(*location);
  if (!address) return;

  const ServerStatusCallback statusCallback = state.serverStatusCallback;
  platform::WebSocketHandlers handlers;
  handlers.onOpen = [statusCallback] { onServerSocketOpen(statusCallback); };
  handlers.onClose = [statusCallback](const std::string& reason) {
    onServerSocketClose(statusCallback, reason);
  };
  handlers.onMessage = [](const std::string& frame) { onServerSocketMessage(frame); };
  handlers.onTick = [] { expireOverdueRequests(); };
  state.serverSocket = platform::WebSocketConnection::open(
      *address, std::move(handlers), expiryTickMs(state.settings.requestTimeoutMs),
      state.settings.maxReplyBytes);
}

void onServerSocketOpen(const ServerStatusCallback& statusCallback) {
  serverLink().serverConnected = true;
  if (statusCallback) statusCallback(true);
}

void onServerSocketClose(const ServerStatusCallback& statusCallback, const std::string& reason) {
  ServerLinkState& state = serverLink();
  // Copied first: resetting the socket destroys the connection whose handler runs here.
  const ServerStatusCallback callback = statusCallback;
  state.serverSocket.reset();
  state.serverConnected = false;
  if (callback) callback(false);
  if (state.reconnectTimer) runtime::clearTimer(*state.reconnectTimer);
  state.reconnectTimer = runtime::setTimeout(state.settings.reconnectDelayMs, [] {
    serverLink().reconnectTimer.reset();
    onServerReconnectTimer();
  });
  // Their replies can no longer come; their callers would otherwise wait in place for ever.
  if (reason.empty()) {
    rejectPendingRequests();
  } else {
    rejectPendingRequests("the server's answer is too long (" + reason + "); narrow the filter");
  }
}

void onServerReconnectTimer() {
  connectServer();
}

}  // namespace zanfo::services
