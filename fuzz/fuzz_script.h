#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zanfo::fuzzing {

// Reads a fuzzer's input as a script one byte at a time; past its end every byte reads as 0.
class Script {
 public:
  Script(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
  bool done() const { return _at >= _size; }
  std::uint8_t next() { return _at < _size ? _data[_at++] : 0; }
  // Up to length bytes, fewer when the script ends first.
  std::string text(std::size_t length) {
    std::string read;
    while (read.size() < length && !done())
      read.push_back(static_cast<char>(next()));
    return read;
  }

 private:
  const std::uint8_t* _data;
  std::size_t _size;
  std::size_t _at = 0;
};

}  // namespace zanfo::fuzzing
