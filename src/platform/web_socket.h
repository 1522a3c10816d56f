#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QThread;
class QObject;

namespace zanfo::platform {

// What a WebSocket connection reports. Every handler runs on the main thread, from the
// runtime's completion queue, so it also runs while a caller waits in place.
struct WebSocketHandlers {
  std::function<void()> onOpen;
  // Once per connection: after an open that later drops, and after an attempt that fails. The
  // reason is empty but for a connection closed because a message outgrew the connection's limit.
  std::function<void(const std::string& reason)> onClose;
  // The text of each received text frame (UTF-8).
  std::function<void(const std::string&)> onMessage;
  // Every tickIntervalMs while the connection object lives, when an interval is given.
  std::function<void()> onTick;
};

// One WebSocket client connection, run on a worker thread with its own Qt event loop: the
// main thread's waits in place dispatch no Qt events, yet a reply must arrive during them.
class WebSocketConnection {
 public:
  // Starts connecting to `address` and answers at once; null when the address is not a valid
  // "ws:" or "wss:" URL. Whether the connection opens is learnt from onOpen or onClose. A
  // message longer than `maxMessageBytes` (when above 0) is not taken in: the connection closes
  // with a reason that says so, before it holds more than that much of it.
  static std::unique_ptr<WebSocketConnection> open(const std::string& address,
                                                   WebSocketHandlers handlers,
                                                   std::int64_t tickIntervalMs = 0,
                                                   std::int64_t maxMessageBytes = 0);

  // Closes the socket and stops the worker; no handler runs after this, not even onClose.
  ~WebSocketConnection();
  WebSocketConnection(const WebSocketConnection&) = delete;
  WebSocketConnection& operator=(const WebSocketConnection&) = delete;

  // Queues one text frame; a frame sent while the socket is not open is dropped.
  void sendText(const std::string& text);

 private:
  struct Relay;
  class SocketSide;
  WebSocketConnection();

  std::shared_ptr<Relay> relay_;
  std::unique_ptr<QThread> thread_;
  std::unique_ptr<SocketSide> side_;  // lives in thread_
};

}  // namespace zanfo::platform
