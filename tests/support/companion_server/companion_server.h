#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class QThread;

namespace zanfo::testsupport {

// A stand-in for the companion server "zanfo-serve": a WebSocket server on 127.0.0.1 that
// answers the six actions of the link with data or errors, pushes configuration messages, and
// can close its links or stay silent. It runs on a thread of its own, so it keeps answering
// while the test's main thread waits in place. Every member is safe to call from the test.
class CompanionServer {
 public:
  using Json = nlohmann::ordered_json;
  // The frames sent back for one request; none leaves the request unanswered.
  using Responder = std::function<std::vector<std::string>(const Json& request)>;

  // Listens on `port`, or on a free port when 0. Throws when it cannot listen.
  explicit CompanionServer(std::uint16_t port = 0);
  ~CompanionServer();
  CompanionServer(const CompanionServer&) = delete;
  CompanionServer& operator=(const CompanionServer&) = delete;

  std::uint16_t port() const { return port_; }
  // The page host that leads to this server: "127.0.0.1:" and the port.
  std::string host() const;

  // What an action answers from now on: {id, data}, {id, error}, or what a responder makes.
  // Until told otherwise the six actions answer sample data; a null responder makes the action
  // unknown, answered with an error.
  void replyData(const std::string& action, Json data);
  void replyError(const std::string& action, const std::string& error);
  void respond(const std::string& action, Responder responder);
  // While silent, requests are recorded and never answered.
  void setSilent(bool silent);
  // A request for `action` closes its link instead of being answered.
  void closeOn(const std::string& action);

  // Sends a frame, or the configuration push {type: "config", transient}, on every link.
  void sendToAll(const std::string& frame);
  void pushConfig(bool transient);
  // Closes every open link from the server's side; the server goes on listening.
  void closeAll();

  // The requests received so far, in arrival order, and the path each link asked for.
  std::vector<Json> requests() const;
  std::vector<std::string> requestedPaths() const;
  std::size_t openLinks() const;

 private:
  class Side;
  struct Answer {
    std::vector<std::string> frames;
    bool close = false;
  };
  Answer answer(const Json& request);

  mutable std::mutex mutex_;
  std::map<std::string, Responder> responders_;
  bool silent_ = false;
  std::string closingAction_;
  std::vector<Json> requests_;
  std::vector<std::string> paths_;
  std::size_t openLinks_ = 0;

  std::uint16_t port_ = 0;
  std::unique_ptr<QThread> thread_;
  std::unique_ptr<Side> side_;
};

// A reply frame {"id": id, "data": data} or {"id": id, "error": error}, written compactly.
std::string dataReply(const nlohmann::ordered_json& id, const nlohmann::ordered_json& data);
std::string errorReply(const nlohmann::ordered_json& id, const std::string& error);

}  // namespace zanfo::testsupport
