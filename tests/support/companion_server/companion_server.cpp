/*
 * Runs a WebSocket server on its own thread and answers JSON requests through one responder per
 * action. Side lives on that thread and owns the socket and the links; the test's calls reach it
 * as blocking queued calls, so each has been carried out there when it returns. A text frame goes
 * from its link to answer(), which records it and picks a responder, and the resulting frames go
 * back on the same link. What both threads use while the server runs, such as the records and
 * responders, is guarded by mutex_.
 */
#include "companion_server.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QThread>
#include <QWebSocket>
#include <QWebSocketServer>
#include <stdexcept>

namespace zanfo::testsupport {

using Json = nlohmann::ordered_json;

std::string dataReply(const Json& id, const Json& data) {
  Json reply = Json::object();
  reply["id"] = id;
  reply["data"] = data;
  return reply.dump();
}

std::string errorReply(const Json& id, const std::string& error) {
  Json reply = Json::object();
  reply["id"] = id;
  reply["error"] = error;
  return reply.dump();
}

// The server thread's side: the listening socket and the links, touched only on that thread.
class CompanionServer::Side : public QObject {
 public:
  explicit Side(CompanionServer& owner) : owner_(owner) {}

  std::uint16_t listen(std::uint16_t port) {
    server_ = std::make_unique<QWebSocketServer>(QStringLiteral("zanfo-serve"),
                                                 QWebSocketServer::NonSecureMode);
    // Port 0 makes the system pick a free port, so a returned 0 can only mean that listening
    // failed.
    if (!server_->listen(QHostAddress::LocalHost, port)) return 0;
    QObject::connect(server_.get(), &QWebSocketServer::newConnection, this, [this] { accept(); });
    return server_->serverPort();
  }

  void sendToAll(const QString& frame) {
    for (const auto& link : links_)
      link->sendTextMessage(frame);
  }

  void closeAll() {
    for (const auto& link : links_)
      link->close();
  }

  void stop() {
    for (const auto& link : links_) {
      // Without this, abort() could reach drop() through the disconnected signal and erase from
      // links_ while the loop walks it.
      link->disconnect(this);
      link->abort();
    }
    // The sockets are children of the server, so they go first; the server would otherwise delete
    // them while links_ still owns them.
    links_.clear();
    server_.reset();
  }

 private:
  void accept() {
    while (QWebSocket* raw = server_->nextPendingConnection()) {
      links_.emplace_back(raw);
      {
        // The test's thread reads the paths and the count, so they are kept under the mutex, apart
        // from links_.
        std::lock_guard lock(owner_.mutex_);
        owner_.paths_.push_back(raw->requestUrl().path().toStdString());
        ++owner_.openLinks_;
      }
      QObject::connect(raw, &QWebSocket::textMessageReceived, this,
                       [this, raw](const QString& text) {
                         // With exceptions off, text that is not JSON becomes a discarded value,
                         // which answer() records but does not answer.
                         const Json request = Json::parse(text.toStdString(), nullptr, false);
                         const Answer answer = owner_.answer(request);
                         for (const auto& frame : answer.frames) {
                           raw->sendTextMessage(QString::fromStdString(frame));
                         }
                         if (answer.close) raw->close();
                       });
      QObject::connect(raw, &QWebSocket::disconnected, this, [this, raw] { drop(raw); });
    }
  }

  void drop(QWebSocket* raw) {
    for (auto it = links_.begin(); it != links_.end(); ++it) {
      if (it->get() != raw) continue;
      it->release()->deleteLater();  // it is inside its own signal here
      links_.erase(it);
      std::lock_guard lock(owner_.mutex_);
      --owner_.openLinks_;
      return;
    }
  }

