#pragma once

#include <cstddef>
#include <cstdint>

namespace zanfo::testsupport {

// A listening TCP socket on 127.0.0.1; port 0 picks a free port. Throws std::runtime_error.
int listenOnLoopback(std::uint16_t port);
std::uint16_t localPort(int fd);

// Blocking whole-buffer transfers; false when the peer closed the connection or it failed.
bool readExact(int fd, std::uint8_t* buffer, std::size_t length);
bool writeAll(int fd, const std::uint8_t* buffer, std::size_t length);

}  // namespace zanfo::testsupport
