#pragma once

#include <bson/bson.h>

#include <string>
#include <vector>

namespace zanfo::platform {

// Builds the JSON array of a whole query result. The text is gathered in chunks of fixed size
// and joined once at the end into a string of exactly the right size, each chunk freed as it is
// copied: no doubling reallocations of one huge string, and the peak stays near one answer plus
// one chunk.
class JsonArrayBuilder {
 public:
  JsonArrayBuilder();

  // Answers false when the document cannot be written (corrupt BSON); the builder is then
  // unusable.
  bool append(const bson_t& document);

  std::string take();

  static constexpr std::size_t kChunkBytes = 1 << 20;

 private:
  void startChunk();

  std::vector<std::string> full_;
  std::string current_;
  bool empty_ = true;
};

}  // namespace zanfo::platform
