/*
 * Runs a QWebSocket on a worker thread and brings its events to handlers on the main thread. Calls
 * go to the worker through Qt's event queue: open, sendText and the destructor each invoke a
 * method of SocketSide there. Events come back as closures that Relay posts to the runtime's
 * completion queue. Shutting down depends on order: the relay is switched off, the socket is
 * stopped while the worker's event loop still runs, and only then does the thread end.
 */
#include "platform/web_socket.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <algorithm>

#include "platform/size_text.h"
#include "runtime/run_loop.h"

namespace zanfo::platform {

// Shared by the worker thread, which posts, and the main thread, which runs the posts.
struct WebSocketConnection::Relay {
  WebSocketHandlers handlers;
  bool active = true;  // main thread only: false once the connection object is gone

  // Runs `call` on the main thread unless the connection has been destroyed meanwhile.
  static void post(const std::shared_ptr<Relay>& relay,
                   std::function<void(WebSocketHandlers&)> call) {
    // The closure shares ownership of the relay, so one that runs after the connection is gone
    // still has a flag to read. The flag is checked when the closure runs, not when it is posted,
    // and needs no lock because only the main thread touches it.
    runtime::completions().post([relay, call = std::move(call)] {
      if (relay->active) call(relay->handlers);
    });
  }
};

// The worker thread's side: the socket and the tick timer, touched only on that thread.
class WebSocketConnection::SocketSide : public QObject {
 public:
  explicit SocketSide(std::shared_ptr<Relay> relay) : relay_(std::move(relay)) {}

  void start(const QUrl& url, std::int64_t tickIntervalMs, std::int64_t maxMessageBytes) {
    // Made here and not in the constructor, which runs on the caller's thread: a QObject belongs
    // to the thread that creates it, and the socket and the timer need the worker's event loop.
    socket_ = std::make_unique<QWebSocket>();
    if (maxMessageBytes > 0) {
      maxMessageBytes_ = maxMessageBytes;
      const auto limit = static_cast<quint64>(maxMessageBytes);
      socket_->setMaxAllowedIncomingMessageSize(limit);
      // Only ever lowers the frame limit: a message may span several frames, so a larger message
      // limit is no reason to raise it.
      socket_->setMaxAllowedIncomingFrameSize(
          std::min(limit, socket_->maxAllowedIncomingFrameSize()));
    }
    QObject::connect(socket_.get(), &QWebSocket::connected, this, [this] {
      Relay::post(relay_, [](WebSocketHandlers& h) {
        if (h.onOpen) h.onOpen();
      });
    });
    QObject::connect(socket_.get(), &QWebSocket::disconnected, this, [this] { reportClose(); });
    // A failed attempt may end in an error without a disconnected signal.
    QObject::connect(socket_.get(), &QWebSocket::stateChanged, this,
                     [this](QAbstractSocket::SocketState state) {
                       if (state == QAbstractSocket::UnconnectedState) reportClose();
                     });
    QObject::connect(socket_.get(), &QWebSocket::textMessageReceived, this,
                     [this](const QString& message) {
                       Relay::post(relay_, [text = message.toStdString()](WebSocketHandlers& h) {
                         if (h.onMessage) h.onMessage(text);
                       });
                     });
    if (tickIntervalMs > 0) {
      tick_ = std::make_unique<QTimer>();
      tick_->setInterval(static_cast<int>(tickIntervalMs));
      QObject::connect(tick_.get(), &QTimer::timeout, this, [this] {
        Relay::post(relay_, [](WebSocketHandlers& h) {
          if (h.onTick) h.onTick();
        });
      });
      // Started before the socket opens and ended only by stop(), so ticks also come while
      // connecting and after a close.
      tick_->start();
    }
    socket_->open(url);
  }

  void send(const QString& text) {
    if (socket_ && socket_->state() == QAbstractSocket::ConnectedState) {
      socket_->sendTextMessage(text);
    }
  }

  // Runs on the worker thread, where the timer and the socket must be taken down. The signals are
  // disconnected before abort(), which would otherwise set off reportClose().
  void stop() {
    tick_.reset();
    if (socket_) {
      socket_->disconnect(this);
      socket_->abort();
      socket_.reset();
    }
  }

 private:
  void reportClose() {
    // One close can arrive both as disconnected and as a change to UnconnectedState; the first to
    // come is reported and the other ignored.
    if (closeReported_) return;
    closeReported_ = true;
    std::string reason;
    if (socket_ && socket_->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData) {
      // With a limit of 16777216 bytes this reads "a message was larger than 16 MB".
      reason = "a message was larger than " + megabytesText(maxMessageBytes_);
    }
    Relay::post(relay_, [reason](WebSocketHandlers& h) {
      if (h.onClose) h.onClose(reason);
    });
  }

  std::shared_ptr<Relay> relay_;
  std::unique_ptr<QWebSocket> socket_;
  std::unique_ptr<QTimer> tick_;
  std::int64_t maxMessageBytes_ = 0;
  bool closeReported_ = false;
};

WebSocketConnection::WebSocketConnection() = default;

std::unique_ptr<WebSocketConnection> WebSocketConnection::open(const std::string& address,
                                                               WebSocketHandlers handlers,
                                                               std::int64_t tickIntervalMs,
                                                               std::int64_t maxMessageBytes) {
  // Strict mode makes a malformed address invalid where the tolerant default would try to correct
  // it.
  const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  const QString scheme = url.scheme();
  if (!url.isValid() || url.host().isEmpty() || (scheme != "ws" && scheme != "wss")) {
    return nullptr;
  }

  std::unique_ptr<WebSocketConnection> connection(new WebSocketConnection());
  connection->relay_ = std::make_shared<Relay>();
  connection->relay_->handlers = std::move(handlers);
  connection->thread_ = std::make_unique<QThread>();
  connection->side_ = std::make_unique<SocketSide>(connection->relay_);
  connection->side_->moveToThread(connection->thread_.get());
  connection->thread_->start();
  SocketSide* side = connection->side_.get();
  // The raw pointer stays good because the destructor's blocking call queues behind this one and
  // side_ is destroyed only after it.
  QMetaObject::invokeMethod(
      side,
      [side, url, tickIntervalMs, maxMessageBytes] {
        side->start(url, tickIntervalMs, maxMessageBytes);
      },
      Qt::QueuedConnection);
  return connection;
}

WebSocketConnection::~WebSocketConnection() {
  // Comes first, so that events already waiting in the completion queue, and those posted until
  // the socket stops, reach no handler.
  relay_->active = false;
  SocketSide* side = side_.get();
  // Blocks until the worker has run stop(), after any frames queued earlier. It needs the event
  // loop still running, hence before quit(), and would deadlock if called on the worker thread
  // itself.
  QMetaObject::invokeMethod(
      side, [side] { side->stop(); }, Qt::BlockingQueuedConnection);
  thread_->quit();
  thread_->wait();
  // The worker thread has ended, so its object may go from here.
}

void WebSocketConnection::sendText(const std::string& text) {
  SocketSide* side = side_.get();
  QMetaObject::invokeMethod(
      side, [side, frame = QString::fromStdString(text)] { side->send(frame); },
      Qt::QueuedConnection);
}

}  // namespace zanfo::platform
