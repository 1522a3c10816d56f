#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace zanfo::testsupport {

// How many threads of this process carry `name` (as pthread_setname_np set it).
inline int threadsNamed(const std::string& name) {
  int count = 0;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::ifstream comm(task.path() / "comm");
    std::string threadName;
    std::getline(comm, threadName);
    if (threadName == name) ++count;
  }
  return count;
}

// How many sockets of this process are connected to `port` on the loopback address: the client
// side of connections to a server, not the server's own accepted sockets.
inline int socketsConnectedToPort(std::uint16_t port) {
  int count = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    const int fd = std::stoi(entry.path().filename().string());
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) continue;
    if (peer.ss_family == AF_INET &&
        ntohs(reinterpret_cast<const sockaddr_in&>(peer).sin_port) == port) {
      ++count;
    }
  }
  return count;
}

}  // namespace zanfo::testsupport
