// Sockets and threads: one thread accepts, one thread serves each connection.
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

#include "commands.h"
#include "server_state.h"
#include "socket_io.h"
#include "wire_message.h"

namespace zanfo::testsupport {

// The thread starts last because acceptLoop reads the listening socket and the pipe as soon as it
// runs.
void WireServer::State::start(std::uint16_t requestedPort) {
  listenFd = listenOnLoopback(requestedPort);
  port = localPort(listenFd);
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    ::close(listenFd);
    throw std::runtime_error("cannot create the wake-up pipe");
  }
  wakeRead = pipeFds[0];
  wakeWrite = pipeFds[1];
  acceptThread = std::thread([this] { acceptLoop(); });
}

// The order matters: set the flag, wake the waiters, end the accept thread, then end the
// connections. Only the accept thread adds to or removes from the connection list, so once it is
// joined the list no longer changes.
void WireServer::State::stop() {
  {
    // Setting the flag under the mutex keeps a waiter from missing the wake-up between testing its
    // condition and going to sleep.
    std::lock_guard lock(mutex);
    stopping = true;
  }
  stopped.notify_all();
  const char wake = 'x';
  // The byte makes wakeRead readable, which ends a poll() that otherwise waits without a time
  // limit.
  [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &wake, 1);
  if (acceptThread.joinable()) acceptThread.join();
  {
    // Wakes every connection thread blocked in recv(); each closes its own socket.
    std::lock_guard lock(mutex);
    for (const auto& connection : connections) {
      // serve() closes the socket and sets -1 under this same mutex, so a descriptor number that
      // is already closed, and perhaps in use again, is not shut down here.
      if (connection->fd >= 0) ::shutdown(connection->fd, SHUT_RDWR);
    }
  }
  // Joined without the mutex: a finishing thread needs it to close its socket, so holding it here
  // would block both for ever.
  for (const auto& connection : connections) {
    if (connection->thread.joinable()) connection->thread.join();
  }
  connections.clear();
  ::close(listenFd);
  ::close(wakeRead);
  ::close(wakeWrite);
}

void WireServer::State::reapFinished() {
  for (auto it = connections.begin(); it != connections.end();) {
    // The caller holds the mutex. serve() sets `done` as its last step under that mutex, so a
    // thread seen as done no longer needs it and the join is short.
    if ((*it)->done) {
      (*it)->thread.join();
      it = connections.erase(it);
    } else {
      ++it;
    }
  }
}

void WireServer::State::acceptLoop() {
  while (true) {
    pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakeRead, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // The pipe is looked at first, so a shutdown wins over a connection that is waiting.
    if ((fds[1].revents & POLLIN) != 0) return;
    if ((fds[0].revents & POLLIN) == 0) continue;
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Turns off the batching of small packets, so short replies leave without delay.
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    std::lock_guard lock(mutex);
    reapFinished();
    if (stopping) {
      ::close(fd);
      return;
    }
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    connection->id = nextConnectionId++;
    // The list holds pointers, so this reference stays valid while other connections are added or
    // erased.
    Connection& served = *connection;
    connections.push_back(std::move(connection));
    served.thread = std::thread([this, &served] { serve(served); });
  }
}

void WireServer::State::serve(Connection& connection) {
  std::vector<std::uint8_t> header(kHeaderLength);
  std::vector<std::uint8_t> body;
  while (readExact(connection.fd, header.data(), header.size())) {
    const MessageHeader decoded = decodeHeader(header.data());
    // The stated length includes the header. The lower bound keeps the subtraction below from
    // going negative and becoming a huge size; the upper bound limits what a client can make the
    // server allocate.
    if (decoded.messageLength < kHeaderLength || decoded.messageLength > kMaxMessageLength) break;
    body.resize(static_cast<std::size_t>(decoded.messageLength - kHeaderLength));
    if (!readExact(connection.fd, body.data(), body.size())) break;
    if (!handleMessage(connection, header, body)) break;
  }
  std::lock_guard lock(mutex);
  ::close(connection.fd);
  connection.fd = -1;
  connection.done = true;
}

namespace {

// The reply with its counts of matched, changed or removed documents replaced by `count`, as a
// server that miscounts would send it.
BsonDoc withStatedCount(const BsonDoc& reply, int count) {
  BsonDoc stated;
  bson_iter_t iter;
  if (!bson_iter_init(&iter, reply.get())) return reply;
  while (bson_iter_next(&iter)) {
    const std::string key = bson_iter_key(&iter);
    if (key == "n" || key == "nModified") {
      BSON_APPEND_INT32(stated.mutableGet(), key.c_str(), count);
    } else {
      // With a null key, libbson takes the name from the iterator, so the field is copied
      // unchanged and in its place.
      bson_append_iter(stated.mutableGet(), nullptr, 0, &iter);
    }
  }
  return stated;
}

}  // namespace

// Decodes the command, lets the fault plan decide, and then either fails it or runs it. The mutex
// is held while a command runs, so commands from different connections do not overlap in the
// store; the reply is written after it is released, so a slow client holds up no one else.
bool WireServer::State::handleMessage(Connection& connection,
                                      const std::vector<std::uint8_t>& header,
                                      const std::vector<std::uint8_t>& body) {
  CommandRequest request;
  try {
    request = decodeRequest(decodeHeader(header.data()), body);
  } catch (const std::exception&) {
    return false;  // a malformed message ends the connection, as MongoDB does
  }
  const std::string name = firstKey(request.command.get());
  FaultPlan::Decision decision;
  BsonDoc reply;
  {
    std::unique_lock lock(mutex);
    decision = faults.arrive(name, request.command);
    if (faults.holdsReplies(name)) {
      ++heldReplies[name];
      // Waiting releases the mutex, so other connections are served while this reply is held.
      stopped.wait(lock, [&] { return stopping || !faults.holdsReplies(name); });
      --heldReplies[name];
      if (stopping) return false;
    }
    if (decision.delayMs > 0) {
      stopped.wait_for(lock, std::chrono::milliseconds(decision.delayMs),
                       [this] { return stopping; });
      if (stopping) return false;
    }
    // Comes before the dispatch, so a command whose connection is dropped leaves the store
    // unchanged.
    if (decision.dropConnection) return false;
    if (decision.failure) {
      reply = errorReply(decision.failure->code, "", decision.failure->errmsg);
    } else {
      CommandContext context{store, batchSize, connection.id};
      reply = dispatchCommand(context, request);
      // Only the reply is altered; the command has already done its real work in the store.
      if (decision.statedCount) reply = withStatedCount(reply, *decision.statedCount);
    }
  }
  // The client expects no answer to such a message, though its command has been run.
  if (request.moreToCome) return true;
  const std::vector<std::uint8_t> message = encodeReply(request, nextReplyId++, reply.get());
  return writeAll(connection.fd, message.data(), message.size());
}

}  // namespace zanfo::testsupport
