#pragma once

#include <string>

namespace zanfo::platform {

// One BSON document's bytes, held as a value: what the server sent, or what is to be sent to it
// exactly as it is. Empty when there is none.
struct BsonBytes {
  std::string bytes;

  bool empty() const { return bytes.empty(); }
  bool operator==(const BsonBytes&) const = default;
};

}  // namespace zanfo::platform