  CompanionServer& owner_;
  std::unique_ptr<QWebSocketServer> server_;
  std::vector<std::unique_ptr<QWebSocket>> links_;
};

CompanionServer::CompanionServer(std::uint16_t port) {
  replyData("connect", true);
  replyData("find", Json::parse(R"([{"_id":{"$oid":"65a1b2c3d4e5f60718293a4b"},"name":"Ada"}])"));
  replyData("updateOne", 1);
  replyData("deleteOne", 1);
  replyData("listDatabases", Json::array({"admin", "shop"}));
  replyData("listCollections", Json::array({"orders", "users"}));

  thread_ = std::make_unique<QThread>();
  side_ = std::make_unique<Side>(*this);
  side_->moveToThread(thread_.get());
  thread_->start();
  Side* side = side_.get();
  // Waits for the result, so port_ is set before the constructor goes on.
  QMetaObject::invokeMethod(
      side, [this, side, port] { port_ = side->listen(port); }, Qt::BlockingQueuedConnection);
  // The destructor does not run after a throwing constructor, and destroying a QThread that still
  // runs ends the program, so the thread is stopped here.
  if (port_ == 0) {
    QMetaObject::invokeMethod(
        side, [side] { side->stop(); }, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
    throw std::runtime_error("companion server: cannot listen on 127.0.0.1");
  }
}

// The sockets have to be closed on their own thread while its event loop still turns, so stop()
// comes before quit(), and the members go only once wait() has returned.
CompanionServer::~CompanionServer() {
  Side* side = side_.get();
  QMetaObject::invokeMethod(
      side, [side] { side->stop(); }, Qt::BlockingQueuedConnection);
  thread_->quit();
  thread_->wait();
}

std::string CompanionServer::host() const {
  return "127.0.0.1:" + std::to_string(port_);
}

void CompanionServer::replyData(const std::string& action, Json data) {
  respond(action, [data = std::move(data)](const Json& request) {
    // Reading a missing key of a const object is undefined; answer() has made sure of "id" before
    // it calls a responder.
    return std::vector<std::string>{dataReply(request["id"], data)};
  });
}

void CompanionServer::replyError(const std::string& action, const std::string& error) {
  respond(action, [error](const Json& request) {
    return std::vector<std::string>{errorReply(request["id"], error)};
  });
}

void CompanionServer::respond(const std::string& action, Responder responder) {
  std::lock_guard lock(mutex_);
  if (responder) {
    responders_[action] = std::move(responder);
  } else {
    responders_.erase(action);  // the action becomes unknown to the server
  }
}

void CompanionServer::setSilent(bool silent) {
  std::lock_guard lock(mutex_);
  silent_ = silent;
}

CompanionServer::Answer CompanionServer::answer(const Json& request) {
  Responder responder;
  {
    std::lock_guard lock(mutex_);
    // Recorded before any check, so silent, malformed and closing requests show up in requests()
    // too.
    requests_.push_back(request);
    if (silent_ || !request.is_object() || !request.contains("id")) return {};
    const auto action = request.value("action", std::string());
    // An empty closingAction_ means none is set; without the first test, a request lacking an
    // action, read as "", would close its link.
    if (!closingAction_.empty() && action == closingAction_) return Answer{{}, true};
    const auto found = responders_.find(action);
    if (found == responders_.end()) {
      return Answer{{errorReply(request["id"], "Unknown action: " + action)}};
    }
    // Copied so that it runs without the lock: a responder may then call respond() or requests(),
    // which take the same mutex, and may even replace itself.
    responder = found->second;
  }
  return Answer{responder(request)};
}

void CompanionServer::closeOn(const std::string& action) {
  std::lock_guard lock(mutex_);
  closingAction_ = action;
}

// Not to be called from a responder: that runs on the server thread, where a blocking queued call
// to the same thread would wait for itself forever. The same holds for closeAll().
void CompanionServer::sendToAll(const std::string& frame) {
  Side* side = side_.get();
  QMetaObject::invokeMethod(
      side, [side, text = QString::fromStdString(frame)] { side->sendToAll(text); },
      Qt::BlockingQueuedConnection);
}

void CompanionServer::pushConfig(bool transient) {
  sendToAll(Json{{"type", "config"}, {"transient", transient}}.dump());
}

// A link leaves the count only when drop() hears that it has disconnected, so openLinks() may
// still include it right after this returns.
void CompanionServer::closeAll() {
  Side* side = side_.get();
  QMetaObject::invokeMethod(
      side, [side] { side->closeAll(); }, Qt::BlockingQueuedConnection);
}

std::vector<Json> CompanionServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<std::string> CompanionServer::requestedPaths() const {
  std::lock_guard lock(mutex_);
  return paths_;
}

std::size_t CompanionServer::openLinks() const {
  std::lock_guard lock(mutex_);
  return openLinks_;
}

}  // namespace zanfo::testsupport
