#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "document_store.h"
#include "fault_plan.h"
#include "wire_server.h"

namespace zanfo::testsupport {

inline constexpr int kDefaultBatchSize = 101;

struct Connection {
  int fd = -1;  // guarded by State::mutex; -1 once closed
  std::int32_t id = 0;
  std::atomic<bool> done{false};
  std::thread thread;
};

struct WireServer::State {
  mutable std::mutex mutex;
  std::condition_variable stopped;  // wakes delayed and held replies on shutdown and release
  bool stopping = false;
  DocumentStore store;
  FaultPlan faults;
  std::map<std::string, int> heldReplies;  // by command name, while held
  int batchSize = kDefaultBatchSize;

  int listenFd = -1;
  int wakeRead = -1;
  int wakeWrite = -1;
  std::uint16_t port = 0;
  std::thread acceptThread;
  std::list<std::unique_ptr<Connection>> connections;
  std::int32_t nextConnectionId = 1;
  std::atomic<std::int32_t> nextReplyId{1};

  void start(std::uint16_t requestedPort);
  void stop();

 private:
  void acceptLoop();
  void serve(Connection& connection);
  // Answers false when the connection must close.
  bool handleMessage(Connection& connection, const std::vector<std::uint8_t>& header,
                     const std::vector<std::uint8_t>& body);
  void reapFinished();
};

}  // namespace zanfo::testsupport
